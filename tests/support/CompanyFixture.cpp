/*
 * Creates the company database the tests run on and gives them short ways to write and read it.
 * The file is created with its tables, closed, then opened again, because creating and opening
 * take db.params in different forms. Sample lots come from one block of SQL that the server runs.
 * The statement helpers each work in a local transaction and commit it, so the fixture's tr stays
 * free for the code under test.
 */
#include "tests/support/CompanyFixture.h"

#include "platform/db/SqlStatement.h"
#include "tools/SchemaArchivi.h"

namespace lptest {

QStringList lottiCampione(long lots, CampioneLotti campione)
{
    QStringList sql{"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN",
                    "  WHILE (I <= " + QString::number(lots) + ") DO BEGIN"};
    // The Prova lot numbers are out of step with the IDs: lot 1 gets '07919', lot 2 gets 15838 mod
    // 10000, so '05838'. The Completo insert names no columns, so its values must keep the column
    // order of LOTTIPEL.
    if (campione == CampioneLotti::Prova)
        sql << "    INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO, NUMEROLOTTO, CAMION, DATAARRIVO, NUMEROPELLI, STATUS, NOTE)"
            << "    VALUES (:I, 'CTR-' || :I, LPAD(MOD(:I * 7919, 10000), 5, '0'), MOD(:I, 13),"
            << "      DATEADD(:I DAY TO DATE '2024-01-01'), 100 + MOD(:I, 50),"
            << "      IIF(MOD(:I, 2) = 0, 'CHIUSO', 'IN ARRIVO'), IIF(MOD(:I, 3) = 0, 'rosso ' || :I, NULL));";
    else
        sql << "    INSERT INTO LOTTIPEL VALUES (:I, 'CTR-' || :I, 'MSCU' || LPAD(:I, 7, '0'),"
            << "      MOD(:I, 99999), MOD(:I, 500), DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'),"
            << "      200 + MOD(:I, 800), '20/24', 'CARICATORE ' || MOD(:I, 8), 'BOVETTO', 'PRIME',"
            << "      1.25 + MOD(:I, 100), 1.0823, DATEADD(MOD(:I, 3650) + 20 DAY TO DATE '2015-01-01'),"
            << "      MOD(:I, 700), 4.75, MOD(:I, 300), 2.5, 3.1, 'A MAGAZZINO', MOD(:I, 2),"
            << "      'ART' || MOD(:I, 120), 'F' || MOD(:I, 40), IIF(MOD(:I, 10) = 0, 'nota del lotto ' || :I, NULL));";
    sql << "    I = I + 1;"
        << "  END"
        << "END";
    return sql;
}

namespace {

void creaFile(lp::Database& db, const QString& databaseName, const std::vector<QStringList>& statements,
              const QString& password)
{
    db.databaseName = databaseName;
    db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(password),
                 QStringLiteral("PAGE_SIZE 4096")};
    db.createDatabase();
    schema::create(db, statements);
    db.close();
}

} // namespace

void createDatabaseFile(const QString& databaseName, const std::vector<QStringList>& statements)
{
    lp::Database db;
    creaFile(db, databaseName, statements, testPassword());
}

void execCommitted(lp::Database& database, const QStringList& sql)
{
    lp::Transaction tr(&database);
    tr.start();
    lp::SqlStatement st(&database, &tr);
    st.sql = sql;
    st.execQuery();
    tr.commit();
}

void creaDitta(lp::Database& db, const QString& databaseName, const QString& password)
{
    creaFile(db, databaseName, schema::companyDatabase(), password);
    // Replaces the creation clauses that creaFile left in params; open() needs the name=value
    // form.
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password};
    db.open();
}

CompanyFixture::CompanyFixture(int lots, bool viaServer) : m_file(QStringLiteral("ditta.fdb"), viaServer)
{
    creaDitta(db, m_file.databaseName());
    tr.setDatabase(&db);
    db.setDefaultTransaction(&tr);
    if (lots > 0)
        exec(lottiCampione(lots));
}

void CompanyFixture::connect(lp::Database& database) const
{
    database.databaseName = m_file.databaseName();
    database.params = connectionParams();
    database.open();
}

CompanyFixture::~CompanyFixture()
{
    // An exception that left the destructor would end the whole test program.
    try {
        if (tr.inTransaction())
            tr.rollback();
    } catch (...) {
        // A connection a test cut: closing it is all that is left.
    }
    // m_file is declared last and so destroyed first: the connection has to close here, before the
    // members go.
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
    // A separate transaction sees committed data only, so changes still pending in tr do not show
    // up here.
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
    // No row gives a null QVariant; of several rows only the first column of the first is kept,
    // though rows() has read them all.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

} // namespace lptest
