// The in-memory table: run-time fields, editing, sorting, locate, read-only fields, filters.

#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"

#include <QtTest>

using namespace lp;

// Exercises a table whose records live only in memory, with each test building its own instance so
// that none depends on another. A test defines the fields, opens the table, then changes records
// through append or edit, the field setters and post, with cancel dropping a change. Results are
// read back from the current record, so many checks also pin down where the cursor stands after an
// operation.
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
        // After post() the cursor is on the new record, which callers rely on when they read
        // fields straight after add(). A peso left out reaches its field as an empty text.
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
        // Record numbers start at 1, so 0 means there is no current record.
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
        // The setter wrote to the pending edit, so cancelling brings back the posted text.
        t.cancel();
        QCOMPARE(t.fieldByName("Testo")->asString(), QStringLiteral("/dati/archivio.fdb"));
        t.edit();
        t.fieldByName("Data")->setAsString("29/02/2024");
        // An empty text makes a number field null, not zero.
        t.fieldByName("Numero")->setAsString("");
        t.post();
        QCOMPARE(t.fieldByName("Data")->asDate(), QDate(2024, 2, 29));
        QVERIFY(t.fieldByName("Numero")->isNull());

        t.edit();
        // Bad text is refused by the setter itself, not later by post(): February 2024 has 29
        // days, and abc is no number.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Data")->setAsString("31/02/2024"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Livello1")->setAsString("abc"));
        t.cancel();

        t.next();
        // The cursor was on BinDir; deleting it moves to the record that followed. Deleting
        // TabTempDir, by then the last one, falls back to the record before it.
        t.deleteRecord();
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.fieldByName("Nome")->asString(), QStringLiteral("TabTempDir"));
        t.deleteRecord();
        QCOMPARE(t.fieldByName("Nome")->asString(), QStringLiteral("Archivio"));
        add(t, "Nuovo", "x");
        QCOMPARE(t.fieldByName("Codice")->asInteger(), 4);   // numbers are never reused

        t.close();
        // The field definitions outlive close(), so defineParameters() is not called again.
        t.open();
        QVERIFY(t.isEmpty());   // closing an in-memory table drops its records
    }

    void textIsCutToItsLengthAndReadOnlyFieldsRefuse()
    {
        MemoryTable t;
        defineParameters(t);
        t.open();
        t.append();
        // The setter keeps the first 10 of these 14 characters and raises no error.
        t.fieldByName("Tipo")->setAsString("12345678901234");
        QCOMPARE(t.fieldByName("Tipo")->asString(), QStringLiteral("1234567890"));
        t.fieldByName("Nome")->readOnly = true;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.fieldByName("Nome")->setAsString("x"));
        t.post();
    }

    void sortAndLocate_data()
    {
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QStringList>("expected");
        // By character code, capitals come before small letters, hence Zara before ancona.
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
        for (const char* n : {"bologna", "Zara", "ancona", "Bari"})
            add(t, n, QStringLiteral("t-") + n);
        t.sortOnFields(QStringLiteral("Nome"), caseInsensitive);
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order << t.fieldByName("Nome")->asString();
        QCOMPARE(order, expected);

        // Names separated by semicolons pair with the values in order, and all must match. Case
        // counts unless the first option is true, so bari fails and BARI succeeds.
        QVERIFY(t.locate(QStringLiteral("Nome;Testo"), {QStringLiteral("Bari"), QStringLiteral("t-Bari")}));
        QVERIFY(!t.locate(QStringLiteral("Nome;Testo"), {QStringLiteral("bari"), QStringLiteral("t-Bari")}));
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
        // Returning true keeps a record, so the count and the copying loop see just uno and tre.
        source.onFilterRecord = [](DataSet& d) { return d.fieldByName("Nome")->asString() != QLatin1String("due"); };
        source.setFiltered(true);
        QCOMPARE(source.recordCount(), 2);

        MemoryTable copy;
        defineParameters(copy);
        copy.open();
        for (source.first(); !source.eof(); source.next())
            copy.copyRecordFrom(source);
        QCOMPARE(copy.recordCount(), 2);
        copy.last();
        QCOMPARE(copy.fieldByName("Nome")->asString(), QStringLiteral("tre"));
    }
};

QTEST_MAIN(TestMemoryTable)
#include "tst_memorytable.moc"
