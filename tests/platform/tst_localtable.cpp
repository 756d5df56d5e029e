// The local work table: definitions, rows and their order, typed values, the exclusive claim,
// files that are not tables of the store, deletion with the companion files.

#include "platform/LocalTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using lp::FieldKind;
using lp::LocalColumn;
using lp::LocalTable;
using lp::LocalTableError;
using lp::RowOrder;

// Lets the enum travel inside a QVariant, which the addColumn and QFETCH calls for FieldKind below
// depend on.
Q_DECLARE_METATYPE(lp::FieldKind)

class TestLocalTable : public QObject {
    Q_OBJECT
private slots:
    void rowsInIndexAndInsertionOrder();
    void values_data();
    void values();
    void badValues_data();
    void badValues();
    void claimIsExclusive();
    void notATableOfTheStore_data();
    void notATableOfTheStore();
    void emptyFileIsReplacedByCreate();
    void emptyClosedTable();
    void removeWithCompanions();
    void removeRefusedWhileHeld();
    void folderWrittenWithBackslashes();
};

namespace {

// Column order matters to the callers: rows are appended as four values in this order, and the row
// test reads the description at index 3. The numeric kinds carry size 0; the text column has a
// length of 136, which the row test exceeds on purpose.
std::vector<LocalColumn> lineColumns()
{
    return {{"NumeroPagina", FieldKind::SmallInt, 0, true},
            {"NumeroRiga", FieldKind::Float, 0, false},
            {"TipoRiga", FieldKind::SmallInt, 0, false},
            {"Descrizione", FieldKind::String, 136, false}};
}

// A file that cannot be opened gives the same empty result as a file without bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Must return void, because QVERIFY leaves the function with a bare return on failure. That return
// ends this helper and not the test that called it, although the test is already marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The rows go in with page and line (2,1), (1,2), (1,1). The primary index must give them back as
// (1,1), (1,2), (2,1), while insertion order keeps the sequence of the append calls.
void TestLocalTable::rowsInIndexAndInsertionOrder()
{
    QTemporaryDir folder;
    {
        // The inner scope destroys this object before a second one opens the file, so the
        // definitions and rows checked later have to come from disk and not from memory.
        LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
        table.create(lineColumns(), {QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")});
        QVERIFY(table.isOpen());
        table.append({2, 1.0, QVariant(), QStringLiteral("seconda pagina")});
        // 200 characters into a column of 136: the text is cut to the column's length and the row
        // is kept, as the check on byIndex[1] shows. The null before it is accepted because that
        // column is not required.
        table.append({1, 2.0, QVariant(), QString(200, QLatin1Char('x'))});
        table.append({1, 1.0, QVariant(), QStringLiteral("prima riga")});
        table.close();
        QCOMPARE(table.existingFiles(), QStringList{table.filePath()});   // no journal left behind
    }
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QVERIFY(table.openExclusive());
    QCOMPARE(table.columns().size(), size_t(4));
    QCOMPARE(table.columns()[3].name, QStringLiteral("Descrizione"));
    QCOMPARE(table.columns()[3].size, 136);
    QVERIFY(table.columns()[0].required);
    // The extra parentheses around the braced list are needed: the preprocessor would otherwise
    // split the macro's arguments at the comma inside it.
    QCOMPARE(table.primaryIndex(), (QStringList{"NumeroPagina", "NumeroRiga"}));
    QCOMPARE(table.rowCount(), 3);

    // Without an argument the rows come in primary index order.
    QList<QVariantList> byIndex = table.rows();
    QCOMPARE(byIndex[0], (QVariantList{1, 1.0, QVariant(), QStringLiteral("prima riga")}));
    QCOMPARE(byIndex[1][3].toString(), QString(136, QLatin1Char('x')));
    QCOMPARE(byIndex[2][3].toString(), QStringLiteral("seconda pagina"));
    QList<QVariantList> inserted = table.rows(RowOrder::Insertion);
    QCOMPARE(inserted[0][3].toString(), QStringLiteral("seconda pagina"));
    QCOMPARE(inserted[2][3].toString(), QStringLiteral("prima riga"));
}

// Each row names a column kind, the value handed to append and the value expected back, whose type
// counts as well as its content.
void TestLocalTable::values_data()
{
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("float from text with decimal comma") << FieldKind::Float << QVariant("1,5") << QVariant(1.5);
    QTest::newRow("float") << FieldKind::Float << QVariant(-2.25) << QVariant(-2.25);
    QTest::newRow("currency") << FieldKind::Currency << QVariant(1234.56) << QVariant(1234.56);
    QTest::newRow("integer from text") << FieldKind::Integer << QVariant("42") << QVariant(42);
    // 2 to the power 40 does not fit in 32 bits, so a column that narrowed the value would give
    // back a different number.
    QTest::newRow("large integer") << FieldKind::LargeInt << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    QTest::newRow("boolean") << FieldKind::Boolean << QVariant(true) << QVariant(true);
    // Day comes before month: 05/03 is 5 March, not 3 May.
    QTest::newRow("date from text") << FieldKind::Date << QVariant("05/03/2024") << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date") << FieldKind::Date << QVariant(QDate(1975, 1, 1)) << QVariant(QDate(1975, 1, 1));
    QTest::newRow("date and time from text") << FieldKind::DateTime << QVariant("05/03/2024 10:20:30")
                                             << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    QTest::newRow("time from text") << FieldKind::Time << QVariant("10:20:30") << QVariant(QTime(10, 20, 30));
    // A number written to a text column takes the decimal comma, so 1.5 becomes "1,5", the same
    // form that the Float row above accepts as input.
    QTest::newRow("text of a number, library's way") << FieldKind::String << QVariant(1.5) << QVariant("1,5");
    QTest::newRow("text of a date, library's way") << FieldKind::String << QVariant(QDate(2024, 3, 5))
                                                   << QVariant("05/03/2024");
    QTest::newRow("text outside the code page") << FieldKind::Memo << QVariant("pelle \u20ac \u4e2d") << QVariant("pelle \u20ac \u4e2d");
    // Empty text in a number column counts as no value: it neither becomes 0 nor raises, unlike
    // text such as "dodici" in badValues_data.
    QTest::newRow("empty number is null") << FieldKind::Integer << QVariant("") << QVariant();
    QTest::newRow("null") << FieldKind::Date << QVariant() << QVariant();
}

// Closing and claiming the table again between append and rows makes the value go through the
// file, so what is compared is the stored form.
void TestLocalTable::values()
{
    QFETCH(FieldKind, kind);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("GRAFTMP.DB"));
    // One size serves all the kinds. The longest text expected back has 10 characters, so a length
    // of 20 cuts nothing.
    table.create({{"Valore", kind, 20, false}});
    table.append({given});
    table.close();
    QVERIFY(table.openExclusive());
    const QVariant read = table.rows().at(0).at(0);
    QCOMPARE(read.isNull(), stored.isNull());
    if (!stored.isNull()) {
        // QVariant's own comparison converts between number types, so an int 42 equals a 64-bit
        // 42. Comparing the types first catches a column that returns the right number in the
        // wrong type.
        QCOMPARE(read.metaType(), stored.metaType());
        QCOMPARE(read, stored);
    }
}

// Each row pairs a value that append must refuse with one that the same column accepts, so a
// refusal cannot come from the column's definition.
void TestLocalTable::badValues_data()
{
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("good");
    QTest::newRow("integer that is not a number") << FieldKind::Integer << false << QVariant("dodici") << QVariant(12);
    QTest::newRow("decimal point instead of comma") << FieldKind::Float << false << QVariant("1.5") << QVariant("1,5");
    // 2024 is a leap year, so 29 February is accepted while 31 February must raise and not roll
    // over into March.
    QTest::newRow("no such date") << FieldKind::Date << false << QVariant("31/02/2024") << QVariant("29/02/2024");
    QTest::newRow("required left empty") << FieldKind::SmallInt << true << QVariant() << QVariant(1);
    // For a required text column an empty string counts as missing, just as a null does for the
    // number above.
    QTest::newRow("required text left empty") << FieldKind::String << true << QVariant("") << QVariant("ok");
}

void TestLocalTable::badValues()
{
    QFETCH(FieldKind, kind);
    QFETCH(bool, required);
    QFETCH(QVariant, given);
    QFETCH(QVariant, good);
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("SUMPROG.DB"));
    table.create({{"Campo", kind, 10, required}});
    QVERIFY_THROWS_EXCEPTION(LocalTableError, table.append({given}));
    // The table goes on: the good row after the bad one is kept, the bad one is not.
    table.append({good});
    table.close();
    QVERIFY(table.openExclusive());
    QCOMPARE(table.rowCount(), 1);
}

// The claim belongs to the object and not to the process: first holds it from create until close,
// and second, in the same program and on the same file, is refused until then.
void TestLocalTable::claimIsExclusive()
{
    QTemporaryDir folder;
    LocalTable first(folder.path(), QStringLiteral("TESTATT.DB"));
    first.create({{"NumeroPagina", FieldKind::SmallInt, 0, false}}, {QStringLiteral("NumeroPagina")});
    first.append({1});
    // The repeated key raises and adds nothing; the last check of this test still finds a single
    // row.
    QVERIFY_THROWS_EXCEPTION(LocalTableError, first.append({1}));   // unique primary index

    LocalTable second(folder.path(), QStringLiteral("TESTATT.DB"));
    // The holder's own claim does not make the table busy in its own eyes; only the other object
    // sees it so.
    QVERIFY(!first.busy());
    QVERIFY(second.busy());
    QVERIFY(!second.openExclusive());
    // A closed table has to get the claim before it can be emptied, so this raises while first
    // holds it.
    QVERIFY_THROWS_EXCEPTION(LocalTableError, second.empty());
    QVERIFY_THROWS_EXCEPTION(LocalTableError, second.create({{"X", FieldKind::String, 5, false}}));

    first.close();
    QVERIFY(!second.busy());
    QVERIFY(second.openExclusive());
    // The refused empty and create left the holder's row and column in place.
    QCOMPARE(second.rows(), (QList<QVariantList>{{1}}));
}

void TestLocalTable::notATableOfTheStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a text file") << "text";
    QTest::newRow("a database of another program") << "sqlite";
}

