#pragma once
// A demo suite in a temporary folder with the library loaded by name, as the host uses it: the
// test opens lot windows through the exported entry and works them through their widgets.

#include "platform/Library.h"
#include "platform/db/Database.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/SettingsFileScope.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace lptest {

class SuiteLotti {
public:
    explicit SuiteLotti(int lotti = 30);
    ~SuiteLotti();

    QString cartella() const { return m_dir.path(); }
    QString archivio() const;                 // the company database of ALFA
    // Moves the company database behind the test server on loopback (its dati.ini names the
    // server and the file); the test's own statements go through the server too. False when no
    // test server is set.
    bool suServer();
    // The same behind another server on loopback (server as "localhost/PORT"), whose SYSDBA has
    // that password; the library's windows use it too.
    bool suServer(const QString& server, const QString& password);
    // Gives the server's SYSDBA another password: the connections open stay, new ones need it (the
    // test's own statements use it from now on).
    void cambiaPasswordServer(const QString& nuova);
    QString nomeArchivio() const;             // the connection string the test's statements use
    bool pronta() const { return m_show != nullptr; }
    QString errore() const { return m_errore; }

    // Calls the entry as the host does (a VELCALOGFUNZ row first) and returns the new window.
    QWidget* apri(int utente, int idFinestra);
    static QList<QWidget*> finestre();
    static void chiudiTutte();

    // Statements on the company database, on a connection of the test's own.
    QStringList righe(const QStringList& sql);
    void esegui(const QStringList& sql);
    QStringList righeUtenti(const QStringList& sql);

private:
    QTemporaryDir m_dir;
    lp::Library m_library;
    using Show = int (*)(int, int);
    Show m_show = nullptr;
    QString m_errore;
    EnvironmentScope m_hostDir{"LOTTIPEL_HOST_DIR"};
    SettingsFileScope m_settings;
    EnvironmentScope m_password{"LOTTIPEL_DB_PASSWORD"};
    QString m_server;
    QStringList m_parametri;
};

} // namespace lptest
