// The rows of a work table held in memory: every value given back exactly as the table itself
// gives it back (its kind, its value, a float to the bit), texts long and short, in one byte or
// two a character, rows written by another program, and the order of any two values of a column
// as the order of the values themselves.

#include "platform/LocalTable.h"
#include "platform/LocalTableRows.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>

using lp::FieldKind;
using lp::LocalColumn;
using lp::LocalTable;
using lp::LocalTableRows;
using lp::RowOrder;

// Writes awkward values of every column kind into a LocalTable and checks that the rows
// compactRows() gives hold the same as the table's own rows(). The table is the reference, not the
// values put in, so whatever it does to a value when storing it is accepted as long as both ways
// of reading agree. Three tests end in compareAll(); the order test sets compare() against
// QVariant's own ordering, and the last one uses fixed rows. valuesOf() and everyKind feed the
// tests, and each run works in a temporary folder of its own.
Q_DECLARE_METATYPE(lp::FieldKind)

namespace {

// Two values given back alike: both empty, or of one kind and equal, floats to the bit.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Emptiness is settled first, whatever type an empty value carries; everything below can count
    // on two non-null variants.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() != b.metaType())
        return false;
    // With == 0.0 would match -0.0, and a NaN would not even match itself; comparing the bytes
    // gets both right.
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    // QString's == holds a null string equal to an empty one, and in Qt 6 a variant around a null
    // string is not itself null, so the difference has to be asked for here. Byte arrays below
    // need the same.
    if (a.metaType().id() == QMetaType::QString && a.toString().isNull() != b.toString().isNull())
        return false;
    if (a.metaType().id() == QMetaType::QByteArray && a.toByteArray().isNull() != b.toByteArray().isNull())
        return false;
    if (a.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime() && a.toDateTime().isValid() == b.toDateTime().isValid();
    return a == b;
}

QString describe(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("(null)");
    const QString text = v.toString();
    // Both texts go into a single arg() call, so a "%1" inside a value is not replaced in its
    // turn. The cut at 40 characters keeps the longest values out of the failure message.
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), text.size() > 40 ? text.left(40) + "..." : text);
}

// Less gives -1 and Greater 1; equal and unordered both give 0, so a NaN against any number counts
// as a tie.
int orderOf(const QVariant& a, const QVariant& b)
{
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}

const double inf = std::numeric_limits<double>::infinity();

// Values of every kind, the awkward ones among them.
QVariantList valuesOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        // Lengths of 32766, 32767 and 32768 characters lie around a power of two, in characters
        // that fit one byte and in '€', which does not. The 40000 x's show their only wide
        // character at the very end, "ÿĀ" sits on the border itself (U+00FF, U+0100), and the
        // explicit length 3 keeps the zero inside "a\0b".
        return {QString(), QString(""), QStringLiteral("a"), QStringLiteral("caffè ´"), QStringLiteral("€ 10"),
                QString(0x7FFF, u'y'), QString(0x8000, u'z'), QString(0x7FFE, u'€'), QString(0x7FFF, u'€'),
                QString(40000, u'x') + QStringLiteral("€"), QString::fromUtf16(u"a\0b", 3), QStringLiteral("ÿĀ"),
                QVariant(), QVariant(1.5), QVariant(QDate(2024, 3, 5)), QStringLiteral("Zeta"), QStringLiteral("zeta")};
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        // Both int limits, a number beyond 32 bits, and 7.9 with -7.9, where cutting and rounding
        // give different results on each side of zero.
        return {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), qlonglong(1) << 40,
                QStringLiteral("42"), QVariant(), 7.9, -7.9};
    case FieldKind::LargeInt:
        return {std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(), qlonglong(-5), QVariant(), 0};
    case FieldKind::Boolean: return {true, false, 2, QVariant(), 0};
    case FieldKind::Float:
    case FieldKind::BCD:
        return {0.0, -0.0, 1e308, -1e-308, inf, -inf, std::nan(""), 0.1, QStringLiteral("1,5"), QVariant(), -3.99, 1234.5};
    case FieldKind::Date:
        return {QDate(1, 1, 1), QDate(9999, 12, 31), QDate(2024, 2, 29), QStringLiteral("05/03/2024"),
                QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5)), QVariant(), QDate(2006, 1, 1)};
    case FieldKind::Time:
        return {QTime(0, 0), QTime(23, 59, 59, 999), QTime(10, 20, 30, 123), QStringLiteral("10:20:30"), QVariant()};
    case FieldKind::DateTime:
        return {QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5, 678)), QStringLiteral("05/03/2024 10:20:30"),
                QDate(2024, 3, 5), QVariant(), QDateTime(QDate(1, 1, 1), QTime(0, 0))};
    case FieldKind::Blob:
        // The length 2 is needed because the first byte is zero: read as a C string the array
        // would be empty. QByteArray() and QVariant() are both there, as a null array and a
        // missing value are different things.
        return {QByteArray("\x00\xff", 2), QByteArray(70000, '\x80'), QByteArray(), QVariant(), QByteArray("abc")};
    // The tests take values modulo the size of this list, so a kind added to everyKind without a
    // case here would divide by zero.
    default: return {};
    }
}

