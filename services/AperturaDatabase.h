#pragma once
// Location and opening of a database of the suite. A database is a Firebird file in a data folder
// beside a small settings file "dati.ini" (section CONFIG). From that file and from the shape of
// the folder the routine works out how to reach the file: through a server alias, a network path,
// locally, and finally through a server whose name it asks the user for and remembers. A file that
// cannot be opened is created empty.
//
// Connection strings are text for the Firebird client: "SRV:D:\dati\archivio.fdb" goes to server
// SRV, a string without a server opens the file through the embedded engine. Every attempt is
// logged (category "lottipel.database") as "connessione riuscita: NAME", "connessione non
// riuscita: NAME - reason", and the same with "creazione".

#include <QString>

class QWidget;

namespace lp {

class Database;

// Opens the database file of the folder (which ends with a separator); an empty file name means
// "archivio.fdb". A folder whose dati.ini names a server and an alias is reached through them
// alone: when that fails, nothing else is tried (no local file is opened or made). The owner is
// the parent of the dialog that asks for the server. Empty user and password mean the defaults
// ("SYSDBA" and the suite's database password). Never raises.
bool ApriOCreaDatabase(Database& connessione, const QString& cartella, const QString& nomeFile,
                       const QString& utente, const QString& password, QWidget* proprietario);

// True when the database file of that path can be looked for: the file exists, or the dati.ini of
// its folder names a server and an alias, through which the database is reached (a workstation
// reaches the office's database through the server, not through a shared folder).
bool ArchivioPresente(const QString& percorso);

// Connects to the name (server + ":" + name when a server is given, the drive letter replacing
// the name's first character); when that fails, creates the database under the same string and
// announces it. True when the connection is open.
bool ApriDatabase(Database& connessione, const QString& nomeDatabase, const QString& server,
                  const QString& letteraDisco, const QString& utente, const QString& password);

struct ServerDatabase {
    QString server;
    QString letteraDisco;
};
// The server of the folder's dati.ini; when none is stored, asks the user and stores the answer.
// Both empty when the user cancels.
ServerDatabase ChiediServerDatabase(const QString& cartella, QWidget* proprietario);

// A network folder ("\\SRV\D\dati\") turned into a path on its server ("SRV:D:\dati\"). True when
// the attempt must stop here (a share with a name and no "Percorso Nel Server"); percorso then
// keeps its value.
bool ConvertiPercorsoDiRete(const QString& cartella, const QString& percorsoNelServer, QString& percorso,
                            bool& condivisioneConNome);

} // namespace lp
