#include "tests/support/RestartableServer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lptest {

namespace {

const QString kFirebirdHome = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

// A loopback port that nothing listens on nor holds.
bool portFree(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    // As the server binds: connections of its last run waiting to close do not hold the port.
    const int reuse = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return free;
}

bool accepting(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

} // namespace

RestartableServer::RestartableServer()
{
    // The server process reads the databases the test makes here.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_prepared = prepare();
}

RestartableServer::~RestartableServer() { end(false); }

QString RestartableServer::server() const { return QStringLiteral("localhost/%1").arg(m_port); }
QString RestartableServer::folder() const { return QDir(m_dir.path()).filePath(QStringLiteral("dati")); }
QString RestartableServer::databaseName(const QString& fileName) const
{
    return server() + QLatin1Char(':') + QDir(folder()).filePath(fileName);
}
QStringList RestartableServer::connectionParams() const
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + m_password};
}

bool RestartableServer::prepare()
{
    if (!m_dir.isValid() || !QFile::exists(QStringLiteral("/usr/sbin/firebird")) || !QFile::exists(kSecurityDatabase)) {
        m_error = QStringLiteral("no Firebird server installed");
        return false;
    }
    // The scripts' servers take the first free port from 3050; this one stays well above them.
    for (int attempt = 0; attempt < 200 && m_port == 0; ++attempt) {
        const int port = 20000 + int(QRandomGenerator::global()->bounded(10000));
        if (portFree(port))
            m_port = port;
    }
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    const QDir root(QDir(m_dir.path()).filePath(QStringLiteral("root")));
    QDir().mkpath(root.filePath(QStringLiteral("lock")));
    QDir().mkpath(folder());
    for (const char* item : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf", "fbtrace.conf"}) {
        const QString from = QDir(kFirebirdHome).filePath(QLatin1String(item));
        if (QFile::exists(from))
            QFile::link(from, root.filePath(QLatin1String(item)));
    }
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    QFile::copy(kSecurityDatabase, security);
    QFile::setPermissions(security, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write(QStringLiteral("ServerMode = Super\nRemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\nAuthServer = Srp256, Srp\nUserManager = Srp\n")
                   .arg(m_port)
                   .arg(security)
                   .toLocal8Bit());
    conf.close();
    QFile aliases(root.filePath(QStringLiteral("databases.conf")));
    if (!aliases.open(QIODevice::WriteOnly))
        return false;
    aliases.write(QStringLiteral("security.db = %1\n").arg(security).toLocal8Bit());
    aliases.close();

    m_password = QString::number(QRandomGenerator::global()->generate64(), 16);
    QProcess setUp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    setUp.setProcessEnvironment(env);
    setUp.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
    setUp.write(QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp; COMMIT;\n").arg(m_password).toLatin1());
    setUp.closeWriteChannel();
    if (!setUp.waitForFinished(60000) || setUp.exitCode() != 0) {
        m_error = QStringLiteral("the server's user could not be set: ") + QString::fromLocal8Bit(setUp.readAllStandardError());
        return false;
    }
    m_process.setProcessEnvironment(env);
    m_process.setProgram(QStringLiteral("/usr/sbin/firebird"));
    m_process.setArguments({QStringLiteral("-p"), QString::number(m_port)});
    m_process.setStandardOutputFile(QDir(m_dir.path()).filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_process.setStandardErrorFile(QDir(m_dir.path()).filePath(QStringLiteral("server.log")), QIODevice::Append);
    // The server does not outlive the test, however the test ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return true;
}

bool RestartableServer::start()
{
    if (!m_prepared)
        return false;
    if (running())
        return true;
    if (!portFree(m_port)) {
        m_error = QStringLiteral("port %1 taken").arg(m_port);
        return false;
    }
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the server did not start");
        return false;
    }
    for (int i = 0; i < 100; ++i) {
        if (accepting(m_port))
            return true;
        if (!running())
            break;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("the server does not accept connections");
    end(true);
    return false;
}

void RestartableServer::end(bool force)
{
    if (!running())
        return;
    if (force)
        m_process.kill();
    else
        m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void RestartableServer::stop() { end(false); }
void RestartableServer::kill() { end(true); }

QString RestartableServer::isql(const QString& databaseName, const QString& script) const
{
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), m_password, databaseName});
    p.write(script.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace lptest
