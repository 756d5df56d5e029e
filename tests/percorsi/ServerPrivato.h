#pragma once
// A Firebird server of the test's own on loopback, started with the scripts' own functions, that
// the test can stop and start again on the same port with the same users, as an office's server
// is restarted under the workstations' open windows. The shared test server is never touched.

#include <QString>
#include <QTemporaryDir>

namespace percorsi {

class ServerPrivato {
public:
    // With an alias, the server's databases.conf names it for the file percorsoAlias().
    explicit ServerPrivato(const QString& alias = {});
    ~ServerPrivato();
    ServerPrivato(const ServerPrivato&) = delete;
    ServerPrivato& operator=(const ServerPrivato&) = delete;

    bool avviato() const { return !m_server.isEmpty(); }
    QString server() const { return m_server;  }   // "localhost/PORT"
    QString password() const { return m_password; }
    QString cartella() const { return m_stato.path(); }
    QString alias() const { return m_alias; }
    QString percorsoAlias() const { return m_stato.path() + QStringLiteral("/alias/") + m_alias + QStringLiteral(".fdb"); }

    // Stops the server and waits until its port is closed.
    void ferma();
    // Starts the stopped server again on its port; true when it answers.
    bool riavvia();

private:
    QTemporaryDir m_stato;
    QString m_server, m_password, m_alias;
    int m_porta = 0;
};

} // namespace percorsi
