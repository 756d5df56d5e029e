#pragma once
// How the values of a local work table are kept in its file: the declared column types, and the
// conversion of a value to the stored form and back, by column kind. Texts given for numbers,
// dates and times are read with the library's conventions.

#include "platform/LocalTable.h"

struct sqlite3_stmt;

namespace lp::localvalues {

const char* declaredType(FieldKind kind);
// Binds the value to the statement's slot; raises LocalTableError on a value that does not
// convert or an empty required value. Texts longer than the column are cut.
void bindValue(sqlite3_stmt* statement, int slot, const LocalColumn& column, const QVariant& value);
QVariant columnValue(sqlite3_stmt* statement, int slot, const LocalColumn& column);

} // namespace lp::localvalues
