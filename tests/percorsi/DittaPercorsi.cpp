/*
 * Sets up a demo company for a test, either as a file for the embedded engine or behind a Firebird
 * server, and queries it with isql-fb. The constructor does the whole setup and leaves its outcome
 * in m_pronta and m_errore, which the caller checks before using the other methods. In the server
 * case it also changes the process environment, and the destructor puts the saved password back.
 * righe, valore and esegui build their scripts on isql, which connects to whatever database()
 * names.
 */
#include "tests/percorsi/DittaPercorsi.h"

#include "platform/IniFile.h"
#include "tests/support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

namespace percorsi {

void righeModi()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("incorporato") << false;
    QTest::newRow("server") << true;
}

Ditta::Ditta(bool server, int lotti, const QString& nomeServer, const QString& password, const QString& alias,
             const QString& fileAlias)
    : m_nomeServer(nomeServer.isEmpty() ? lptest::testServer() : nomeServer),
      m_password(password.isEmpty() ? lptest::testPassword() : password), m_alias(alias), m_server(server)
{
    // Leaves m_errore empty and m_suite null. PERCORSI_DITTA skips the row on that empty error,
    // while a filled one fails the test.
    if (server && m_nomeServer.isEmpty())
        return;
    m_suite = std::make_unique<lptest::SuiteLotti>(lotti);
    if (!m_suite->pronta()) {
        m_errore = m_suite->errore();
        return;
    }
    // The company's folders are the copy's own.
    const QString suite = m_suite->cartella() + QStringLiteral("/suite/");
    lp::IniFile ini(suite + QStringLiteral("plemora.ini"));
    for (const auto& [chiave, cartella] : {std::pair{"Directory bin", ""}, std::pair{"Directory di lavoro", "lavoro/"},
                                           std::pair{"Directory tabelle temporanee", "temp/"}})
        ini.writeString(QStringLiteral("ALFA"), QLatin1String(chiave), suite + QLatin1String(cartella));
    if (server) {
        // The office's way: the file lives where the server keeps it, the data folder names it.
        m_fileServer = m_alias.isEmpty() ? m_cartellaServer.filePath(QStringLiteral("alfa.fdb")) : fileAlias;
        // A move, not a copy: the data folder must not keep a database file beside dati.ini.
        // QFile::rename does not overwrite, so an existing target ends here too.
        if (!QFile::rename(m_suite->archivio(), m_fileServer)) {
            m_errore = QStringLiteral("cannot move the company database behind the server");
            return;
        }
        // archivio() is used here just for its folder, since the database has already left that
        // path.
        QFile dati(QFileInfo(m_suite->archivio()).dir().filePath(QStringLiteral("dati.ini")));
        if (!dati.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_errore = QStringLiteral("cannot write dati.ini");
            return;
        }
        dati.write(QStringLiteral("[CONFIG]\r\nNome Server=%1\r\nAlias=%2\r\n").arg(m_nomeServer, m_alias.isEmpty() ? m_fileServer : m_alias).toLocal8Bit());
        // Saved first, because the variable belongs to the whole process and would otherwise carry
        // over into later tests.
        m_passwordPrecedente = qgetenv("LOTTIPEL_DB_PASSWORD");
        qputenv("LOTTIPEL_DB_PASSWORD", m_password.toUtf8());
    }
    m_pronta = true;
}

Ditta::~Ditta()
{
    // Members are destroyed in reverse order, so m_cartellaServer, which can hold alfa.fdb, would
    // go before the suite without this explicit reset.
    m_suite.reset();
    if (!m_fileServer.isEmpty())
        qputenv("LOTTIPEL_DB_PASSWORD", m_passwordPrecedente);
}

QString Ditta::database() const
{
    if (m_fileServer.isEmpty())
        return m_suite->archivio();
    // With server localhost/3301 and file /tmp/x/alfa.fdb this gives
    // "localhost/3301:/tmp/x/alfa.fdb"; an alias takes the place of the path.
    return m_nomeServer + QLatin1Char(':') + (m_alias.isEmpty() ? m_fileServer : m_alias);
}

QString Ditta::lavoro() const { return m_suite->cartella() + QStringLiteral("/suite/lavoro/"); }
QString Ditta::bin() const { return m_suite->cartella() + QStringLiteral("/suite/"); }

lptest::FinestraLotti Ditta::apri(int utente, int idFinestra)
{
    lptest::FinestraLotti f;
    f.finestra = m_suite->apri(utente, idFinestra);
    // A window that never gets exposed counts as not opened, so callers have one pointer to test.
    if (f.finestra && !QTest::qWaitForWindowExposed(f.finestra))
        f.finestra = nullptr;
    return f;
}

QString Ditta::isql(const QString& script) const
{
    // From a file: what isql reads from its input loses the bytes above 127.
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<no script file>");
    file.write(script.toLatin1());
    // isql-fb opens the file by name as another process, so the buffered text must be on disk
    // before it starts.
    file.flush();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), m_password, QStringLiteral("-i"),
                                        file.fileName(), database()});
    // With its input closed, isql-fb cannot sit waiting for more statements once the script ends.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("<isql-fb gave no answer>");
    }
    return QString::fromLatin1(p.readAll());
}

QStringList Ditta::righe(const QString& select) const
{
    QStringList righe;
    // Headings are off so that column titles are not taken for rows. Error messages share the
    // output channel, so a failed SELECT returns its message lines as rows.
    const QString uscita = isql(QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n"));
    for (const QString& riga : uscita.split(QLatin1Char('\n'))) {
        if (!riga.trimmed().isEmpty())
            righe << riga.trimmed();
    }
    return righe;
}

QString Ditta::valore(const QString& select) const
{
    const QStringList r = righe(select);
    // Two rows a and b give "<2 rows: a|b>", so a failed comparison shows what came back.
    return r.size() == 1 ? r.first() : QStringLiteral("<%1 rows: %2>").arg(r.size()).arg(r.join(u'|'));
}

QString Ditta::esegui(const QString& statements) const
{
    // The statements bring their own terminators; the line break keeps COMMIT apart from the last
    // one.
    return isql(statements + QStringLiteral("\nCOMMIT;\n")).trimmed();
}

} // namespace percorsi
