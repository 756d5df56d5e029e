/*
 * Sets up a private Firebird root in a temporary folder and runs a server from it on a reserved
 * loopback port. The constructor prepares everything but the port; the first start() picks one,
 * writes it into the configuration, launches the process and waits until a login succeeds. Port
 * and lock survive stop() and kill(), so a later start() uses the same port. The destructor ends
 * the process before it gives up the lock, as another run may then take the port.
 */
#include "tests/support/RestartableServer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lptest {

namespace {

const QString kFirebirdHome = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
// The lock files of the ports that restartable servers hold, shared by every test run.
const QByteArray kPortLocks = "/tmp/lottipel-test-ports";
// The scripts' servers take the first free ports from 3050, outgoing connections those from 32768.
constexpr int kFirstPort = 20000;
constexpr int kPorts = 10000;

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

RestartableServer::RestartableServer(const QString& alias) : m_alias(alias)
{
    // The server process reads the databases the test makes here.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_prepared = prepare();
}

RestartableServer::~RestartableServer()
{
    end(false);
    releasePort();
}

QString RestartableServer::server() const { return QStringLiteral("localhost/%1").arg(m_port); }
QString RestartableServer::folder() const { return QDir(m_dir.path()).filePath(QStringLiteral("dati")); }
QString RestartableServer::databaseName(const QString& fileName) const
{
    return server() + QLatin1Char(':') + QDir(folder()).filePath(fileName);
}
QString RestartableServer::aliasFile() const { return QDir(folder()).filePath(m_alias + QStringLiteral(".fdb")); }
QStringList RestartableServer::connectionParams() const
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + m_password};
}

// Builds the server's private root from links to the installed engine files, a copied security
// database and two configuration files, then sets the SYSDBA password and leaves m_process
// configured but not started. The port is still 0 here; takePort() rewrites firebird.conf with the
// real one.
bool RestartableServer::prepare()
{
    if (!m_dir.isValid() || !QFile::exists(QStringLiteral("/usr/sbin/firebird")) || !QFile::exists(kSecurityDatabase)) {
        m_error = QStringLiteral("no Firebird server installed");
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
    // A copy, not a link as above: the new password is written into it and must not reach the
    // installed server's users.
    QFile::copy(kSecurityDatabase, security);
    QFile::setPermissions(security, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile aliases(root.filePath(QStringLiteral("databases.conf")));
    if (!aliases.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write databases.conf");
        return false;
    }
    // answers() logs in to this alias, so it needs no database made by the test.
    aliases.write(QStringLiteral("security.db = %1\n").arg(security).toLocal8Bit());
    if (!m_alias.isEmpty())
        aliases.write(QStringLiteral("%1 = %2\n").arg(m_alias, aliasFile()).toLocal8Bit());
    aliases.close();
    // The server's own security database takes the password: the configuration names it before
    // any user is set.
    if (!writeConfiguration())
        return false;

    // At most 16 hexadecimal digits, so the text can stand between the quotes of the SQL below
    // without escaping.
    m_password = QString::number(QRandomGenerator::global()->generate64(), 16);
    QProcess setUp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    setUp.setProcessEnvironment(env);
    // A bare path and no password: the engine loaded by isql-fb opens the file itself, since this
    // server does not run yet.
    setUp.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
    setUp.write(QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp; COMMIT;\n").arg(m_password).toLatin1());
    setUp.closeWriteChannel();
    if (!setUp.waitForFinished(60000) || setUp.exitCode() != 0) {
        m_error = QStringLiteral("the server's user could not be set: ") + QString::fromLocal8Bit(setUp.readAllStandardError());
        return false;
    }
    m_process.setProcessEnvironment(env);
    m_process.setProgram(QStringLiteral("/usr/sbin/firebird"));
    m_process.setStandardOutputFile(QDir(m_dir.path()).filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_process.setStandardErrorFile(QDir(m_dir.path()).filePath(QStringLiteral("server.log")), QIODevice::Append);
    // The server does not outlive the test, however the test ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return true;
}

bool RestartableServer::takePort()
{
    ::mkdir(kPortLocks.constData(), 01777);
    ::chmod(kPortLocks.constData(), 01777);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // bounded(10000) gives 0 to 9999, so ports run from 20000 to 29999; a draw of 1234 means
        // port 21234 and the lock file named 21234.
        const int port = kFirstPort + int(QRandomGenerator::global()->bounded(kPorts));
        const QByteArray lock = kPortLocks + '/' + QByteArray::number(port);
        // O_CLOEXEC keeps the descriptor out of the server process, which would otherwise hold the
        // lock after releasePort() closes it here.
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        // The lock comes before the bind test, so two runs cannot both find the same port free and
        // take it. A lock held elsewhere fails at once instead of blocking, and the next draw
        // follows.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !portFree(port)) {
            ::close(fd);
            continue;
        }
        m_portLock = fd;
        m_port = port;
        break;
    }
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    m_process.setArguments({QStringLiteral("-p"), QString::number(m_port)});
    return writeConfiguration();
}

bool RestartableServer::writeConfiguration()
{
    const QDir root(QDir(m_dir.path()).filePath(QStringLiteral("root")));
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write firebird.conf");
        return false;
    }
    conf.write(QStringLiteral("ServerMode = Super\nRemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\nAuthServer = Srp256, Srp\nUserManager = Srp\n")
                   .arg(m_port)
                   .arg(root.filePath(QStringLiteral("security3.fdb")))
                   .toLocal8Bit());
    return conf.flush();
}

// Closing the descriptor drops the lock; port 0 makes the next start() draw a new one.
void RestartableServer::releasePort()
{
    if (m_portLock >= 0)
        ::close(m_portLock);
    m_portLock = -1;
    m_port = 0;
}

int RestartableServer::answers() const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), m_password, server() + QStringLiteral(":security.db")});
    p.write("SELECT 1 FROM RDB$DATABASE;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return 1;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return 0;
    // Firebird reports a refused login with SQLSTATE 28000; it is found in the error output
    // because the channels are merged. Any other failure counts as no answer yet, and launch()
    // tries again.
    return p.readAll().contains("28000") ? 2 : 1;
}