// Whatever is asked of a file that is not a table of the store, its bytes must stay the same.
// Claiming and removing report false, while create and empty raise.
void TestLocalTable::notATableOfTheStore()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("RIGHET.DB"));
    if (kind == QLatin1String("text")) {
        // Several kilobytes of text, so the refusal cannot be put down to an empty file, which
        // create is allowed to replace.
        writeFile(path, QByteArray("Paradox? no: an ordinary file that must stay as it is\n").repeated(100));
    } else {
        // This file is a valid SQLite database, so being readable by the library is not enough for
        // it to pass as a table of the store.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE clienti(nome TEXT); INSERT INTO clienti VALUES('Rossi')",
                              nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the database is closed, so that the bytes on disk are final before they are
    // compared.
    const QByteArray before = readAll(path);

    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    QVERIFY(table.exists());
    // Busy here means that the file cannot be claimed; nobody is holding it.
    QVERIFY(table.busy());
    QVERIFY(!table.openExclusive());
    QVERIFY_THROWS_EXCEPTION(LocalTableError, table.create(lineColumns()));
    QVERIFY_THROWS_EXCEPTION(LocalTableError, table.empty());
    QVERIFY(!table.remove());
    QCOMPARE(readAll(path), before);
    // The refused calls must not leave a journal or another companion beside the file either.
    QCOMPARE(table.existingFiles(), QStringList{path});
}

