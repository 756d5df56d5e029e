#pragma once
// ApriFinestraQuery: the query window on a grid's table, over a private connection that copies the
// grid's; returns when the window has been closed and everything it used is freed.

#include <QString>

namespace lp {
class Database;
class Table;
} // namespace lp

namespace query {

// The grid's table dataset (open) and its connection, DirectoryBin, DirectoryLavoro (both may be
// empty), the settings file's section (the company), EseguiAllApertura, the settings file name
// and the user number (unused). A failure to connect or open the table shows the platform's
// error and shows no window.
void ApriFinestraQuery(lp::Table& tabella, lp::Database& database, const QString& directoryBin,
                       const QString& directoryLavoro, const QString& ditta, bool eseguiAllApertura,
                       const QString& fileIni, int utente);

// Makes the window the one F8 of every grid opens.
void RegistraFinestraQuery();

} // namespace query
