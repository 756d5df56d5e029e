#pragma once
// Look-ups in the system tables and generators, each in a statement of its own.

#include <QString>
#include <QStringList>

namespace lp {

class Database;
class Transaction;

bool tableExists(Database& database, Transaction& transaction, const QString& tableName);
// Columns of the table's primary key, in their order in the key.
QStringList primaryKeyColumns(Database& database, Transaction& transaction, const QString& tableName);
QString monDatabaseName(Database& database, Transaction& transaction);
// GEN_ID(name, increment) from RDB$DATABASE.
qint64 generatorValue(Database& database, Transaction& transaction, const QString& generator, int increment = 1);

} // namespace lp
