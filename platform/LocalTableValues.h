#pragma once
// How the values of a local work table are kept in its file: the declared column types, and the
// conversion of a value to the stored form and back, by column kind. Texts given for numbers,
// dates and times are read with the library's conventions.

#include "platform/LocalTable.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

struct sqlite3_stmt;

namespace lp::localvalues {

// How a column kind's values are kept in the file.
enum class Storage { Text, Integer, Real, Date, Time, DateTime, Bytes };
Storage storageOf(FieldKind kind);

const char* declaredType(FieldKind kind);
// Binds the value to the statement's slot; raises LocalTableError on a value that does not
// convert or an empty required value. Texts longer than the column are cut.
void bindValue(sqlite3_stmt* statement, int slot, const LocalColumn& column, const QVariant& value);
QVariant columnValue(sqlite3_stmt* statement, int slot, const LocalColumn& column);

// The value a column gives back for what its file keeps: an integer of a column of integer
// storage; the text of a column of date, time or date-and-time storage.
QVariant integerValue(const LocalColumn& column, qint64 stored);
QDate storedDate(QStringView text);
QTime storedTime(QStringView text);
QDateTime storedDateTime(QStringView text);

} // namespace lp::localvalues
