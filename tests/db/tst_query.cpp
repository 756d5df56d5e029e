// Query and table datasets: buffered scrolling, navigation, locate, bookmarks, filters, display
// updates, index definitions.

#include "platform/Conversions.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/Table.h"
#include "tests/support/TempDatabase.h"
#include "tools/SchemaArchivi.h"

#include <QSignalSpy>
#include <QtTest>

#include <vector>

using namespace lp;

// Runs Query and Table against a real Firebird database created for the occasion. initTestCase
// builds the schema and fills LOTTIPEL with lots whose columns all follow from the ID, so the
// tests can work out what any record must hold. The tests share one connection and one
// transaction, which stays active through commitRetaining. Those that need other data create
// tables of their own and leave them there, so table names must not clash. LOTTIPEL itself must
// stay unchanged after the filling, because later tests count on its exact contents.
class TestQuery : public QObject {
    Q_OBJECT

    lptest::TempDatabase m_file{QStringLiteral("lots.fdb")};
    Database m_db;
    // Members are destroyed in reverse order, so the transaction goes before the database it works
    // on, and the database before its temporary file.
    Transaction m_tr;
    // Expected counts are derived from this number, but some tests also name fixed records, up to
    // lot 4321, and one expects that going to record 1000 leaves part of the list unread. A much
    // smaller value would break them.
    static constexpr int kLots = 5000;

private slots:
    void initTestCase()
    {
        // Name and parameters must be in place before createDatabase, which uses them; the page
        // size is a property given to a database at its creation.
        m_db.databaseName = m_file.databaseName();
        m_db.params = {QStringLiteral("USER \"SYSDBA\""),
                       QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                       QStringLiteral("PAGE_SIZE 4096")};
        m_db.createDatabase();
        schema::create(m_db, schema::companyDatabase());
        m_tr.setDatabase(&m_db);
        // Queries and tables in the tests set only their database; the default transaction is what
        // they then run in.
        m_db.setDefaultTransaction(&m_tr);
        m_tr.start();
        SqlStatement fill(&m_db, &m_tr);
        // The loop runs inside the server, so 5000 records cost a single statement. Lot 12, for
        // example, gets number L12, CAMION 5 (12 mod 7) and status CHIUSO, while odd IDs get IN
        // ARRIVO.
        fill.sql << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                 << "  WHILE (I <= " + QString::number(kLots) + ") DO BEGIN"
                 << "    INSERT INTO LOTTIPEL (ID, NUMEROLOTTO, CAMION, NOTE, STATUS)"
                 << "    VALUES (:I, 'L' || :I, MOD(:I, 7), 'nota ' || :I, IIF(MOD(:I, 2) = 0, 'CHIUSO', 'IN ARRIVO'));"
                 << "    I = I + 1;"
                 << "  END"
                 << "END";
        // Catching the exception here puts the database's message in the test report. A failure in
        // initTestCase makes Qt Test skip the remaining tests, which could not work without the
        // data.
        try {
            fill.execQuery();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
        // Commits the lots but keeps the transaction active, so the tests go on using it without
        // another start.
        m_tr.commitRetaining();
    }

    void openReadsOnlyWhatItShows()
    {
        Query q;
        q.database = &m_db;
        q.sql << "SELECT * FROM LOTTIPEL ORDER BY ID";
        q.open();
        // Opening may read the first record, to have a current one, but no more.
        QVERIFY(q.fetchedRecordCount() <= 1);
        QVERIFY(!q.allFetched());
        QCOMPARE(q.recNo(), 1);
        QVERIFY(q.bof());
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldByName("ID")->asInteger(), 1);

        // The result is the number of records actually added: 99 more on top of the first make
        // 100.
        QCOMPARE(q.fetchMore(99), 99);
        QCOMPARE(q.fetchedRecordCount(), 100);
        // Rows are counted from 0 here and records from 1 in recNo, so row 49 is lot 50.
        QCOMPARE(q.displayTextAt(49, q.fieldByName("NUMEROLOTTO")->index()), QStringLiteral("L50"));
        QCOMPARE(q.recNo(), 1);   // reading ahead does not move

        // Going to a record number reads forward as far as needed, without reading the whole list.
        q.setRecNo(1000);
        QCOMPARE(q.fieldByName("ID")->asInteger(), 1000);
        QVERIFY(q.fetchedRecordCount() < kLots);
        // From record 1000, 999 steps back land exactly on the first record. bof becomes true only
        // when a move tries to go past the start, as the prior below does, or right after opening.
        QCOMPARE(q.moveBy(-999), -999);
        QVERIFY(!q.bof());
        q.prior();
        QVERIFY(q.bof());
        QCOMPARE(q.recNo(), 1);

        // Unlike stepping onto the last record, last sets eof at once while keeping that record
        // current. It also reads everything, so recordCount is the full total.
        q.last();
        QVERIFY(q.eof());
        QCOMPARE(q.fieldByName("ID")->asInteger(), kLots);
        QCOMPARE(q.recordCount(), kLots);
        // A further next at the end changes nothing: eof stays true and the last record stays
        // current.
        q.next();
        QVERIFY(q.eof());
        QCOMPARE(q.recNo(), kLots);
    }

