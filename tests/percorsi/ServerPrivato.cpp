/*
 * Runs a Firebird server of its own on loopback, with its configuration, security database and log
 * in a temporary folder. The constructor starts it through a bash script and reads back the port
 * and password. ferma and riavvia stop and start it again on the same port and folder, so a test
 * can lose the server and get it back with the same users. The destructor stops it.
 */
#include "tests/percorsi/ServerPrivato.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace percorsi {

namespace {
QString bash(const QString& comandi)
{
    QProcess p;
    // The two-argument arg fills both places in one pass, so a percent marker inside comandi is
    // not replaced by mistake.
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("source %1/scripts/lib/firebird.sh; %2")
                                                             .arg(QStringLiteral(LP_SOURCE_DIR), comandi)});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    // After a timeout this is whatever was printed up to then, so callers look for the expected
    // text rather than an exit code.
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
} // namespace

ServerPrivato::ServerPrivato(const QString& alias) : m_alias(alias)
{
    QFile::setPermissions(m_stato.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // As fb_server_start makes its server, on a port away from the ones the shared servers take
    // first, so that no other server takes it while this one is stopped.
    const int primaPorta = 3300 + int(QCoreApplication::applicationPid() % 500);
    // SYSDBA is created directly in the security database file, before the server runs. setsid
    // gives the server its own session, so it outlives this bash. The script waits up to about 10
    // seconds (50 times 0.2) for the port to be in use, and prints the port and password just in
    // that case.
    const QStringList righe = bash(QStringLiteral(R"(
        state=%1; root=$state/fbserver; port=%2
        while ! fb_port_free $port; do port=$((port + 1)); done
        password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
        fb_make_root $root; mkdir -p $root/lock
        cp /var/lib/firebird/3.0/system/security3.fdb $root/security3.fdb
        printf 'ServerMode = Super\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\nAuthServer = Srp256, Srp\nUserManager = Srp\n' $port $root/security3.fdb > $root/firebird.conf
        printf 'security.db = %s\n' $root/security3.fdb > $root/databases.conf
        mkdir -p $state/alias; [ -z "%3" ] || printf '%3 = %s\n' $state/alias/%3.fdb >> $root/databases.conf
        echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
          FIREBIRD=$root FIREBIRD_LOCK=$root/lock isql-fb -q -user SYSDBA $root/security3.fdb >/dev/null
        FIREBIRD=$root FIREBIRD_LOCK=$root/lock setsid /usr/sbin/firebird -p $port </dev/null >$state/fbserver.log 2>&1 &
        echo $! > $state/fbserver.pid
        for i in $(seq 1 50); do fb_port_free $port || break; sleep 0.2; done
        fb_port_free $port || { echo $port; echo $password; })")
                                       .arg(m_stato.path())
                                       .arg(primaPorta)
                                       .arg(m_alias))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fewer than two lines means that the server did not come up; m_server is then left unset.
    if (righe.size() < 2)
        return;
    m_porta = righe[0].toInt();
    m_password = righe[1];
    m_server = QStringLiteral("localhost/%1").arg(m_porta);
}

ServerPrivato::~ServerPrivato() { ferma(); }

void ServerPrivato::ferma()
{
    // Waits up to about 5 seconds for the port to come free, because riavvia refuses to start
    // while it is taken.
    bash(QStringLiteral("fb_server_stop %1; for i in $(seq 1 50); do fb_port_free %2 && break; sleep 0.1; done")
             .arg(m_stato.path())
             .arg(m_porta));
}

bool ServerPrivato::riavvia()
{
    if (bash(QStringLiteral("fb_port_free %1 || echo occupata").arg(m_porta)).contains(QLatin1String("occupata")))
        return false;   // still running, or the port taken meanwhile
    // The same configuration root, port and security database as fb_server_start made them.
    const QString uscita = bash(QStringLiteral(
        "root=%1/fbserver; FIREBIRD=$root FIREBIRD_LOCK=$root/lock setsid /usr/sbin/firebird -p %2 "
        "</dev/null >>%1/fbserver.log 2>&1 & echo $! > %1/fbserver.pid; "
        "for i in $(seq 1 50); do fb_port_free %2 || break; sleep 0.2; done; fb_port_free %2 || echo pronto")
                                    .arg(m_stato.path())
                                    .arg(m_porta));
    return uscita.contains(QLatin1String("pronto"));
}

} // namespace percorsi
