#pragma once
// A Firebird server of the test's own on loopback, started with the scripts' own functions, that
// the test can stop and start again on the same port with the same users, as an office's server
// is restarted under the workstations' open windows. The shared test server is never touched.

#include <QString>
#include <QTemporaryDir>

namespace percorsi {

class ServerPrivato {
public:
    ServerPrivato();
    ~ServerPrivato();
    ServerPrivato(const ServerPrivato&) = delete;
    ServerPrivato& operator=(const ServerPrivato&) = delete;

    bool avviato() const { return !m_server.isEmpty(); }
    QString server() const { return m_server;  }   // "localhost/PORT"
    QString password() const { return m_password; }
    QString cartella() const { return m_stato.path(); }

    // Stops the server and waits until its port is closed.
    void ferma();
    // Starts the stopped server again on its port; true when it answers.
    bool riavvia();

private:
    QTemporaryDir m_stato;
    QString m_server, m_password;
    int m_porta = 0;
};

} // namespace percorsi
