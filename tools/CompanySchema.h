#pragma once
// The tables of the suite's databases that this program reads and writes, as the suite creates
// them. The demo suite and the tests build their databases from here.

#include <QStringList>
#include <vector>

namespace lp {
class Database;
}

namespace schema {

// Statements that create the company database's tables and generator, in order.
std::vector<QStringList> companyDatabase();
// Statements that create the users database's tables (TABSCRIPT is the program's own).
std::vector<QStringList> usersDatabase();

// Runs the statements on the connected database, each in its own committed transaction.
void create(lp::Database& database, const std::vector<QStringList>& statements);

} // namespace schema
