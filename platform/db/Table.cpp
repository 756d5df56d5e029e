/*
 * Turns a table name into the SELECT that Query opens, and describes the table's indexes from the
 * system tables. The text is built anew at each open, so a changed table name or order takes
 * effect at the next one. The index list is cached together with the name it was read for.
 */
#include "platform/db/Table.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"

namespace lp {

Table::Table(QObject* parent) : Query(parent) {}

namespace {
QString quotedName(const QString& name) { return sql::quotedIdentifier(name); }
QString literal(const QString& text) { return sql::quoted(text); }
} // namespace

QStringList Table::selectText() const
{
    if (tableName.isEmpty())
        throw DatabaseError(QStringLiteral("Table name is missing"));
    // For CLIENTI ordered on "A; B" the lines are SELECT * FROM "CLIENTI" and ORDER BY "A","B".
    // Quoted names are case-sensitive on the server, so they must be given as stored.
    QStringList lines{QStringLiteral("SELECT * FROM ") + quotedName(tableName)};
    QStringList order;
    for (const QString& f : indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        order << quotedName(f.trimmed());
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + order.join(QLatin1Char(','));
    return lines;
}

// The reference is to the cached list itself, whose contents are replaced when a later call reads
// the indexes again.
const std::vector<IndexDef>& Table::indexDefs()
{
    if (m_indexDefsOf == tableName)
        return m_indexDefs;
    m_indexDefs.clear();
    SqlStatement q(database, activeTransaction());
    q.sql << QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE, S.RDB$FIELD_NAME,")
          << QStringLiteral("(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS C")
          << QStringLiteral(" WHERE C.RDB$INDEX_NAME=I.RDB$INDEX_NAME AND C.RDB$CONSTRAINT_TYPE='PRIMARY KEY')")
          << QStringLiteral("FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=I.RDB$INDEX_NAME")
          << QStringLiteral("WHERE I.RDB$RELATION_NAME=") + literal(tableName)
          << QStringLiteral("ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    q.execQuery();
    while (!q.eof()) {
        const QString name = q.value(0).toString().trimmed();
        // Each row is one index segment. The ordering by index name keeps an index's rows
        // together, so a new name starts a new entry: rows IX1/A, IX1/B, IX2/C give IX1 with A and
        // B, and IX2 with C.
        if (m_indexDefs.empty() || m_indexDefs.back().name != name) {
            IndexDef d;
            d.name = name;
            // A null flag converts to 0 and so reads as not unique; the descending flag works the
            // same way.
            d.unique = q.value(1).toInt() == 1;
            d.descending = q.value(2).toInt() == 1;
            d.primary = q.value(4).toInt() > 0;
            m_indexDefs.push_back(d);
        }
        m_indexDefs.back().fields << q.value(3).toString().trimmed();
        q.next();
    }
    // Noted only after the whole list is read, so a look-up that raises is tried again at the next
    // call for this table.
    m_indexDefsOf = tableName;
    return m_indexDefs;
}

} // namespace lp
