#pragma once
// The statements of the export as lines of text, from plain values: the count of the result's
// rows, the monitoring look-up of the database file, and the copy of the result into a new table
// of the company database (CreaCopiaTabellaExport).

#include "platform/db/Field.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace lp {

// "SELECT COUNT(*) AS TOT FROM (", every line of the result's SQL, ")".
QStringList IstruzioneConteggioEsportazione(const QStringList& sqlRisultato);

// "SELECT MON$DATABASE_NAME AS FILENAME" / "FROM MON$DATABASE".
QStringList IstruzioneNomeFileDatabase();

// A column of the table copy: the result column's name, kind and size (precision for decimals).
struct ColonnaTabellaExport {
    QString nome;
    FieldKind tipo = FieldKind::String;
    int dimensione = 0;
    int precisione = 0;
};

// The column type of the data-access layer's mapping: text VARCHAR(size), small integer, word and
// boolean SMALLINT, integer INTEGER, floating point and currency DOUBLE PRECISION, decimal
// Numeric(precision, 4) or Numeric(18, 4), 64-bit integer Numeric(18, 0), date DATE, time TIME,
// date-time TIMESTAMP, memo and binary large object BLOB SUB_TYPE 1, graphic BLOB SUB_TYPE 0.
// Empty for a kind a table cannot hold.
QString TipoColonnaTabellaExport(const ColonnaTabellaExport& colonna);

// CREATE TABLE with the table and column names as quoted identifiers, one column a line. Raises
// lp::Error naming the column whose kind has no type.
QStringList IstruzioneCreaTabellaExport(const QString& nomeTabella, const std::vector<ColonnaTabellaExport>& colonne);

// The two lines: "INSERT INTO " + the quoted table name + " ", then the result's SQL text.
QStringList IstruzioneInserimentoExport(const QString& nomeTabella, const QStringList& sqlRisultato);

// "queryib.sql" as written: the lines ended by CR LF, in Windows-1252.
QByteArray TestoFileIstruzione(const QStringList& righe);

} // namespace lp