void TestLocalTable::emptyFileIsReplacedByCreate()
{
    // An empty file holds nothing to lose: it is busy for a claim, but a new table may take it.
    QTemporaryDir folder;
    writeFile(QDir(folder.path()).filePath(QStringLiteral("INTERO.DB")), QByteArray());
    LocalTable table(folder.path(), QStringLiteral("INTERO.DB"));
    QVERIFY(table.busy());
    QVERIFY(!table.openExclusive());
    // The same call raises on the foreign files of the test before; here the file has no content,
    // so it goes through.
    table.create({{"INTERO", FieldKind::Float, 0, false}});
    table.append({3.0});
    table.close();
    QVERIFY(table.openExclusive());
    QCOMPARE(table.rowCount(), 1);
}

// Emptying a closed table leaves it closed and free to be claimed, while emptying an open one
// keeps it open. In both cases the rows go and the columns stay, so the same four values can be
// appended again.
void TestLocalTable::emptyClosedTable()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    table.create(lineColumns());
    table.append({1, 1.0, 0, QStringLiteral("riga")});
    table.close();
    table.empty();
    QVERIFY(!table.isOpen());
    QVERIFY(table.openExclusive());
    QCOMPARE(table.rowCount(), 0);
    table.append({1, 1.0, 0, QStringLiteral("riga")});
    table.empty();
    QVERIFY(table.isOpen());
    QCOMPARE(table.rowCount(), 0);
}

