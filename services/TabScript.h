#pragma once
// The users database's script table, used by the suite's other programs: the library only makes
// sure it exists.

#include <QStringList>

namespace lp {

class Database;
class Query;

// The creation statement, line by line.
QStringList creazioneTabScript();

// Creates TABSCRIPT on the users connection when it is missing, through the given statement
// object; on error tells the user.
void assicuraTabScript(Query& query);

} // namespace lp
