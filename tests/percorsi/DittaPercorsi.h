#pragma once
// The company ALFA of a demo suite in a temporary folder, in one of the two ways an office keeps
// it: the database file in the company's data folder, opened by the embedded engine
// ("incorporato"), or the database behind the Firebird server on loopback, its data folder
// holding only a dati.ini that names the server and the database's path there ("server"). The
// windows are opened through the exported entry of the library loaded by name, as the host opens
// them; what they wrote is read back with isql-fb, a client we did not write.

#include "tests/lotwindow/FinestraLotti.h"
#include "tests/lotwindow/SuiteLotti.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace percorsi {

// The two columns of every journey's table of cases: the row's name and whether it goes
// through the server.
void righeModi();

class Ditta {
public:
    // On the shared test server, or on the one named (with its password) when given; with an
    // alias, the database is the server's file of that alias and dati.ini names the alias.
    Ditta(bool server, int lotti = 30, const QString& nomeServer = {}, const QString& password = {},
          const QString& alias = {}, const QString& fileAlias = {});
    ~Ditta();

    // False (and the test skipped) when the server row has no test server to run on.
    bool pronta() const { return m_pronta; }
    QString errore() const { return m_errore; }
    bool server() const { return m_server; }

    lptest::SuiteLotti& suite() { return *m_suite; }
    QString cartella() const { return m_suite->cartella(); }
    // The connection string of the company database: its file, or server + ":" + path.
    QString database() const;
    // The company's folders in the suite's settings, each ending with "/".
    QString lavoro() const;
    QString bin() const;

    // Opens the lot window of the user through the entry, shown and exposed; null on failure.
    lptest::FinestraLotti apri(int utente, int idFinestra);

    // What isql-fb prints for the script on the company database.
    QString isql(const QString& script) const;
    // The rows of one SELECT as isql-fb lists them: one line per row, the blanks around it cut. The
    // statement makes each row one text ("A || '|' || B").
    QStringList righe(const QString& select) const;
    QString valore(const QString& select) const;
    // Runs the statements through isql-fb and commits them; returns isql's complaints.
    QString esegui(const QString& statements) const;

private:
    std::unique_ptr<lptest::SuiteLotti> m_suite;
    QTemporaryDir m_cartellaServer;
    QString m_fileServer;
    QString m_nomeServer, m_password;
    QString m_alias;
    QByteArray m_passwordPrecedente;
    bool m_server = false;
    bool m_pronta = false;
    QString m_errore;
};

} // namespace percorsi

// Builds the company of the row (column "server") or skips the row.
#define PERCORSI_DITTA(nome, ...)                                                                  \
    QFETCH(bool, server);                                                                          \
    percorsi::Ditta nome(server __VA_OPT__(, ) __VA_ARGS__);                                      \
    if (server && !nome.pronta() && nome.errore().isEmpty())                                       \
        QSKIP("needs the test server on loopback (LOTTIPEL_TEST_SERVER)");                         \
    QVERIFY2(nome.pronta(), qPrintable(nome.errore()))
