/*
 * Runs a program as a child process and blocks until it ends, returning its exit code with
 * everything it printed. isqlSuite starts from the environment of ambienteUtente, adds the suite's
 * engine folders and passes the SQL through esegui as standard input.
 */
#include "tests/support/ProcessoSuite.h"

#include <QProcess>

namespace lptest {

EsitoProcesso esegui(const QString& programma, const QStringList& argomenti, const QProcessEnvironment& ambiente,
                     const QByteArray& ingresso, const QString& cartella)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!cartella.isEmpty())
        p.setWorkingDirectory(cartella);
    p.start(programma, argomenti);
    if (!p.waitForStarted(30000))
        return {-1, programma + QStringLiteral(" did not start")};
    if (!ingresso.isEmpty())
        p.write(ingresso);
    // End of input: a program that reads its input to the end, as isql-fb does with a script,
    // would otherwise wait until the timeout kills it.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromLocal8Bit(p.readAll()) + QStringLiteral("\n(killed: no answer)")};
    }
    // After a crash exitCode() means nothing, so the code becomes -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

QProcessEnvironment ambienteUtente()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing names inside the loop leaves the iteration
    // intact.
    for (const QString& name : env.keys())
        if (name.startsWith(QLatin1String("FIREBIRD")) || name.startsWith(QLatin1String("LOTTIPEL_"))
            || name.startsWith(QLatin1String("ISC_")) || name == QLatin1String("PLEMORA_INI"))
            env.remove(name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QString isqlSuite(const QString& database, const QString& script, const QString& suite)
{
    QProcessEnvironment env = ambienteUtente();
    if (!suite.isEmpty()) {
        env.insert(QStringLiteral("FIREBIRD"), suite + QStringLiteral("/firebird"));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), suite + QStringLiteral("/firebird/lock"));
    }
    const EsitoProcesso e = esegui(QStringLiteral("isql-fb"),
                                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                    QStringLiteral("-password"), QStringLiteral("embedded"), database},
                                   env, script.toLatin1());
    return e.uscita;
}

} // namespace lptest
