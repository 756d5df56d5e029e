#pragma once
// A company database in a temporary folder, with the suite's tables and a number of lots, and
// the connection the grid works on.

#include "platform/db/Database.h"
#include "tests/support/TempDatabase.h"

#include <QStringList>
#include <QVariantList>

namespace gridtest {

class CompanyFixture {
public:
    explicit CompanyFixture(int lots);
    ~CompanyFixture();

    lp::Database db;
    lp::Transaction tr;   // the connection's default transaction, as the lot window's main one

    // Runs a statement in a transaction of its own and commits it.
    void exec(const QStringList& sql);
    void exec(const QString& sql) { exec(QStringList{sql}); }
    // The rows of a SELECT, read in a transaction of its own.
    QList<QVariantList> rows(const QString& sql);
    QVariant value(const QString& sql);

private:
    lptest::TempDatabase m_file{QStringLiteral("ditta.fdb")};
};

} // namespace gridtest
