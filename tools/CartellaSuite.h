#pragma once
// A suite folder laid out as an installation: the host program and the libraries side by side,
// the print engine's templates in "report" and the report definitions' folder "Report", the users
// database in "user", one data folder per company under "dati" with its dati.ini, the suite's
// settings file plemora.ini and the embedded engine's configuration "firebird". The files belong
// to the group of the suite's users, and to no one else: plemora.ini holds the databases'
// password.

#include <QString>
#include <QStringList>
#include <vector>

namespace lp {
class Database;
}

namespace installazione {

struct UtenteSuite {
    int codice = 0;
    QString nome;
    QString ditta;
};

struct DittaSuite {
    QString nome;
    // The database as it was given: a file for the embedded engine, or "server:path" and
    // "server:alias". Empty: the file "archivio.fdb" of the company's data folder.
    QString database;
};

struct OpzioniCartella {
    QString cartella;           // missing or empty
    QString cartellaProgrammi;  // where the programs and the "report" templates are copied from
    QString impostazioni;       // the shipped settings file; empty: the copy built into the program
    QString password;           // the databases' password for plemora.ini; empty: the shipped one
    std::vector<UtenteSuite> utenti;
    std::vector<DittaSuite> ditte;
};

// The programs every suite holds beside its host (the report library "libCM32L6.so" aside, which an
// installation may lack).
QStringList programmiSuite();

// The folder of the programs a suite is made of: the program's own folder when the host lies
// beside it (a build), else "../lib/lottipel" of an installation.
QString cartellaProgrammiInstallati();
// The shipped settings file of an installation ("../share/lottipel/plemora.ini"); empty in a build.
QString impostazioniSpediteInstallate();

// A database given as "server:path" or "server:alias": the server and the rest. A single letter
// before ":" is a drive ("C:\dati\archivio.fdb"), not a server.
struct IndirizzoDatabase {
    QString server;
    QString percorso;
};
IndirizzoDatabase indirizzoDatabase(const QString& database);

// The data folder of a company inside the suite, and the value of its users' "Archivio".
QString cartellaDatiDitta(const QString& cartella, const QString& ditta);
QString archivioDitta(const QString& cartella, const DittaSuite& ditta);

// Makes the folder, copies the programs and templates, writes plemora.ini with one section per
// company, the engine's configuration and every company's dati.ini, points this process's
// embedded engine at the suite (unless FIREBIRD is set) and creates the users database with its
// users and their parameters. False with the reason on the first failure; the caller removes what
// was made.
bool creaCartellaSuite(const OpzioniCartella& opzioni, QString& errore);

// Opens the database (a file, or server:path / server:alias) as the suite's programs do: SYSDBA
// with the password given. False with the server's message when it does not open.
bool apriDatabaseSuite(lp::Database& db, const QString& nome, const QString& password, QString& errore);

// A new database file with the given tables, left connected, with the suite's password.
void creaDatabaseSuite(lp::Database& db, const QString& file, const QString& cartella,
                       const std::vector<QStringList>& tabelle);

// Gives the suite's files to the group: folders the users write into (with their files),
// the programs, templates, settings and engine configuration read-only; nothing for others.
bool condividiCartellaSuite(const QString& cartella, const QString& gruppo, QString& errore);

// Removes what a failed creation made: the folder was missing or empty before.
void svuotaCartella(const QString& cartella);

} // namespace installazione
