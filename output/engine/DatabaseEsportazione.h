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
class RigheRisultatoEsportazione;

// "SELECT COUNT(*) AS TOT FROM (" the result's SQL ")" on the result's connection and
// transaction: the number of its rows. Raises on a failing statement.
qint64 ContaRecordEsportazione(Database& database, Transaction* transaction, const QStringList& sqlRisultato);

// The database file as the client machine sees it: the connection's name when a file is there,
// else the monitoring table's path when a file is there; empty when neither. Raises on a failing
// monitoring statement.
QString FileDatabaseEsportazione(Database& database, Transaction* transaction);

// The columns of the table copy: the result's columns, hidden ones included, in the statement's
// own order (the INSERT ... SELECT fills them by position); a decimal column read from a table or
// view of the database keeps that column's precision (read from the system tables on database).
std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato, Database& database);
// The same without precisions to look up (decimals of precision 18).
std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato);

// The rows of a result the server cannot run again, inserted one by one into the table on the
// transaction: the values of its columns in their order, then, with numerate, the row's number
// from 1. Raises on the first row the server refuses.
void InserisciRigheExport(Database& database, Transaction& transaction, const QString& nomeTabella,
                          RigheRisultatoEsportazione& righe, bool numerate = false);

// The table kind's copy of such a result: the rows inserted in a transaction of their own and
// committed together; false when the server refuses one, nothing then inserted and the statement
// saved to "queryib.sql" in the current folder.
bool CopiaRigheExport(Database& database, const QString& nomeTabella, RigheRisultatoEsportazione& righe);

// The lines run in the database's default transaction and committed with retention; false when
// the server refuses them, the lines then saved to "queryib.sql" in the current folder.
bool EseguiIstruzioneExport(Database& database, const QStringList& righe);

// The table a failed copy created is dropped again, committed with retention; false when the
// server refuses.
bool EliminaTabellaExport(Database& database, const QString& nomeTabella);

// The default transaction committed with retention, when it is active.
void ConfermaTransazioneExport(Database& database);

} // namespace lp
