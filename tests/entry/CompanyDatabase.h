#pragma once
// A company database with the suite's tables, in a temporary folder, for one test.

#include "platform/db/Database.h"
#include "tests/support/TempDatabase.h"

#include <QStringList>

namespace lptest {

// Creates the file with the given tables (the company tables when none are given) and leaves it
// closed; the path is that of the temporary database.
void createDatabaseFile(const QString& databaseName, const std::vector<QStringList>& statements);

// Runs statements on the connected database, each committed on its own.
void execCommitted(lp::Database& database, const QStringList& sql);

class CompanyDatabase {
public:
    explicit CompanyDatabase(bool viaServer = false);
    lptest::TempDatabase& file() { return m_file; }
    // A new connection to the database, connected.
    void connect(lp::Database& database) const;
    lp::Database& connection() { return m_connection; }

private:
    lptest::TempDatabase m_file;
    lp::Database m_connection;
};

} // namespace lptest
