#pragma once
// The update object's parameterised statements for the fields of a query.

#include <QString>

namespace lp {

class Query;
class UpdateSql;

// Kind "UPDATE" fills the update object's modify statement, kind "INSERT" its insert statement,
// with one ":NAME" parameter per field of the query (kind compared in upper case; other kinds do
// nothing). A previous statement of that kind is replaced. The query's fields are learnt by opening
// a copy of its statement.
void CreaComandiAggiornamento(Query& query, const QString& nomeTabella, const QString& tipo,
                              UpdateSql& aggiornamento);

} // namespace lp
