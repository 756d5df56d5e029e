// The in-memory table: run-time fields, editing, sorting, locate, read-only fields, filters.

#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace lp;

// Exercises MemoryTable on its own, with no database behind it. The tests build their own tables,
// define the fields at run time, open the table and only then add or change records. Changes go
// through append or edit, then setAsString, then post or cancel, and results are read back through
// the field objects, which follow the current record. The data-driven tests cover sort order and
// the display width of each kind's extreme values. Expected texts such as 1,5 and 29/02/2024 rely
// on a decimal comma and day-first dates being in force.
class TestMemoryTable : public QObject {
    Q_OBJECT

    // The parameter store's layout.
    static void defineParameters(MemoryTable& t)
    {
        t.addFieldDef(QStringLiteral("Codice"), FieldKind::AutoInc);
        t.addFieldDef(QStringLiteral("Tipo"), FieldKind::String, 10);
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 64);
        t.addFieldDef(QStringLiteral("Numero"), FieldKind::LargeInt);
        t.addFieldDef(QStringLiteral("Testo"), FieldKind::String, 128);
        t.addFieldDef(QStringLiteral("Data"), FieldKind::Date);
        t.addFieldDef(QStringLiteral("Memo"), FieldKind::Memo);
        t.addFieldDef(QStringLiteral("Livello1"), FieldKind::SmallInt);
        t.addFieldDef(QStringLiteral("Peso"), FieldKind::Float);
    }

    static void add(MemoryTable& t, const QString& nome, const QString& testo, const QString& peso = {})
    {
        // Codice is left out because the table numbers it when the record is added. The posted
        // record stays current, so callers can read its fields straight after the call.
        t.append();
        t.fieldByName(QStringLiteral("Nome"))->setAsString(nome);
        t.fieldByName(QStringLiteral("Testo"))->setAsString(testo);
        t.fieldByName(QStringLiteral("Peso"))->setAsString(peso);
        t.post();
    }