// The position here is the column number in the tests that use all kinds: C0 is String, C11 is
// Blob, and failure messages name columns by it.
const FieldKind everyKind[] = {FieldKind::String, FieldKind::Memo, FieldKind::Integer, FieldKind::SmallInt,
                               FieldKind::LargeInt, FieldKind::Boolean, FieldKind::Float, FieldKind::BCD,
                               FieldKind::Date, FieldKind::Time, FieldKind::DateTime, FieldKind::Blob};

// The rows must have been built in insertion order, since the table is read that way here and row
// r is matched with row r. A failed check returns from this function only: the test is marked
// failed, but its caller goes on with the next line.
void compareAll(const LocalTable& table, const LocalTableRows& rows)
{
    const QList<QVariantList> expected = table.rows(RowOrder::Insertion);
    // The counts are compared before the loops because these run on the counts of the rows in
    // memory and index the expected list with them.
    QCOMPARE(rows.rowCount(), int(expected.size()));
    QCOMPARE(rows.columns().size(), table.columns().size());
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < int(rows.columns().size()); ++c) {
            const QVariant want = expected[r][c];
            // isNull() is asked apart from value(), as the two could disagree about the same cell.
            QVERIFY2(rows.isNull(r, c) == want.isNull(), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
            const QVariant got = rows.value(r, c);
            QVERIFY2(sameValue(got, want), qPrintable(QStringLiteral("row %1 column %2: %3 for %4")
                                                          .arg(r).arg(c).arg(describe(got), describe(want))));
        }
}

} // namespace

class TestLocalTableRows : public QObject {
    Q_OBJECT
private slots:
    void sameValuesAsTheTable_data();
    void sameValuesAsTheTable();
    void manyRowsOfEveryKind();
    void rowsWrittenByAnotherProgram();
    void orderOfTwoValues();
    void primaryIndexOrder();
};

void TestLocalTableRows::sameValuesAsTheTable_data()
{
    // The names "kind" and "size" must stay the same as in the QFETCH lines of the test, which
    // look the columns up by name. QtTest runs the test once for each row added here.
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("text") << FieldKind::String << 0;
    // The one row with a size: five characters, against values such as "caffè ´" with seven and
    // others with tens of thousands.
    QTest::newRow("text cut at its size") << FieldKind::String << 5;
    QTest::newRow("memo") << FieldKind::Memo << 0;
    QTest::newRow("integer") << FieldKind::Integer << 0;
    QTest::newRow("small integer") << FieldKind::SmallInt << 0;
    QTest::newRow("large integer") << FieldKind::LargeInt << 0;
    QTest::newRow("boolean") << FieldKind::Boolean << 0;
    QTest::newRow("float") << FieldKind::Float << 0;
    QTest::newRow("decimal") << FieldKind::BCD << 0;
    QTest::newRow("date") << FieldKind::Date << 0;
    QTest::newRow("time") << FieldKind::Time << 0;
    QTest::newRow("date and time") << FieldKind::DateTime << 0;
    QTest::newRow("bytes") << FieldKind::Blob << 0;
}