void TestLocalTable::removeWithCompanions()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("RIGHE01.DB"));
    table.create(lineColumns());
    table.append({1, 1.0, 0, QStringLiteral("riga")});
    table.close();
    // Files a store may leave beside a table: a journal, a write-ahead log and its index.
    for (const QString& suffix : LocalTable::companionSuffixes())
        writeFile(table.filePath() + suffix, QByteArray());
    // The table itself and one file for each of three suffixes.
    QCOMPARE(table.existingFiles().size(), 4);
    QVERIFY(table.remove());
    QVERIFY(table.existingFiles().isEmpty());
    // Lists the folder itself, so a leftover that existingFiles does not know about would show up
    // too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// A claim held by one object makes remove on another return false, and the holder goes on writing
// as if nothing had happened.
void TestLocalTable::removeRefusedWhileHeld()
{
    QTemporaryDir folder;
    LocalTable holder(folder.path(), QStringLiteral("RIGHE01.DB"));
    holder.create(lineColumns());
    LocalTable other(folder.path(), QStringLiteral("RIGHE01.DB"));
    QVERIFY(!other.remove());
    QVERIFY(other.exists());
    holder.append({1, 1.0, 0, QStringLiteral("ancora qui")});
    holder.close();
    // On Linux a deleted file can still be written by whoever has it open, so the append alone
    // proves little. Finding the row after closing and claiming again shows that the file is still
    // in its folder.
    QVERIFY(holder.openExclusive());
    QCOMPARE(holder.rowCount(), 1);
}

// The folder's text mixes the slashes of the temporary path with backslashes. filePath must give
// the path with slashes alone, and the file must land in the folders made by mkpath, not in one
// whose name contains backslashes.
void TestLocalTable::folderWrittenWithBackslashes()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("STAMPE/TEXT/TESTATT")));
    LocalTable table(work.path() + QStringLiteral("\\STAMPE\\TEXT\\TESTATT"), QStringLiteral("TESTATT.DB"));
    table.create({{"NumeroPagina", FieldKind::SmallInt, 0, false}});
    QCOMPARE(table.filePath(), QDir(work.path()).filePath(QStringLiteral("STAMPE/TEXT/TESTATT/TESTATT.DB")));
    QVERIFY(QFileInfo::exists(table.filePath()));
}

QTEST_MAIN(TestLocalTable)
#include "tst_localtable.moc"
