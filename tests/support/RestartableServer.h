#pragma once
// A Firebird server of the test's own on loopback, which the test stops and starts again on the
// same port, as an office's server is restarted under the programs connected to it. The shared
// test server is never touched. Its port lies outside the ranges the scripts' server and the
// system's outgoing connections take, and a lock held for the server's life keeps every other
// restartable server off it, also while it is stopped; a server that answers there without taking
// this one's password is another's, and the first start moves on to another port. The server ends
// with the test process.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace lptest {

class RestartableServer {
public:
    // With an alias, the server's databases.conf names it for the file aliasFile().
    explicit RestartableServer(const QString& alias = {});
    ~RestartableServer();
    RestartableServer(const RestartableServer&) = delete;
    RestartableServer& operator=(const RestartableServer&) = delete;

    // Starts the server (again) on its port; true once it accepts connections and takes our
    // password.
    bool start();
    // Ends the server as a service stop does (it is told to end, and killed when it does not);
    // its port is closed on return.
    void stop();
    // Ends the server at once, as a crash would.
    void kill();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Why the server could not be prepared or started.
    QString error() const { return m_error; }

    int port() const { return m_port; }                // 0 until the first start chose it
    QString server() const;                            // "localhost/PORT"
    QString password() const { return m_password; }
    QString folder() const;                            // where the test's databases go
    QString databaseName(const QString& fileName) const;   // server + ":" + path in folder()
    QString alias() const { return m_alias; }
    QString aliasFile() const;                         // the file the alias names, in folder()
    QStringList connectionParams() const;
    // Runs SQL with isql-fb, a client we did not write, on a database of this server.
    QString isql(const QString& databaseName, const QString& script) const;

private:
    bool prepare();
    bool takePort();
    bool writeConfiguration();
    void releasePort();
    bool launch();
    // 0: the server on the port takes our password; 2: it refuses it; 1: no answer.
    int answers() const;
    void end(bool force);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_alias, m_password, m_error;
    int m_port = 0;
    int m_portLock = -1;
    bool m_prepared = false;
};

} // namespace lptest
