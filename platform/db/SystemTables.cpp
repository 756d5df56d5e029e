/*
 * Answers questions about the database's structure by querying its system tables, and draws values
 * from generators. Each function builds the text in a local SqlStatement, which starts the
 * caller's transaction if it is idle and frees its cursor on return. Ending the transaction is
 * left to the caller.
 */
#include "platform/db/SystemTables.h"

#include "platform/db/Database.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"

namespace lp {

namespace {
QString literal(const QString& text) { return sql::quoted(text); }
} // namespace

bool tableExists(Database& database, Transaction& transaction, const QString& tableName)
{
    SqlStatement q(&database, &transaction);
    // The name is compared as a text literal, so case counts: "clienti" does not find a table
    // stored as CLIENTI.
    q.sql << QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS")
          << QStringLiteral("WHERE RDB$RELATION_NAME=") + literal(tableName);
    q.execQuery();
    return !q.eof();
}

QStringList primaryKeyColumns(Database& database, Transaction& transaction, const QString& tableName)
{
    SqlStatement q(&database, &transaction);
    // The key's columns are reached through the index that backs the constraint. A table without a
    // primary key gives an empty list.
    q.sql << QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C")
          << QStringLiteral("JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME")
          << QStringLiteral("WHERE C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' AND C.RDB$RELATION_NAME=") + literal(tableName)
          << QStringLiteral("ORDER BY S.RDB$FIELD_POSITION");
    q.execQuery();
    QStringList columns;
    // System tables hold names padded with blanks, hence the trimming.
    for (; !q.eof(); q.next())
        columns << q.value(0).toString().trimmed();
    return columns;
}

QString monDatabaseName(Database& database, Transaction& transaction)
{
    SqlStatement q(&database, &transaction);
    q.sql << QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE");
    q.execQuery();
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

qint64 generatorValue(Database& database, Transaction& transaction, const QString& generator, int increment)
{
    SqlStatement q(&database, &transaction);
    // A generator works outside transaction control: a rollback does not give the number back. At
    // 41, an increment of 1 returns 42, and an increment of 0 reads 41 without changing it.
    q.sql << QStringLiteral("SELECT GEN_ID(%1,%2) FROM RDB$DATABASE").arg(generator).arg(increment);
    q.execQuery();
    return q.value(0).toLongLong();
}

} // namespace lp