// Waits in two stages: up to 100 pauses of 100 ms, about 10 s, for the port to accept connections,
// then up to 50 login attempts. Both stages stop early when the process has ended.
bool RestartableServer::launch()
{
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the server did not start");
        return false;
    }
    for (int i = 0; i < 100 && !accepting(m_port) && running(); ++i)
        QThread::msleep(100);
    for (int i = 0; i < 50 && running(); ++i) {
        const int answer = answers();
        if (answer == 0)
            return true;
        if (answer == 2)
            break;
        QThread::msleep(100);
    }
    // Worded before end(true), after which running() would be false in either case.
    m_error = running() ? QStringLiteral("another server answers on port %1").arg(m_port)
                        : QStringLiteral("the server ended as it started");
    end(true);
    return false;
}

bool RestartableServer::start()
{
    if (!m_prepared)
        return false;
    if (running())
        return true;
    // Once the server has run, it starts again on its own port or not at all.
    const bool ranBefore = m_port != 0;
    for (int attempt = 0; attempt < (ranBefore ? 1 : 10); ++attempt) {
        if (m_port == 0 && !takePort())
            return false;
        // The lock keeps off only servers that use the same lock files; another program may have
        // bound the port while this server was stopped.
        if (!portFree(m_port))
            m_error = QStringLiteral("port %1 taken").arg(m_port);
        else if (launch())
            return true;
        // Resetting the port makes the next pass draw another. Once a first start has succeeded, a
        // failure keeps port and lock, so a later start() can try the same port again.
        if (!ranBefore)
            releasePort();
    }
    return false;
}

// Returns after waiting for the process, so that a following start() finds it not running. A
// server still there after 10 s is killed and waited for again.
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
    // Errors follow all results, whatever order they came in, as the two streams are read
    // separately.
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace lptest
