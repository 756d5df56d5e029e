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

// A column of the table copy: the result column's name, kind and size (the decimal places of a
// decimal), and the precision of a decimal (0 when it is not known).
struct ColonnaTabellaExport {
    QString nome;
    FieldKind tipo = FieldKind::String;
    int dimensione = 0;
    int precisione = 0;
};

// The column type that holds every value of the result column as it is: text VARCHAR(size),
// small integer and word SMALLINT, boolean BOOLEAN, integer INTEGER, floating point and currency
// DOUBLE PRECISION, decimal Numeric(precision, its decimal places) (precision 18 when not known),
// 64-bit integer Numeric(18, 0), date DATE, time TIME, date-time TIMESTAMP, memo and binary large
// object BLOB SUB_TYPE 1, graphic BLOB SUB_TYPE 0. Empty for a kind a table cannot hold.
QString TipoColonnaTabellaExport(const ColonnaTabellaExport& colonna);

// The precision of the decimal columns of the named tables and views, from the system tables:
// one row per column, its table (TABELLA), its name (CAMPO) and its precision (PRECISIONE).
QStringList IstruzionePrecisioneDecimali(const QStringList& tabelle);

// CREATE TABLE with the table and column names as quoted identifiers, one column a line. Raises
// lp::Error naming the column whose kind has no type.
QStringList IstruzioneCreaTabellaExport(const QString& nomeTabella, const std::vector<ColonnaTabellaExport>& colonne);

// The two lines: "INSERT INTO " + the quoted table name + " ", then the result's SQL text.
QStringList IstruzioneInserimentoExport(const QString& nomeTabella, const QStringList& sqlRisultato);

// The insertion of one row of values given as parameters, one "?" per column in their order.
QStringList IstruzioneInserimentoRigaExport(const QString& nomeTabella, int colonne);

// "DROP TABLE" of the quoted table name: a copy that failed leaves no table behind.
QStringList IstruzioneEliminaTabellaExport(const QString& nomeTabella);

// "queryib.sql" as written: the lines ended by CR LF, in Windows-1252.
QByteArray TestoFileIstruzione(const QStringList& righe);

} // namespace lp
