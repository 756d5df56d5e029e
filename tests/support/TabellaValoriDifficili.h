#pragma once
// The table of hard values VALORIDIFFICILI, for the tests of every output (text and spreadsheet
// exports, table copies, listings, prints): a column of each kind, values at the edges of what
// the kind and its readers hold. Rows, by ID:
//   1  NULL in every column but ID
//   2  the largest: SMALLINT 32767, INTEGER 2147483647, BIGINT 2^53 + 1, NUMERIC(18,2)
//      1234567890123456.78, NUMERIC(15,6) 1.123456, DOUBLE PRECISION 1.7976931348623157e308 (the
//      largest double), FLOAT 3.4028234663852886e38 (the largest float), DATE and TIMESTAMP
//      30/12/1899 (12:00:00), text "uno; due; tre", code "00123", a memo with an empty line
//   3  the smallest: SMALLINT -32768, INTEGER -2147483648, BIGINT 1234567890123456789, NUMERIC(18,2)
//      -1234567890123456.78, NUMERIC(15,6) 0.1 (stored as 0.100000), DOUBLE 0.1 + 0.2, FLOAT 0.1
//      (as the float holds it), 01/03/1900, a text that starts with '"', the 40,000-character memo
//   4  zeros and more edges: BIGINT 2^62, NUMERIC 0, -999999999.999999, DOUBLE 5e-324 (the
//      smallest double), 29/02/2024 23:59:59, a text with CR LF, "€ è ’" in a CHAR column, a
//      memo with ´, quotes and ";"
//   5  ordinary values and the smallest BIGINT, -9223372036854775808, NUMERIC(18,2)
//      12345678901234.56, texts with € è ’
//   6  BIGINT 2^53, NUMERIC(18,2) 1234567890123456.00, DOUBLE -1.7976931348623157e308

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace lptest {

struct ColonnaDifficile {
    QString nome;
    QString tipo;   // as declared: "NUMERIC(18,2)", "BLOB SUB_TYPE 1", ...
};

// The columns in their order, ID first.
const QList<ColonnaDifficile>& colonneValoriDifficili();
int righeValoriDifficili();

// The exact value of a cell (riga 0 is the row of ID 1) as plain text; a null QString for NULL:
// integers and decimals with "." as decimal point and every decimal place of the scale
// ("1234567890123456.78", "0.100000"); doubles as their shortest round-trip text
// ("1.7976931348623157e+308"); dates "yyyy-MM-dd", times "hh:mm:ss", timestamps
// "yyyy-MM-dd hh:mm:ss"; booleans "true" or "false"; texts and memos as stored (CHAR padded);
// binary blobs as hexadecimal digits.
QString valoreDifficile(int riga, int colonna);
QString valoreDifficile(int riga, const QString& colonna);

// The 40,000-character memo of row 3: lines of 98 characters and CR LF, each ending in its
// number, the last one ending in "è € ’".
QString memoLungoValoriDifficili();

// "SELECT * FROM VALORIDIFFICILI ORDER BY ID".
QString sqlValoriDifficili();

// Creates VALORIDIFFICILI on the connected database and fills it, committed. Raises DatabaseError.
void creaTabellaValoriDifficili(lp::Database& db);

} // namespace lptest
