/*
 * Creates database files and opens connections to them: a CompanyDatabase has its file built and
 * closed first, and only then opens its own connection on it.
 */
#include "tests/entry/CompanyDatabase.h"

#include "platform/db/SqlStatement.h"
#include "tools/CompanySchema.h"

namespace lptest {

void createDatabaseFile(const QString& databaseName, const std::vector<QStringList>& statements)
{
    lp::Database db;
    db.databaseName = databaseName;
    db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(testPassword()),
                 QStringLiteral("PAGE_SIZE 4096")};
    db.createDatabase();
    schema::create(db, statements);
    db.close();
}

void execCommitted(lp::Database& database, const QStringList& sql)
{
    lp::Transaction tr(&database);
    tr.start();
    lp::SqlStatement st(&database, &tr);
    // The list holds the lines of one statement, not several statements: they run together, in one
    // transaction with one commit.
    st.sql = sql;
    st.execQuery();
    tr.commit();
}

CompanyDatabase::CompanyDatabase(bool viaServer) : m_file(QStringLiteral("archivio.fdb"), viaServer)
{
    createDatabaseFile(m_file.databaseName(), schema::companyDatabase());
    connect(m_connection);
}

void CompanyDatabase::connect(lp::Database& database) const
{
    database.databaseName = m_file.databaseName();
    database.params = connectionParams();
    database.open();
}

} // namespace lptest
