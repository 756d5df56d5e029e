// The work tables shared by several users on one working folder: the substitute names, the
// state of a table as StatoTabellaLocale finds it while other processes hold tables, and the
// deletion of substitutes.

#include "services/TabelleLavoro.h"
#include "tests/support/TableHolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using lp::FieldKind;
using lp::LocalTable;

// Checks how several users share work tables in one folder. StatoTabellaLocale either claims the
// named table and empties it, or moves the LocalTable on to a substitute name when another process
// holds it. TableHolder plays the other user and answers "ready" when it got the table and "busy"
// when it did not. EliminaTabellaSostitutiva is then checked to remove only substitutes that
// nobody else holds.
class TestWorkTables : public QObject {
    Q_OBJECT
private slots:
    void substituteNames_data();
    void substituteNames();
    void missingTableKeepsItsName();
    void freeTableIsClaimedAndEmptied();
    void busyTablesLeadToTheNextFreeName();
    void freeSubstituteIsClaimedAndEmptied();
    void killedHolderFreesTheTable();
    void fileThatIsNotATableCountsAsBusy();
    void usualTableIsNeverDeleted();
    void substituteHeldByAnotherIsNotDeleted();
};

using lptest::TableHolder;

namespace {

const std::vector<lp::LocalColumn> lineColumns{{"NumeroPagina", FieldKind::SmallInt, 0, true},
                                               {"NumeroRiga", FieldKind::Float, 0, false},
                                               {"TipoRiga", FieldKind::SmallInt, 0, false},
                                               {"Descrizione", FieldKind::String, 136, false}};

// The LocalTable ends with the function and releases the table, so that a test or a TableHolder
// can claim it afterwards. The row number is part of the key and keeps the rows distinct.
void makeTable(const QString& folder, const QString& file, int rows = 1)
{
    LocalTable table(folder, file);
    table.create(lineColumns, {QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")});
    for (int i = 1; i <= rows; ++i)
        table.append({1, double(i), 0, QStringLiteral("riga %1").arg(i)});
}

} // namespace

// The substitute keeps at most the first five characters of the name and adds a number of at least
// two digits: RIGHET and TESTATT give RIGHE01 and TESTA01. A name that already ends in a number
// counts on from it.
void TestWorkTables::substituteNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("substitute");
    QTest::newRow("usual name") << "RIGHET.DB" << "RIGHE01.DB";
    QTest::newRow("first substitute") << "RIGHE01.DB" << "RIGHE02.DB";
    QTest::newRow("carry into the tens") << "RIGHE09.DB" << "RIGHE10.DB";
    // The number grows to three digits instead of wrapping round, so a name already in use does
    // not come back.
    QTest::newRow("beyond two digits") << "RIGHE99.DB" << "RIGHE100.DB";
    QTest::newRow("lower case") << "righet.db" << "RIGHE01.DB";
    // The result is upper case and has the DB extension, whatever the given name looked like.
    QTest::newRow("without extension") << "TESTATT" << "TESTA01.DB";
    QTest::newRow("short name") << "INTERO.DB" << "INTER01.DB";
    QTest::newRow("one letter") << "X.DB" << "X01.DB";
}

void TestWorkTables::substituteNames()
{
    QFETCH(QString, name);
    QFETCH(QString, substitute);
    QCOMPARE(lp::NomeTabellaSostitutiva(name), substitute);
}

// Asking for the state of a missing table must not create it: the name stays, the table is closed
// and the folder remains empty.
void TestWorkTables::missingTableKeepsItsName()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::NonEsiste);
    QCOMPARE(table.fileName(), QStringLiteral("RIGHET.DB"));
    QVERIFY(!table.isOpen());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

void TestWorkTables::freeTableIsClaimedAndEmptied()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("RIGHET.DB"), 3);
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteLibera);
    QCOMPARE(table.fileName(), QStringLiteral("RIGHET.DB"));
    QVERIFY(table.isOpen());
    // The three rows of the earlier user are gone, so the caller starts with an empty table that
    // keeps its structure.
    QCOMPARE(table.rowCount(), 0);

    // The claim is a lock the other users' processes see.
    TableHolder other(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(other.answer(), QStringLiteral("busy"));
}