void TestLocalTableRows::sameValuesAsTheTable()
{
    QFETCH(FieldKind, kind);
    QFETCH(int, size);
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("SUMPROG.DB"));
    table.create({{QStringLiteral("Valore"), kind, size, false}});
    for (const QVariant& v : valuesOf(kind))
        table.append({v});
    // Closed and opened again before comparing, so that both readings start from a table that has
    // been through its file.
    table.close();
    QVERIFY(table.openExclusive());
    compareAll(table, table.compactRows(RowOrder::Insertion));
}

// Every kind side by side over rows enough for many blocks, the values shifted from column to
// column so that each row mixes them.
void TestLocalTableRows::manyRowsOfEveryKind()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("INTERO.DB"));
    std::vector<LocalColumn> columns;
    for (FieldKind kind : everyKind)
        columns.push_back({QStringLiteral("C%1").arg(columns.size()), kind, 0, false});
    table.create(columns);
    for (int r = 0; r < 3000; ++r) {
        QVariantList row;
        for (size_t c = 0; c < columns.size(); ++c) {
            const QVariantList values = valuesOf(columns[c].kind);
            // The very long values on a few rows only.
            QVariant v = values[(r + int(c)) % values.size()];
            // Row 5 would put 32767 characters in the first column and gets "riga 5" instead; row
            // 194, a multiple of 97, keeps its 32766 euro signs. Without this the 3000 rows would
            // carry long values in a large share of them.
            if ((v.typeId() == QMetaType::QString && v.toString().size() > 100) || (v.typeId() == QMetaType::QByteArray && v.toByteArray().size() > 100))
                v = r % 97 == 0 ? v : QVariant(QStringLiteral("riga %1").arg(r));
            // The blob list holds no strings, so only the short replacement text gets here, and it
            // goes in as bytes like the column's other values.
            if (columns[c].kind == FieldKind::Blob && v.typeId() == QMetaType::QString)
                v = v.toString().toUtf8();
            row << v;
        }
        table.append(row);
    }
    table.close();
    QVERIFY(table.openExclusive());
    compareAll(table, table.compactRows(RowOrder::Insertion));
}

// A file another program changed: texts in number columns, numbers in text columns, dates and
// times that are no dates or times. The rows in memory read them as the table does.
void TestLocalTableRows::rowsWrittenByAnotherProgram()
{
    QTemporaryDir folder;
    {
        // The inner block destroys the table before SQLite opens the same file directly.
        LocalTable table(folder.path(), QStringLiteral("GRAFTMP.DB"));
        table.create({{"D", FieldKind::Date, 0, false}, {"T", FieldKind::Time, 0, false}, {"I", FieldKind::Integer, 0, false},
                      {"S", FieldKind::String, 0, false}, {"F", FieldKind::Float, 0, false}, {"M", FieldKind::DateTime, 0, false}});
        // Six rows, while the updates below address numbers 1 to 5: one row stays as the table
        // wrote it, next to the changed ones.
        for (int i = 0; i < 6; ++i)
            table.append({QDate(2006, 1, 1 + i), QTime(1, 2, 3), i, QStringLiteral("x"), 1.5, QDateTime(QDate(2006, 1, 1), QTime(1, 2))});
        table.close();
    }
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(folder.filePath("GRAFTMP.DB")).constData(), &db), SQLITE_OK);
    // SQLite ties a type to the value rather than to the column, so 'abc' can sit in a number
    // column. The dates fail in different ways: no date at all, month 13, a year of five digits, a
    // plain number, and year 0, which QDate does not have. 99999999999 is beyond 32 bits, and
    // X'41' is a blob in a text column.
    const char* changes[] = {
        "UPDATE dati SET D = 'nonsense', T = '25:00:00.000', I = 'abc', S = 12, F = 'uno', M = 'ieri' WHERE __riga = 1",
        "UPDATE dati SET D = '2006-13-45', T = '', I = 3.7, S = X'41', F = 7 WHERE __riga = 2",
        "UPDATE dati SET D = '12345-01-01', T = '10:20', I = 99999999999 WHERE __riga = 3",
        "UPDATE dati SET D = 20060101, S = 'caff' || char(232) WHERE __riga = 4",
        "UPDATE dati SET D = '0000-01-01' WHERE __riga = 5",
    };
    for (const char* sql : changes)
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Must come before openExclusive(), which could otherwise meet this connection still holding
    // the file.
    sqlite3_close(db);
    LocalTable table(folder.path(), QStringLiteral("GRAFTMP.DB"));
    QVERIFY(table.openExclusive());
    const LocalTableRows rows = table.compactRows(RowOrder::Insertion);
    compareAll(table, rows);
    // Row 0 is the one with __riga = 1, whose date became 'nonsense'. Such a date must not pass
    // for an empty field: the value is not null, yet gives no valid date.
    QVERIFY(!rows.value(0, 0).toDate().isValid());
    QVERIFY(!rows.value(0, 0).isNull());
}

