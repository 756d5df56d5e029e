/*
 * Creates a company database with its schema, reopens it with the tests' connection parameters
 * and, when asked, fills it with generated lots. Code that uses db finds tr as its default
 * transaction, while exec() and rows(), and value() through rows(), run in a transaction of their
 * own that they commit. The destructor rolls back what tr still holds before it closes db.
 */
#include "tests/grid/CompanyFixture.h"

#include "platform/db/SqlStatement.h"
#include "tools/CompanySchema.h"

namespace gridtest {

CompanyFixture::CompanyFixture(int lots)
{
    db.databaseName = m_file.databaseName();
    db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                 QStringLiteral("PAGE_SIZE 4096")};
    db.createDatabase();
    schema::create(db, schema::companyDatabase());
    db.close();
    db.params = lptest::connectionParams();
    db.open();
    tr.setDatabase(&db);
    db.setDefaultTransaction(&tr);
    // Zero or less adds no lots. The values follow from the ID alone, so tests can count on them:
    // lot 2 gets number 05838 (2 * 7919 = 15838, modulo 10000), status CHIUSO and a null note.
    if (lots > 0)
        exec(QStringList{}
             << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
             << "  WHILE (I <= " + QString::number(lots) + ") DO BEGIN"
             << "    INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO, NUMEROLOTTO, CAMION, DATAARRIVO, NUMEROPELLI, STATUS, NOTE)"
             << "    VALUES (:I, 'CTR-' || :I, LPAD(MOD(:I * 7919, 10000), 5, '0'), MOD(:I, 13),"
             << "      DATEADD(:I DAY TO DATE '2024-01-01'), 100 + MOD(:I, 50),"
             << "      IIF(MOD(:I, 2) = 0, 'CHIUSO', 'IN ARRIVO'), IIF(MOD(:I, 3) = 0, 'rosso ' || :I, NULL));"
             << "    I = I + 1;"
             << "  END"
             << "END");
}

CompanyFixture::~CompanyFixture()
{
    try {
        if (tr.inTransaction())
            tr.rollback();
    } catch (...) {
        // A connection a test cut: closing it is all that is left.
    }
    db.close();
}

void CompanyFixture::exec(const QStringList& sql)
{
    lp::Transaction t(&db);
    t.start();
    lp::SqlStatement s(&db, &t);
    s.sql = sql;
    s.execQuery();
    t.commit();
}

QList<QVariantList> CompanyFixture::rows(const QString& sql)
{
    lp::Transaction t(&db);
    t.start();
    lp::SqlStatement s(&db, &t);
    s.sql = QStringList{sql};
    s.execQuery();
    QList<QVariantList> out;
    for (; !s.eof(); s.next()) {
        QVariantList row;
        for (int i = 0; i < s.fieldCount(); ++i)
            row << s.value(i);
        out << row;
    }
    t.commit();
    return out;
}

QVariant CompanyFixture::value(const QString& sql)
{
    const auto r = rows(sql);
    // No row gives an invalid QVariant.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

} // namespace gridtest