// Follows a third user past two held tables: the new name, the table made under it, its deletion,
// and the return to the usual name once the others have left.
void TestWorkTables::busyTablesLeadToTheNextFreeName()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("RIGHET.DB"));
    makeTable(folder.path(), QStringLiteral("RIGHE01.DB"));
    // Held by pointers so that both holders can be released in the middle of the test.
    auto first = std::make_unique<TableHolder>(folder.path(), QStringLiteral("RIGHET.DB"));
    auto second = std::make_unique<TableHolder>(folder.path(), QStringLiteral("RIGHE01.DB"));
    // Waiting for both answers makes sure that the tables are held before the state is asked.
    QCOMPARE(first->answer(), QStringLiteral("ready"));
    QCOMPARE(second->answer(), QStringLiteral("ready"));

    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteOccupata);
    QCOMPARE(table.fileName(), QStringLiteral("RIGHE02.DB"));
    // RIGHE02 is only a free name so far. Unlike a claimed table it has no file, and the caller
    // has to create it.
    QVERIFY(!table.exists());
    table.create(lineColumns, {QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")});
    table.append({1, 1.0, 0, QStringLiteral("terzo utente")});
    TableHolder fourth(folder.path(), QStringLiteral("RIGHE02.DB"));
    // Creating the table also holds it, so a further user finds it busy without a separate claim.
    QCOMPARE(fourth.answer(), QStringLiteral("busy"));

    // The second argument is the usual name. The table now has a different one, so it counts as a
    // substitute and its files are removed.
    lp::EliminaTabellaSostitutiva(table, QStringLiteral("RIGHET.DB"));
    QVERIFY(table.existingFiles().isEmpty());
    // The pattern has no extension, so files that accompany the table under the same name must be
    // gone as well.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("RIGHE02*")}, QDir::Files), QStringList());

    first.reset();
    second.reset();
    LocalTable later(folder.path(), QStringLiteral("RIGHET.DB"));
    // With the holders gone the search begins at the usual name again and stops there.
    QCOMPARE(lp::StatoTabellaLocale(later), lp::EsisteLibera);
    QCOMPARE(later.fileName(), QStringLiteral("RIGHET.DB"));
}

void TestWorkTables::freeSubstituteIsClaimedAndEmptied()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("TESTATT.DB"));
    makeTable(folder.path(), QStringLiteral("TESTA01.DB"), 5);
    TableHolder other(folder.path(), QStringLiteral("TESTATT.DB"));
    QCOMPARE(other.answer(), QStringLiteral("ready"));

    LocalTable table(folder.path(), QStringLiteral("TESTATT.DB"));
    // The state speaks of the usual table, which is busy, even though the substitute was free.
    // Whether a substitute was claimed or must still be created shows in isOpen.
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteOccupata);
    QCOMPARE(table.fileName(), QStringLiteral("TESTA01.DB"));
    QVERIFY(table.isOpen());
    QCOMPARE(table.rowCount(), 0);
}

// The claim ends with the process that made it, so a crashed program does not leave the table busy
// for the others.
void TestWorkTables::killedHolderFreesTheTable()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("GRAFTMP.DB"));
    TableHolder crashed(folder.path(), QStringLiteral("GRAFTMP.DB"));
    QCOMPARE(crashed.answer(), QStringLiteral("ready"));
    crashed.kill();

    LocalTable table(folder.path(), QStringLiteral("GRAFTMP.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteLibera);
    QCOMPARE(table.fileName(), QStringLiteral("GRAFTMP.DB"));
}

// A file of another kind cannot be claimed, so the search goes on to the next name and the foreign
// content must stay byte for byte.
void TestWorkTables::fileThatIsNotATableCountsAsBusy()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("RIGHET.DB"));
    const QByteArray content("righe di un altro programma\r\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteOccupata);
    QCOMPARE(table.fileName(), QStringLiteral("RIGHE01.DB"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void TestWorkTables::usualTableIsNeverDeleted()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("RIGHET.DB"));
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QCOMPARE(lp::StatoTabellaLocale(table), lp::EsisteLibera);
    // The table bears the usual name, so the call does nothing and does not even close it.
    lp::EliminaTabellaSostitutiva(table, QStringLiteral("RIGHET.DB"));
    QVERIFY(table.isOpen());
    table.close();
    // The names are compared without regard to case, and a closed table is spared just like an
    // open one.
    lp::EliminaTabellaSostitutiva(table, QStringLiteral("righet.db"));
    QVERIFY(table.exists());
}

// The name alone would allow the deletion, since RIGHE01 is not the usual table. The other
// process's hold is what must prevent it.
void TestWorkTables::substituteHeldByAnotherIsNotDeleted()
{
    QTemporaryDir folder;
    makeTable(folder.path(), QStringLiteral("RIGHE01.DB"));
    TableHolder other(folder.path(), QStringLiteral("RIGHE01.DB"));
    QCOMPARE(other.answer(), QStringLiteral("ready"));
    LocalTable table(folder.path(), QStringLiteral("RIGHE01.DB"));
    lp::EliminaTabellaSostitutiva(table, QStringLiteral("RIGHET.DB"));
    QVERIFY(table.exists());
}

QTEST_MAIN(TestWorkTables)
#include "tst_worktables.moc"