// Any two values of a column, neither empty, in the order the values themselves have.
void TestLocalTableRows::orderOfTwoValues()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("SUMPROG.DB"));
    std::vector<LocalColumn> columns;
    for (FieldKind kind : everyKind)
        columns.push_back({QStringLiteral("C%1").arg(columns.size()), kind, 0, false});
    table.create(columns);
    // The text list is the longest with 17 values, hence 17 rows. Shorter lists start over, so the
    // Boolean column repeats its 5 values from row 5 on, which also gives pairs of equal values.
    int longest = 0;
    for (FieldKind kind : everyKind)
        longest = std::max(longest, int(valuesOf(kind).size()));
    for (int r = 0; r < longest; ++r) {
        QVariantList row;
        for (const LocalColumn& c : columns) {
            const QVariantList values = valuesOf(c.kind);
            row << values[r % values.size()];
        }
        table.append(row);
    }
    table.close();
    QVERIFY(table.openExclusive());
    // The order is judged on the values as the table gives them back, not as they were put in: the
    // 1.5 in a text column counts as whatever the table made of it.
    const QList<QVariantList> expected = table.rows(RowOrder::Insertion);
    const LocalTableRows rows = table.compactRows(RowOrder::Insertion);
    for (int c = 0; c < int(columns.size()); ++c)
        for (int a = 0; a < rows.rowCount(); ++a)
            for (int b = 0; b < rows.rowCount(); ++b) {
                if (rows.isNull(a, c) || rows.isNull(b, c))
                    continue;
                // Each pair is met both ways round and each row against itself, so swapping a and
                // b must flip the sign. compare() has to return exactly -1, 0 or 1, not just a
                // number of the right sign.
                QVERIFY2(rows.compare(a, b, c) == orderOf(expected[a][c], expected[b][c]),
                         qPrintable(QStringLiteral("column %1: %2 against %3").arg(c)
                                        .arg(describe(expected[a][c]), describe(expected[b][c]))));
            }
}

void TestLocalTableRows::primaryIndexOrder()
{
    QTemporaryDir folder;
    LocalTable table(folder.path(), QStringLiteral("RIGHET.DB"));
    table.create({{"Pagina", FieldKind::SmallInt, 0, true}, {"Testo", FieldKind::String, 20, false}}, {QStringLiteral("Pagina")});
    table.append({3, QStringLiteral("terza")});
    table.append({1, QStringLiteral("prima")});
    table.append({2, QVariant()});
    // With no argument the rows follow the index on Pagina: put in as 3, 1, 2, they come out as 1,
    // 2, 3. So "prima" is first, the row without text second, and page 3 last.
    const LocalTableRows natural = table.compactRows();
    QCOMPARE(natural.value(0, 1), QVariant(QStringLiteral("prima")));
    QVERIFY(natural.isNull(1, 1));
    QCOMPARE(natural.value(2, 0), QVariant(3));
    const LocalTableRows inserted = table.compactRows(RowOrder::Insertion);
    QCOMPARE(inserted.value(0, 1), QVariant(QStringLiteral("terza")));
    // The table has three rows and two columns, so row 5 and column 7 do not exist; reading them
    // must answer empty rather than fail.
    QVERIFY(inserted.isNull(5, 0));
    QVERIFY(inserted.value(0, 7).isNull());
}

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestLocalTableRows)
#include "tst_localtablerows.moc"
