#pragma once
// A Firebird server of the test's own on loopback, which the test stops and starts again on the
// same port, as an office's server is restarted under the programs connected to it. Its port lies
// outside the range the scripts' server takes, so no other server starts on it meanwhile. The
// server ends with the test process.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace lptest {

class RestartableServer {
public:
    RestartableServer();
    ~RestartableServer();
    RestartableServer(const RestartableServer&) = delete;
    RestartableServer& operator=(const RestartableServer&) = delete;

    // Starts the server (again) on its port; true once it accepts connections.
    bool start();
    // Ends the server as a service stop does (it is told to end, and killed when it does not).
    void stop();
    // Ends the server at once, as a crash would.
    void kill();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Why the server could not be prepared or started.
    QString error() const { return m_error; }

    int port() const { return m_port; }
    QString server() const;                           // "localhost/PORT"
    QString password() const { return m_password; }
    QString folder() const;                           // where the test's databases go
    QString databaseName(const QString& fileName) const;   // server + ":" + path in folder()
    QStringList connectionParams() const;
    // Runs SQL with isql-fb, a client we did not write, on a database of this server.
    QString isql(const QString& databaseName, const QString& script) const;

private:
    bool prepare();
    void end(bool force);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_password;
    QString m_error;
    int m_port = 0;
    bool m_prepared = false;
};

} // namespace lptest