private slots:
    void appendEditDeleteAndAutoIncrement()
    {
        MemoryTable t;
        defineParameters(t);
        t.open();
        QVERIFY(t.isEmpty());
        // Record numbers count from 1, so 0 stands for having no current record.
        QCOMPARE(t.recNo(), 0);
        add(t, "Archivio", "/dati/archivio.fdb", "1,5");
        add(t, "BinDir", "/opt/suite");
        add(t, "TabTempDir", "/tmp");
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(t.fieldByName("Codice")->asInteger(), 3);
        QCOMPARE(t.recNo(), 3);

        t.first();
        QCOMPARE(t.fieldByName("Peso")->asFloat(), 1.5);
        QCOMPARE(t.fieldByName("Peso")->asString(), QStringLiteral("1,5"));
        t.edit();
        t.fieldByName("Testo")->setAsString("altro");
        // Cancelling must drop the pending text and bring back the stored one, not just leave the
        // editing state.
        t.cancel();
        QCOMPARE(t.fieldByName("Testo")->asString(), QStringLiteral("/dati/archivio.fdb"));
        t.edit();
        t.fieldByName("Data")->setAsString("29/02/2024");
        // Empty text in a numeric field means null; it is neither zero nor a conversion error.
        t.fieldByName("Numero")->setAsString("");
        t.post();
        QCOMPARE(t.fieldByName("Data")->asDate(), QDate(2024, 2, 29));
        QVERIFY(t.fieldByName("Numero")->isNull());

        t.edit();
        // Text that cannot be converted is refused at the assignment, not at the post, so the
        // record is still being edited afterwards and needs the cancel below. 2024 is a leap year,
        // which is why 29/02 passed above while 31/02 fails here.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Data")->setAsString("31/02/2024"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Livello1")->setAsString("abc"));
        t.cancel();

        // Moves from Archivio to BinDir. Deleting BinDir makes the record after it, TabTempDir,
        // current; deleting that one, now the last, falls back to the record before it, Archivio.
        t.next();
        t.deleteRecord();
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.fieldByName("Nome")->asString(), QStringLiteral("TabTempDir"));
        t.deleteRecord();
        QCOMPARE(t.fieldByName("Nome")->asString(), QStringLiteral("Archivio"));
        // Codes 2 and 3 have been deleted and only 1 is left, yet the new record must get 4.
        add(t, "Nuovo", "x");
        QCOMPARE(t.fieldByName("Codice")->asInteger(), 4);   // numbers are never reused

        t.close();
        t.open();
        QVERIFY(t.isEmpty());   // closing an in-memory table drops its records
    }

    void textIsCutToItsLengthAndReadOnlyFieldsRefuse()
    {
        MemoryTable t;
        defineParameters(t);
        t.open();
        t.append();
        // Tipo holds 10 characters and gets 14: the excess is dropped without an error, and the
        // shortened text can be read before the post.
        t.fieldByName("Tipo")->setAsString("12345678901234");
        QCOMPARE(t.fieldByName("Tipo")->asString(), QStringLiteral("1234567890"));
        // The flag is checked when a value is set, even in a record that is being appended. The
        // post below still succeeds with Nome left unset.
        t.fieldByName("Nome")->readOnly = true;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Nome")->setAsString("x"));
        t.post();
    }

    void sortAndLocate_data()
    {
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QStringList>("expected");
        // Comparing by character code puts all capitals before the small letters, so Zara comes
        // ahead of ancona.
        QTest::newRow("case counts") << false << QStringList{"Bari", "Zara", "ancona", "bologna"};
        QTest::newRow("case ignored") << true << QStringList{"ancona", "Bari", "bologna", "Zara"};
    }

    void sortAndLocate()
    {
        QFETCH(bool, caseInsensitive);
        QFETCH(QStringList, expected);
        MemoryTable t;
        defineParameters(t);
        t.open();
        // The insertion order matches neither expected order, so a sort that did nothing would
        // fail both rows.
        for (const char* n : {"bologna", "Zara", "ancona", "Bari"})
            add(t, n, QStringLiteral("t-") + n);
        t.sortOnFields(QStringLiteral("Nome"), caseInsensitive);
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order << t.fieldByName("Nome")->asString();
        QCOMPARE(order, expected);

        // Names separated by semicolons pair with the values by position, and all pairs must
        // match: in the next line Testo matches but "bari" does not, so the search fails.
        QVERIFY(t.locate(QStringLiteral("Nome;Testo"), {QStringLiteral("Bari"), QStringLiteral("t-Bari")}));
        QVERIFY(!t.locate(QStringLiteral("Nome;Testo"), {QStringLiteral("bari"), QStringLiteral("t-Bari")}));
        // The first option flag makes the comparison ignore case. The search has to work under
        // either sort order, since both data rows reach this point.
        QVERIFY(t.locate(QStringLiteral("Nome"), {QStringLiteral("BARI")}, {true, false}));
    }

    void filterAndCopy()
    {
        MemoryTable source;
        defineParameters(source);
        source.open();
        add(source, "uno", "1");
        add(source, "due", "2");
        add(source, "tre", "3");
        // The handler gets the dataset placed on the record being judged and returns true to keep
        // it. With the filter on, recordCount counts only the records kept.
        source.onFilterRecord = [](DataSet& d) { return d.fieldByName("Nome")->asString() != QLatin1String("due"); };
        source.setFiltered(true);
        QCOMPARE(source.recordCount(), 2);

        MemoryTable copy;
        defineParameters(copy);
        copy.open();
        // Walking the source skips the filtered record, so the copy receives uno and tre. Each
        // copyRecordFrom adds a complete record, with no append or post around it here.
        for (source.first(); !source.eof(); source.next())
            copy.copyRecordFrom(source);
        QCOMPARE(copy.recordCount(), 2);
        copy.last();
        QCOMPARE(copy.fieldByName("Nome")->asString(), QStringLiteral("tre"));
    }

    // A column's display width holds the text of every value of its kind: the widest values of
    // each kind, and floats of every magnitude and sign with many and few digits.
    void everyValueFitsItsKindsWidth_data()
    {
        // The kind travels as an int and is cast back to FieldKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, FieldKind kind, const QVariant& value, const char* text) {
            QTest::newRow(name) << int(kind) << value << QString::fromUtf8(text);
        };
        row("smallest small integer", FieldKind::SmallInt, -32768, "-32768");
        row("smallest integer", FieldKind::Integer, qint64(-2147483648LL), "-2147483648");
        row("smallest large integer", FieldKind::LargeInt, std::numeric_limits<qint64>::min(), "-9223372036854775808");
        row("largest large integer", FieldKind::LargeInt, std::numeric_limits<qint64>::max(), "9223372036854775807");
        // Floats are written with at most 15 significant digits, so 1.7976931348623157 ends in
        // 6232. With sign, comma and a three-digit exponent this takes 22 characters, the longest
        // float text in these rows.
        row("largest float", FieldKind::Float, -std::numeric_limits<double>::max(), "-1,79769313486232E+308");
        row("float with a long negative exponent", FieldKind::Float, -1.2345678901234567e-300, "-1,23456789012346E-300");
        row("smallest float", FieldKind::Float, -std::numeric_limits<double>::denorm_min(), "-4,94065645841247E-324");
        // No exponent is used at this size, so the zeros after the comma add to the length: 21
        // characters in all.
        row("float below one with fifteen digits", FieldKind::Float, -0.000123456789012345, "-0,000123456789012345");
        row("float of twenty digits", FieldKind::Float, -12345678901234567890.0, "-1,23456789012346E+19");
        // Fifteen digits leave no room for the fraction, so ,6 rounds the last digit up from 5 to
        // 6. The twenty-digit value above switches to an exponent instead.
        row("float of fifteen digits", FieldKind::Float, -123456789012345.6, "-123456789012346");
        row("last date-time", FieldKind::DateTime, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), "31/12/9999 23:59:59");
        row("first date", FieldKind::Date, QDate(1, 1, 1), "01/01/0001");
    }
    void everyValueFitsItsKindsWidth()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        MemoryTable t;
        t.addFieldDef(QStringLiteral("V"), FieldKind(kind));
        t.open();
        const Field* f = t.field(0);
        // The value is first brought to the field's kind and then formatted. The field alone does
        // both, so the table needs no record.
        QCOMPARE(f->textOf(f->convert(value)), text);
        QVERIFY2(text.size() <= f->displayWidth(), qPrintable(QString::number(f->displayWidth())));
    }
    void everyFloatFitsItsWidth()
    {
        MemoryTable t;
        t.addFieldDef(QStringLiteral("V"), FieldKind::Float);
        t.open();
        const Field* f = t.field(0);
        // A fixed start value makes every run test the same numbers. It must not be zero, because
        // the shifts and exclusive-ors below would then yield zero for ever.
        std::uint64_t seed = 88172645463325252ull;
        for (int i = 0; i < 200000; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            double v;
            std::memcpy(&v, &seed, sizeof v);   // every bit pattern: every magnitude, sign, digits
            // Bit patterns with all exponent bits set are infinities or NaN, not numbers to be
            // shown.
            if (!std::isfinite(v))
                continue;
            // The second value is the first rounded to four decimals, which gives short texts as
            // well as full-length ones; anything smaller than 0.00005 in size becomes zero.
            for (const double x : {v, std::round(v * 1e4) / 1e4}) {
                const QString text = f->textOf(x);
                if (text.size() > f->displayWidth())
                    QFAIL(qPrintable(QStringLiteral("%1 is %2 characters").arg(text).arg(text.size())));
            }
        }
    }
};

QTEST_MAIN(TestMemoryTable)
#include "tst_memorytable.moc"
