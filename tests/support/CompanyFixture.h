#pragma once
// The company database of the tests and benchmarks: the suite's tables (tools/SchemaArchivi) and
// the lot register filled with sample lots, in a temporary folder with the connection the lists
// work on.

#include "platform/db/Database.h"
#include "tests/support/TempDatabase.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace lptest {

// The sample lots: the tests' lots fill the columns the lists search and order (contract, lot
// number, truck, arrival, hides, status, a note on every third); a benchmark's lots fill every
// column, a note on every tenth.
enum class CampioneLotti { Prova, Completo };

// The statement that writes lots 1 to lots of that sample into LOTTIPEL.
QStringList lottiCampione(long lots, CampioneLotti campione = CampioneLotti::Prova);

// Creates the company database named databaseName with the suite's tables and leaves db open
// on it with the test connection's parameters. Raises DatabaseError.
void creaDitta(lp::Database& db, const QString& databaseName, const QString& password = testPassword());

// Creates the database file with the given tables (the company tables when none are given) and
// leaves it closed.
void createDatabaseFile(const QString& databaseName, const std::vector<QStringList>& statements);

// Runs statements on the connected database, each call committed on its own.
void execCommitted(lp::Database& database, const QStringList& sql);

class CompanyFixture {
public:
    // A company with that many sample lots; through the test server on loopback when viaServer.
    explicit CompanyFixture(int lots, bool viaServer = false);
    ~CompanyFixture();

    lp::Database db;
    lp::Transaction tr;   // the connection's default transaction, as the lot window's main one

    // Runs a statement in a transaction of its own and commits it.
    void exec(const QStringList& sql);
    void exec(const QString& sql) { exec(QStringList{sql}); }
    // The rows of a SELECT, read in a transaction of its own.
    QList<QVariantList> rows(const QString& sql);
    QVariant value(const QString& sql);

    const TempDatabase& file() const { return m_file; }
    // A further connection to the company database, opened with the test connection's parameters.
    void connect(lp::Database& database) const;

private:
    TempDatabase m_file;
};

} // namespace lptest
