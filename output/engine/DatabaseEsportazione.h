#pragma once
// The export's statements on the company database: the count of the result's rows for the text
// writer, the database file as the client machine sees it for the spreadsheet library, and the
// table kind's new table filled by one INSERT ... SELECT of the result's statement.

#include "output/model/IstruzioniEsportazione.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lp {

class Database;
class DataSet;
class Transaction;

// "SELECT COUNT(*) AS TOT FROM (" the result's SQL ")" on the result's connection and
// transaction: the number of its rows. Raises on a failing statement.
qint64 ContaRecordEsportazione(Database& database, Transaction* transaction, const QStringList& sqlRisultato);

// The database file as the client machine sees it: the connection's name when a file is there,
// else the monitoring table's path when a file is there; empty when neither. Raises on a failing
// monitoring statement.
QString FileDatabaseEsportazione(Database& database, Transaction* transaction);

// The columns of the table copy: the result's columns, hidden ones included, in the statement's
// own order (the INSERT ... SELECT fills them by position).
std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato);

// The lines run in the database's default transaction and committed with retention; false when
// the server refuses them, the lines then saved to "queryib.sql" in the current folder.
bool EseguiIstruzioneExport(Database& database, const QStringList& righe);

// The default transaction committed with retention, when it is active.
void ConfermaTransazioneExport(Database& database);

} // namespace lp