    void walkingTheWholeListVisitsEveryRecordOnce()
    {
        Query q;
        q.database = &m_db;
        q.sql << "SELECT ID FROM LOTTIPEL ORDER BY ID DESCENDING";
        q.open();
        int count = 0, expected = kLots;
        // The IDs run down from 5000 to 1, so a skipped or repeated record breaks the comparison
        // at once. The count after the loop catches a walk that ends too early.
        for (; !q.eof(); q.next()) {
            QCOMPARE(q.field(0)->asInteger(), expected--);
            ++count;
        }
        QCOMPARE(count, kLots);
    }

    void locateAndBookmarks()
    {
        Query q;
        q.database = &m_db;
        q.sql << "SELECT ID, NUMEROLOTTO, STATUS FROM LOTTIPEL ORDER BY ID";
        q.open();
        // Only the start of the list has been read at this point, so locate must go on reading
        // until it meets lot 4321.
        QVERIFY(q.locate(QStringLiteral("NUMEROLOTTO"), {QStringLiteral("L4321")}));
        QCOMPARE(q.fieldByName("ID")->asInteger(), 4321);
        const DataSet::Bookmark mark = q.bookmark();
        // The current record is 4321, so finding 12 means the search begins again from the first
        // record. Field name and value both differ in case from the stored ones. ID 12 is also the
        // first lot whose number begins with L12, well before L120.
        QVERIFY(q.locate(QStringLiteral("numerolotto"), {QStringLiteral("l12")}, {true, true}));
        QCOMPARE(q.fieldByName("ID")->asInteger(), 12);
        // Lot 77 is odd and so IN ARRIVO. Lot 78 exists but is CHIUSO, so the second search fails
        // on STATUS alone.
        QVERIFY(q.locate(QStringLiteral("ID;STATUS"), {77, QStringLiteral("IN ARRIVO")}));
        QVERIFY(!q.locate(QStringLiteral("ID;STATUS"), {78, QStringLiteral("IN ARRIVO")}));
        QCOMPARE(q.fieldByName("ID")->asInteger(), 77);   // a failed locate stays put
        // A value that cannot be turned into the field's type simply matches nothing; no exception
        // is raised.
        QVERIFY(!q.locate(QStringLiteral("ID"), {QStringLiteral("abc")}));
        // The bookmark was taken several searches ago and must still lead back to lot 4321.
        QVERIFY(q.bookmarkValid(mark));
        q.gotoBookmark(mark);
        QCOMPARE(q.fieldByName("ID")->asInteger(), 4321);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.fieldByName(QStringLiteral("NESSUNO")));
    }

    void filterHidesRecords()
    {
        Query q;
        q.database = &m_db;
        q.sql << "SELECT ID, CAMION FROM LOTTIPEL ORDER BY ID";
        q.onFilterRecord = [](DataSet& d) { return d.fieldByName(QStringLiteral("CAMION"))->asInteger() == 3; };
        // With the filter set before opening, the first current record is already the first one
        // that passes: ID 3, then 10, since CAMION is the ID modulo 7.
        q.setFiltered(true);
        q.open();
        QCOMPARE(q.fieldByName("ID")->asInteger(), 3);
        q.next();
        QCOMPARE(q.fieldByName("ID")->asInteger(), 10);
        // The matching IDs are 3, 10, 17 and so on up to 4994, which makes 714; 5004 / 7 in
        // integers gives the same.
        QCOMPARE(q.recordCount(), (kLots + 4) / 7);
        // Removing the filter goes back to the first record of the full list, here ID 1, which the
        // filter had hidden.
        q.setFiltered(false);
        QCOMPARE(q.recNo(), 1);
        QCOMPARE(q.recordCount(), kLots);
    }

    void eventsAndDisplayUpdates()
    {
        QStringList calls;   // outlives the query, whose closing still reports to it
        Query q;
        q.database = &m_db;
        q.sql << "SELECT ID FROM LOTTIPEL ORDER BY ID";
        q.beforeOpen = [&](DataSet&) { calls << "beforeOpen"; };
        // Chaining: the new handler keeps and calls the previous one.
        DataSet::Event previous = q.beforeOpen;
        // The earlier handler is copied out before the assignment replaces it. Calling
        // q.beforeOpen from inside the new handler would call the handler itself without end.
        q.beforeOpen = [&, previous](DataSet& d) { calls << "chained"; previous(d); };
        // afterOpen runs when the first record can already be read, and beforeClose while the
        // fields still exist; the texts they record prove both.
        q.afterOpen = [&](DataSet& d) { calls << QStringLiteral("afterOpen %1").arg(d.field(0)->asInteger()); };
        q.beforeClose = [&](DataSet& d) { calls << QStringLiteral("beforeClose %1").arg(d.fieldCount()); };
        q.open();
        q.close();
        QCOMPARE(calls, QStringList({"chained", "beforeOpen", "afterOpen 1", "beforeClose 1"}));

        q.open();
        // The spies are attached after opening, so signals from the opening itself are not
        // counted.
        QSignalSpy moved(&q, &DataSet::currentChanged);
        QSignalSpy layout(&q, &DataSet::layoutChanged);
        // While controls are disabled the moves take place but send no signal. Enabling them again
        // sends one currentChanged and one layoutChanged for all 50 moves, and the record is then
        // 1 + 50 = 51.
        q.disableControls();
        for (int i = 0; i < 50; ++i)
            q.next();
        QCOMPARE(moved.count(), 0);
        q.enableControls();
        QCOMPARE(moved.count(), 1);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(q.recNo(), 51);
    }

    void readOnlyQueryRefusesEdits()
    {
        Query q;
        q.database = &m_db;
        q.sql << "SELECT ID FROM LOTTIPEL";
        q.open();
        // Neither edit nor a direct assignment to a field may get through, and after both refusals
        // the dataset must still be in the browsing state.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.field(0)->setValue(3));
        QCOMPARE(q.state(), DataSetState::Browse);

        // Without a database the opening must fail with DatabaseError and leave the query closed,
        // not half open.
        Query none;
        none.sql << "SELECT 1 FROM RDB$DATABASE";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, none.open());
        QVERIFY(!none.active());
    }

    void tableOrdersOnIndexFieldsAndKnowsItsIndexes()
    {
        Table t;
        t.database = &m_db;
        t.tableName = QStringLiteral("LOTTIPEL");
        // Records are ordered by CAMION first and then by ID. The lowest CAMION is 0, held by
        // multiples of 7, so the first record is lot 7.
        t.indexFieldNames = QStringLiteral("CAMION;ID");
        t.open();
        // The number of columns comes from the schema, so a column added to LOTTIPEL changes it.
        QCOMPARE(t.fieldCount(), 24);
        QCOMPARE(t.fieldByName("CAMION")->asInteger(), 0);
        QCOMPARE(t.fieldByName("ID")->asInteger(), 7);
        const auto& defs = t.indexDefs();
        QStringList names;
        // An index is reduced to its fields, with a star for the primary key, and the list is
        // sorted so the order in which the database reports indexes does not matter. ID appears
        // twice: the starred primary key and one more index.
        for (const IndexDef& d : defs)
            names << d.fields.join(QLatin1Char(';')) + (d.primary ? "*" : "");
        names.sort();
        // Each ordering column has an ascending and a descending index; UPPER() indexes have no fields.
        QCOMPARE(names, QStringList({"DATAARRIVO", "DATAARRIVO", "ID", "ID*", "NUMEROLOTTO", "NUMEROLOTTO"}));
    }

    // A table opened for its fields alone has the fields of a full opening, of the same kinds and
    // sizes, and no record: its statement is never run (a view whose rows raise when read opens
    // this way, and fails to open fully). Opened again in full it holds its records.
    void tableOpenedForItsFieldsAlone()
    {
        {
            SqlStatement ddl(&m_db, &m_tr);
            ddl.sql << "CREATE EXCEPTION NON_LEGGERE 'righe non leggibili'";
            ddl.execQuery();
            // The exception is raised before SUSPEND, so no row can ever be read. The output
            // columns are still known from the declaration, which is all a view over the procedure
            // needs for its field list.
            ddl.sql = QStringList{"CREATE PROCEDURE RIGHE_ILLEGGIBILI RETURNS (X INTEGER, T VARCHAR(12)) AS BEGIN",
                                  "  EXCEPTION NON_LEGGERE; SUSPEND; END"};
            ddl.execQuery();
            ddl.sql = QStringList{"CREATE VIEW ILLEGGIBILE AS SELECT X, T FROM RIGHE_ILLEGGIBILI"};
            ddl.execQuery();
            // Firebird completes schema changes at commit, so the new view is committed before a
            // table is opened on it.
            m_tr.commitRetaining();
        }
        Table intera;
        intera.database = &m_db;
        intera.tableName = QStringLiteral("LOTTIPEL");
        intera.open();
        Table campi;
        campi.database = &m_db;
        campi.tableName = QStringLiteral("LOTTIPEL");
        // The choice is read when the table opens, so it has to be made before.
        campi.fieldsOnly = true;
        campi.open();
        QVERIFY(campi.active());
        // Names and their order are compared first, so every lookup by name in the loop below
        // finds its field in both tables.
        QCOMPARE(campi.fieldNames(), intera.fieldNames());
        for (const QString& nome : intera.fieldNames()) {
            QCOMPARE(campi.findField(nome)->kind(), intera.findField(nome)->kind());
            QCOMPARE(campi.findField(nome)->size(), intera.findField(nome)->size());
        }
        QVERIFY(campi.isEmpty());
        QVERIFY(campi.eof());
        QCOMPARE(campi.recordCount(), 0);
        QVERIFY(!intera.isEmpty());

        Table illeggibile;
        illeggibile.database = &m_db;
        illeggibile.tableName = QStringLiteral("ILLEGGIBILE");
        // A full opening tries to read the first row and hits the exception. The same object must
        // then be usable again with no close in between, as the next opening shows.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, illeggibile.open());
        illeggibile.fieldsOnly = true;
        illeggibile.open();
        QCOMPARE(illeggibile.fieldNames(), QStringList({"X", "T"}));
        QVERIFY(illeggibile.isEmpty());
        illeggibile.close();

        // Changing the flag does nothing to an open table; it has to be closed and opened again to
        // get its records.
        campi.close();
        campi.fieldsOnly = false;
        campi.open();
        QVERIFY(!campi.isEmpty());
        QCOMPARE(campi.fieldByName("ID")->asInteger(), intera.fieldByName("ID")->asInteger());
    }

    // A cell's text made from the stored bytes is the text of the field's value, for every kind
    // of column: NULLs, negatives, scaled numbers, long and short floats, dates, times, date-times
    // with and without a time, booleans, fixed-length and empty texts, the code page's letters.
    void cellTextsAreTheValuesTexts()
    {
        try {
            // The helper is private and not a slot, so Qt Test does not run it as a test by
            // itself. Failed checks inside it return only from the helper but are still recorded
            // against this test.
            celleEValori();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // Blobs come back byte for byte at every size around the segments they are written and read
    // in: empty, one byte, one segment, a segment and a byte, the largest segment, and many.
    void blobsReadBackWhole()
    {
        try {
            SqlStatement crea(&m_db, &m_tr);
            crea.sql << "CREATE TABLE BLOBS (ID INTEGER, B BLOB SUB_TYPE 0, T BLOB SUB_TYPE 1)";
            crea.execQuery();
            m_tr.commitRetaining();
            const QList<qsizetype> sizes{0, 1, 31999, 32000, 32001, 65535, 65536, 200001};
            // The pattern repeats every 251 bytes, and neither 32000 nor 65535 is a multiple of
            // that, so a lost, doubled or swapped segment shifts the content and shows up. The
            // seed makes every record's bytes different.
            auto bytes = [](qsizetype n, int seed) {
                QByteArray b(n, Qt::Uninitialized);
                for (qsizetype i = 0; i < n; ++i)
                    b[i] = char((i * 31 + seed) % 251);
                return b;
            };
            auto text = [](qsizetype n) {
                QString t;
                // Seven characters repeat, among them a carriage return with line feed and two
                // non-ASCII ones, so both line ends and letters must survive the conversion. The
                // sizes count characters here, not bytes.
                for (qsizetype i = 0; i < n; ++i)
                    t += QChar(u"aè\r\nZ€ "[i % 7]);
                return t;
            };
            {
                FbStatement inserisci(m_db, m_tr);
                // Prepared once and executed for each size, with the values given in the order of
                // the named parameters.
                inserisci.prepare(QStringLiteral("INSERT INTO BLOBS VALUES (:ID, :B, :T)"), true);
                for (int i = 0; i < sizes.size(); ++i)
                    inserisci.execute({i, bytes(sizes[i], i), text(sizes[i])});
            }
            m_tr.commitRetaining();
            Query q;
            q.database = &m_db;
            q.sql = QStringList{"SELECT * FROM BLOBS ORDER BY ID"};
            q.open();
            // The row number and the query move on together, and the ID equals the index, so every
            // record is compared with the size and seed it was written with.
            for (int i = 0; i < sizes.size(); ++i, q.next()) {
                QVERIFY(!q.eof());
                QCOMPARE(q.fieldByName("B")->value().toByteArray(), bytes(sizes[i], i));
                QCOMPARE(q.fieldByName("T")->value().toString(), text(sizes[i]));
            }
            q.close();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // Values that repeat from row to row share their text; the texts stay those of the values
    // through runs of equal values, columns that change at every row, values that come back after
    // a change, and a change of the conventions.
    void repeatedValuesKeepTheirTexts()
    {
        try {
            SqlStatement crea(&m_db, &m_tr);
            crea.sql << "CREATE TABLE RIPETUTI (I INTEGER, D DOUBLE PRECISION, V VARCHAR(40), C CHAR(3), DT DATE)";
            crea.execQuery();
            m_tr.commitRetaining();
            SqlStatement riempi(&m_db, &m_tr);
            riempi.sql << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                       << "  WHILE (I <= 1200) DO BEGIN"
                       << "    INSERT INTO RIPETUTI VALUES (:I, IIF(MOD(:I / 50, 2) = 0, 1.5, :I * 0.25),"
                       << "      IIF(MOD(:I / 7, 3) = 0, 'uguale', IIF(MOD(:I, 5) = 0, 'una voce lunga piu di ventiquattro', 'v' || :I)),"
                       << "      IIF(MOD(:I, 400) < 390, 'abc', NULL), DATEADD(:I / 300 DAY TO DATE '2024-02-28'));"
                       << "    I = I + 1;"
                       << "  END"
                       << "END";
            riempi.execQuery();
            m_tr.commitRetaining();
            Query q;
            q.database = &m_db;
            q.sql = QStringList{"SELECT * FROM RIPETUTI ORDER BY I"};
            q.open();
            // Reading to the end first makes recordCount the full total and every row available to
            // the checks below.
            q.last();
            QCOMPARE(q.recordCount(), 1200);
            // Every text is held until all are made, as a view holds what it shows: a text made
            // later must not change one handed out before.
            auto verifica = [&q] {
                std::vector<QString> tenuti;
                for (int r = 0; r < q.recordCount(); ++r)
                    for (int c = 0; c < q.fieldCount(); ++c)
                        tenuti.push_back(q.displayTextAt(r, c));
                size_t k = 0;
                // The second pass must walk rows and columns in the same order as the first,
                // because k is the only link to the held texts. The expected text is made afresh
                // from the value, which avoids the shared ones.
                for (int r = 0; r < q.recordCount(); ++r)
                    for (int c = 0; c < q.fieldCount(); ++c, ++k)
                        if (tenuti[k] != q.field(c)->displayTextOf(q.valueAt(r, c)))
                            QFAIL(qPrintable(QStringLiteral("row %1, %2: %3, expected %4")
                                                 .arg(r)
                                                 .arg(q.field(c)->fieldName(), tenuti[k],
                                                      q.field(c)->displayTextOf(q.valueAt(r, c)))));
            };
            verifica();
            // The rate's text kept, as after a screen of equal rates, then the conventions change.
            const int d = q.fieldByName("D")->index();
            for (int giro = 0; giro < 10; ++giro)
                for (int r = 0; r < 49; ++r)
                    QCOMPARE(q.displayTextAt(r, d), QStringLiteral("1,5"));
            const FormatSettings prima = formatSettings();
            FormatSettings punto = prima;
            punto.decimalSeparator = QLatin1Char('.');
            punto.dateSeparator = QLatin1Char('-');
            // The conventions apply to the whole program, not to this query, so the earlier ones
            // are put back below for the tests that expect a decimal comma.
            setFormatSettings(punto);
            // The query stays open, so a text kept from before the change must be given up and
            // made again with the point. The same holds in the other direction once the comma is
            // restored.
            QCOMPARE(q.displayTextAt(0, q.fieldByName("D")->index()), QStringLiteral("1.5"));
            QCOMPARE(q.displayTextAt(1, q.fieldByName("DT")->index()), QStringLiteral("28-02-2024"));
            verifica();
            setFormatSettings(prima);
            QCOMPARE(q.displayTextAt(0, q.fieldByName("D")->index()), QStringLiteral("1,5"));
            q.close();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // Every value reaches its cell, its text and an export's text whole, within the display width
    // of its column: the widest values of each kind, decimals with the digits they are stored
    // with (more than a float holds), their trailing zeros dropped.
    void valuesAreWholeInTheirWidths_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, const char* expression, const char* text) {
            QTest::newRow(name) << QString::fromUtf8(expression) << QString::fromUtf8(text);
        };
        // A double near this size can only hold steps of 0.25 and would end in ,75, so the text
        // has to come from the stored digits.
        row("decimal of sixteen digits", "CAST(1234567890123456.78 AS NUMERIC(18,2))", "1234567890123456,78");
        // The decimal is stored as a 64-bit integer with a scale. This is the lowest such integer,
        // with 19 digits, so negating it to write the digits would overflow. The next row puts the
        // same integer behind eighteen decimal places.
        row("largest stored decimal", "CAST(-92233720368547758.08 AS NUMERIC(18,2))", "-92233720368547758,08");
        row("decimal of eighteen places", "CAST(-9.223372036854775808 AS NUMERIC(18,18))", "-9,223372036854775808");
        row("decimal of six places", "CAST(1.123456 AS NUMERIC(15,6))", "1,123456");
        // Stored as -5 with two decimals: the whole part is 0 and carries no sign, so both the
        // minus and the zeros have to be written separately.
        row("decimal below one", "CAST(-0.05 AS NUMERIC(9,2))", "-0,05");
        row("decimal with trailing zeros", "CAST(12.50 AS NUMERIC(9,2))", "12,5");
        // With all decimals zero the comma goes too, but the zeros of the whole part stay.
        row("whole decimal", "CAST(100 AS NUMERIC(9,2))", "100");
        row("zero decimal", "CAST(0 AS NUMERIC(4,1))", "0");
        // Four digits fit a 16-bit integer, and this is its lowest value, -32768, with one
        // decimal.
        row("small decimal", "CAST(-3276.8 AS NUMERIC(4,1))", "-3276,8");
        row("float of thirteen digits", "CAST(1234567.890625 AS DOUBLE PRECISION)", "1234567,890625");
        row("negative float", "CAST(-1234567.891 AS DOUBLE PRECISION)", "-1234567,891");
        row("largest float", "CAST(-1.7976931348623157e308 AS DOUBLE PRECISION)", "-1,79769313486232E+308");
        row("large integer", "CAST(1234567890123456789 AS BIGINT)", "1234567890123456789");
        row("smallest large integer", "CAST(-9223372036854775808 AS BIGINT)", "-9223372036854775808");
        // A time other than midnight is written after the date; celleEValori covers midnight,
        // where the date stands alone.
        row("date-time at noon", "CAST('1899-12-30 12:00:00' AS TIMESTAMP)", "30/12/1899 12:00:00");
        row("last date-time", "CAST('9999-12-31 23:59:59' AS TIMESTAMP)", "31/12/9999 23:59:59");
    }
    void valuesAreWholeInTheirWidths()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        try {
            // RDB$DATABASE holds exactly one row, so the expression is evaluated once and gives
            // one record.
            const QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral(" AS V FROM RDB$DATABASE");
            Query q;
            q.database = &m_db;
            q.sql = QStringList{sql};
            q.open();
            const Field* f = q.field(0);
            // The first text is asked for by row and column, the second from the field on the
            // current record; both must agree.
            QCOMPARE(q.displayTextAt(0, 0), text);
            QCOMPARE(f->asString(), text);
            QVERIFY2(text.size() <= f->displayWidth(), qPrintable(QString::number(f->displayWidth())));
            q.close();
            // What the text export reads: a statement of its own, its record's text.
            FbStatement s(m_db, m_tr);
            s.prepare(sql);
            s.execute();
            // The caller owns the record's buffer, sized by the statement once it is prepared. It
            // has to stay alive until textOf has read the column from it.
            std::vector<char> record(size_t(s.recordSize()));
            QVERIFY(s.fetch(record.data()));
            QString exported;
            QVERIFY(s.textOf(record.data(), 0, exported));
            QCOMPARE(exported, text);
            s.closeCursor();
        } catch (const DatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

private:
    void celleEValori()
    {
        SqlStatement crea(&m_db, &m_tr);
        crea.sql << "CREATE TABLE TIPI (S SMALLINT, I INTEGER, G BIGINT, N2 NUMERIC(9,2), N4 NUMERIC(18,4),"
                 << " F FLOAT, D DOUBLE PRECISION, DT DATE, T TIME, TS TIMESTAMP, B BOOLEAN, C CHAR(5),"
                 << " V VARCHAR(20), M BLOB SUB_TYPE 1)";
        crea.execQuery();
        m_tr.commitRetaining();
        SqlStatement riempi(&m_db, &m_tr);
        // This record holds mostly negative or limiting values, a float with more digits than are
        // shown, a CHAR shorter than its column, an empty text and a timestamp at midnight.
        riempi.sql << "INSERT INTO TIPI VALUES (-7, 2147483647, -9223372036854775807, -1234.5, 0.0001,"
                   << " 1.1, 0.30000000000000004, DATE '1899-12-30', TIME '23:59:59.999',"
                   << " TIMESTAMP '2024-02-29 00:00:00', TRUE, 'ab', '', 'nota')";
        riempi.execQuery();
        riempi.sql = QStringList{"INSERT INTO TIPI VALUES (0, -1, 12345678901234, 0.01, -99999.9999, -3.5e-5, 1e300,"
                                 " DATE '9999-12-31', TIME '00:00:00', TIMESTAMP '2024-03-31 02:30:15.5', FALSE,"
                                 " 'abcde', 'Città è già', NULL)"};
        riempi.execQuery();
        riempi.sql = QStringList{"INSERT INTO TIPI (I) VALUES (NULL)"};
        riempi.execQuery();
        m_tr.commitRetaining();
        Query q;
        q.database = &m_db;
        q.sql = QStringList{"SELECT * FROM TIPI"};
        q.open();
        q.last();
        const int righe = q.recordCount(), campi = q.fieldCount();
        QCOMPARE(righe, 3);
        for (int r = 0; r < righe; ++r)
            for (int c = 0; c < campi; ++c) {
                // The text made from the stored bytes is set against the one formatted from the
                // value, for every cell, nulls included.
                const Field* f = q.field(c);
                QCOMPARE(q.displayTextAt(r, c), f->displayTextOf(q.valueAt(r, c)));
            }
        // In these checks row 0 is the first INSERT and row 1 the second. N2 is stored with two
        // decimals as -1234,50 and loses its trailing zero.
        QCOMPARE(q.displayTextAt(0, q.fieldByName("N2")->index()), QStringLiteral("-1234,5"));
        // 0.30000000000000004 differs from 0.3 only in the seventeenth digit, beyond the fifteen
        // that are shown.
        QCOMPARE(q.displayTextAt(0, q.fieldByName("D")->index()), QStringLiteral("0,3"));
        QCOMPARE(q.displayTextAt(1, q.fieldByName("V")->index()), QStringLiteral("Città è già"));
        QCOMPARE(q.displayTextAt(0, q.fieldByName("TS")->index()), QStringLiteral("29/02/2024"));
        // A display format still formats the value.
        q.fieldByName("D")->displayFormat = QStringLiteral("0.00");
        // The format is set after this cell's text has already been made once, and must take
        // effect without reopening. The point in the pattern marks the decimal place; the text
        // still uses the comma.
        QCOMPARE(q.displayTextAt(0, q.fieldByName("D")->index()), QStringLiteral("0,30"));
        q.close();
    }
};

QTEST_MAIN(TestQuery)
#include "tst_query.moc"
