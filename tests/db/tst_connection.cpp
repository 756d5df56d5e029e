// Connections, transactions and statements against a real database: embedded, and through the
// server on loopback (the "server" row of every test).

#include "platform/CodePage.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/SystemTables.h"
#include "platform/db/UpdateSql.h"
#include "tests/support/TempDatabase.h"
#include "tools/SchemaArchivi.h"

#include <QElapsedTimer>
#include <functional>
#include <QtTest>

using namespace lp;

// Runs the database classes against real files and checks what is read back or which DatabaseError
// is thrown. Each test runs once per row of initTestCase_data(): init() copies the row into
// m_server, and viaServer() passes it on to the TempDatabase. createCompany() then gives the test
// a connected database with the company tables, and exec() runs single statements in a transaction
// the test controls. The file is declared before the databases, and these before their
// transactions and queries, so that destruction goes in the opposite order.
class TestConnection : public QObject {
    Q_OBJECT

    bool m_server = false;
    bool viaServer() const { return m_server; }

    // A new database with the company tables, connected on db.
    void createCompany(lptest::TempDatabase& file, Database& db)
    {
        // Creation takes its own lines for user, password and page size. The database is then
        // closed and opened again with connectionParams(), so the tests work on an ordinary
        // connection and not on the one that created the file.
        db.databaseName = file.databaseName();
        db.params = {QStringLiteral("USER \"SYSDBA\""),
                     QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                     QStringLiteral("PAGE_SIZE 4096")};
        db.createDatabase();
        QVERIFY(db.connected());
        schema::create(db, schema::companyDatabase());
        db.close();
        db.params = lptest::connectionParams();
        db.open();
    }

    // The list holds the lines of one statement. Its effect stays in tr until the caller commits
    // or rolls back, and a DatabaseError passes through to the caller.
    void exec(Database& db, Transaction& tr, const QStringList& sql)
    {
        SqlStatement st(&db, &tr);
        st.sql = sql;
        st.execQuery();
    }

private slots:
    // Qt Test calls this before every test function and every data row, so m_server is set before
    // viaServer() is asked.
    void init()
    {
        QFETCH_GLOBAL(bool, server);
        m_server = server;
    }

    // Rows added here are global: the whole set of tests is repeated for each. Without a test
    // server there is just the embedded row.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        if (!lptest::testServer().isEmpty())
            QTest::newRow("server") << true;
    }

    void creationUsesTheParameterLines()
    {
        lptest::TempDatabase file(QStringLiteral("created.fdb"), viaServer());
        Database db;
        db.databaseName = file.databaseName();
        db.params = {QStringLiteral("USER \"SYSDBA\""),
                     QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                     QStringLiteral("PAGE_SIZE 4096")};
        db.createDatabase();
        QVERIFY(db.connected());
        QVERIFY(QFileInfo::exists(file.path()));
        Transaction tr(&db);
        SqlStatement st(&db, &tr);
        // The monitoring table tells what the file really got: 4096 shows that the PAGE_SIZE line
        // was used, while dialect 3 comes without any line asking for it.
        st.sql << "SELECT MON$PAGE_SIZE, MON$SQL_DIALECT FROM MON$DATABASE";
        st.execQuery();
        QCOMPARE(st.value(0).toInt(), 4096);
        QCOMPARE(st.value(1).toInt(), 3);
        // Only the file name is compared, so the form in which the engine reports the directory
        // does not matter.
        QCOMPARE(QFileInfo(monDatabaseName(db, tr)).fileName(), QStringLiteral("created.fdb"));
        tr.commit();
        db.close();
        QVERIFY(!db.connected());

        // Creating over an existing file fails with the server's message.
        Database again;
        again.databaseName = file.databaseName();
        again.params = db.params;
        try {
            again.createDatabase();
            QFAIL("created twice");
        } catch (const DatabaseError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(!again.connected());
    }

    void badInputGivesTheServersMessage()
    {
        lptest::TempDatabase file(QStringLiteral("bad.fdb"), viaServer());
        Database db;
        db.params = lptest::connectionParams();

        db.databaseName = file.databaseName();   // not created yet
        try {
            db.open();
            QFAIL("opened a missing file");
        } catch (const DatabaseError& e) {
            // Either the file's name or the I/O error text is enough, as the wording may differ
            // between the two ways of connecting.
            QVERIFY2(e.message().contains(QLatin1String("bad.fdb")) || e.message().contains(QLatin1String("I/O")),
                     qPrintable(e.message()));
        }
        QVERIFY(!db.connected());

        // The same Database object whose open() has just failed is used again, so a failure must
        // leave it fit for another connection.
        createCompany(file, db);
        Transaction tr(&db);
        tr.start();
        try {
            exec(db, tr, {QStringLiteral("SELEKT * FROM LOTTIPEL")});
            QFAIL("malformed statement ran");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("SELEKT")), qPrintable(e.message()));
            // Firebird gives -104 for a statement it cannot parse; the message names the unknown
            // word.
            QCOMPARE(e.sqlCode(), -104);
        }
        // The connection is still usable after a failed statement.
        exec(db, tr, {QStringLiteral("INSERT INTO LOTTIPEL (ID) VALUES (1)")});
        // The transaction outlives the failed statement as well: the insert ran in it and is
        // committed here.
        tr.commit();

        // The embedded engine does not check passwords, so a wrong one can be refused only through
        // the server.
        if (viaServer()) {
            Database wrong;
            wrong.databaseName = file.databaseName();
            wrong.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=wrong")};
            QVERIFY_THROWS_EXCEPTION(DatabaseError, wrong.open());
            QVERIFY(!wrong.connected());
        }
    }

    void unreachableServerFails()
    {
        if (!viaServer())
            QSKIP("about servers only");
        Database db;
        // Firebird's host/port:path form, here with port 1 of the local machine, where no database
        // server is expected to listen.
        db.databaseName = QStringLiteral("127.0.0.1/1:/nowhere/x.fdb");
        db.params = lptest::connectionParams();
        try {
            db.open();
            QFAIL("connected to nothing");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("127.0.0.1")) || e.message().contains(QLatin1String("connect")),
                     qPrintable(e.message()));
        }
    }

    void noWaitUpdateOfALockedRowFailsAtOnce()
    {
        lptest::TempDatabase file(QStringLiteral("lock.fdb"), viaServer());
        Database a, b;
        createCompany(file, a);
        Transaction setup(&a);
        setup.start();
        exec(a, setup, {QStringLiteral("INSERT INTO LOTTIPEL (ID, NOTE) VALUES (7, 'x')")});
        // The row must be committed before ta and tb start, since their snapshots show only what
        // was committed by then.
        setup.commit();

        b.databaseName = file.databaseName();
        b.params = lptest::connectionParams();
        b.open();
        Transaction ta(&a), tb(&b);
        // Concurrency gives each transaction a fixed snapshot; nowait makes a lock conflict an
        // error at once instead of a wait for the other transaction.
        ta.params = tb.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        ta.start();
        // Setting ID to itself changes no value but still writes a new version of the row, which
        // locks it until ta ends.
        exec(a, ta, {"UPDATE LOTTIPEL SET", "ID=ID", "WHERE", "  ID=7"});

        tb.start();
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, exec(b, tb, {"UPDATE LOTTIPEL SET", "ID=ID", "WHERE", "  ID=7"}));
        QVERIFY(clock.elapsed() < 5000);   // no-wait: the answer does not wait for the lock
        tb.rollback();

        // ta gives up the row first, then tb starts afresh and runs the same statement. That it
        // now succeeds shows that the lock was the cause of the failure.
        ta.rollback();
        tb.start();
        exec(b, tb, {"UPDATE LOTTIPEL SET", "ID=ID", "WHERE", "  ID=7"});
        tb.commit();
    }

    void commitRetainingKeepsTransactionAndSnapshot()
    {
        lptest::TempDatabase file(QStringLiteral("retain.fdb"), viaServer());
        Database a, b;
        createCompany(file, a);
        b.databaseName = file.databaseName();
        b.params = lptest::connectionParams();
        b.open();

        Transaction ta(&a);
        ta.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        // The query below names no transaction, so it runs in the default one of its database; the
        // checks on ta depend on this.
        a.setDefaultTransaction(&ta);
        ta.start();
        Query list;
        list.database = &a;
        list.sql << "SELECT COUNT(*) FROM LOTTIPEL";
        list.open();
        QCOMPARE(list.field(0)->asInteger(), 0);
        // The number is copied, not the pointer, so that it can be compared after the retaining
        // commit.
        const unsigned int handle = *ta.handle();

        // This row is committed from another connection after ta took its snapshot, so the count
        // in ta should stay 0 until ta is really ended.
        Transaction tb(&b);
        tb.start();
        exec(b, tb, {QStringLiteral("INSERT INTO LOTTIPEL (ID) VALUES (1)")});
        tb.commit();

        ta.commitRetaining();
        QVERIFY(ta.inTransaction());
        QCOMPARE(*ta.handle(), handle);
        QVERIFY(list.active());   // the retaining commit leaves the list open
        // Closing and opening runs the SELECT again, so the 0 comes from the database and not from
        // rows already fetched.
        list.close();
        list.open();
        QCOMPARE(list.field(0)->asInteger(), 0);   // same snapshot

        ta.commit();
        QVERIFY(!list.active());   // a hard commit ends the cursors of its transaction
        // A new transaction takes a new snapshot. The counts thus go 0, then 0 after the retaining
        // commit, then 1.
        ta.start();
        list.open();
        QCOMPARE(list.field(0)->asInteger(), 1);
    }

    void generatorGivesConsecutiveValues()
    {
        lptest::TempDatabase file(QStringLiteral("gen.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        // The first value is taken as it comes, since the start of the counter is not what is
        // tested. If it is 1, the next calls must give 2 and 3, each call moving the generator by
        // one.
        const qint64 first = generatorValue(db, tr, QStringLiteral("IDLOTTICOUNTER"));
        QCOMPARE(generatorValue(db, tr, QStringLiteral("IDLOTTICOUNTER")), first + 1);
        QCOMPARE(generatorValue(db, tr, QStringLiteral("IDLOTTICOUNTER")), first + 2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, generatorValue(db, tr, QStringLiteral("NONESISTE")));
    }

    void systemTables()
    {
        lptest::TempDatabase file(QStringLiteral("sys.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        QVERIFY(tableExists(db, tr, QStringLiteral("LOTTIPEL")));
        // One letter more than a real table, so a match on the beginning of the name would fail
        // here.
        QVERIFY(!tableExists(db, tr, QStringLiteral("LOTTIPELX")));
        // Lists compare in order, so the sequence of the key columns is checked along with their
        // names.
        QCOMPARE(primaryKeyColumns(db, tr, QStringLiteral("STOASP1")),
                 QStringList({"CODICEPROGETTO", "CODICESITUAZIONE", "CODICEUTENTE", "POSIZIONE"}));
        QCOMPARE(primaryKeyColumns(db, tr, QStringLiteral("LOTTIPEL")), QStringList{"ID"});
    }

    void fieldsReportKindsAndOrigins()
    {
        lptest::TempDatabase file(QStringLiteral("fields.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        Query q;
        q.database = &db;
        // The first six columns come straight from the table and report "TABLE.COLUMN" as origin;
        // the last three are computed and report an empty one. ID+1 is a 64-bit value in dialect
        // 3, hence LargeInt although ID is Integer.
        q.sql << "SELECT ID, NUMEROLOTTO, DATAARRIVO, PREZZOACQUISTO, INUSO, NOTE, ID+1 AS PROSSIMO,"
              << "CAST(1.5 AS NUMERIC(9,2)) AS PREZZO, CAST(1 AS BIGINT) AS GRANDE FROM LOTTIPEL";
        q.open();
        // Size is 5 for the text column and 2, the decimals, for NUMERIC(9,2); the other kinds
        // expect 0.
        struct Expect { const char* name; FieldKind kind; int size; const char* origin; };
        const Expect expected[] = {
            {"ID", FieldKind::Integer, 0, "LOTTIPEL.ID"},
            {"NUMEROLOTTO", FieldKind::String, 5, "LOTTIPEL.NUMEROLOTTO"},
            {"DATAARRIVO", FieldKind::Date, 0, "LOTTIPEL.DATAARRIVO"},
            {"PREZZOACQUISTO", FieldKind::Float, 0, "LOTTIPEL.PREZZOACQUISTO"},
            {"INUSO", FieldKind::SmallInt, 0, "LOTTIPEL.INUSO"},
            {"NOTE", FieldKind::Memo, 0, "LOTTIPEL.NOTE"},
            {"PROSSIMO", FieldKind::LargeInt, 0, ""},
            {"PREZZO", FieldKind::BCD, 2, ""},
            {"GRANDE", FieldKind::LargeInt, 0, ""},
        };
        // The count comes first, because the loop uses the same index for the fields and the
        // expected rows.
        QCOMPARE(q.fieldCount(), int(std::size(expected)));
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Field* f = q.field(i);
            QCOMPARE(f->fieldName(), QString::fromLatin1(expected[i].name));
            QCOMPARE(int(f->kind()), int(expected[i].kind));
            QCOMPARE(f->size(), expected[i].size);
            QCOMPARE(f->origin, QString::fromLatin1(expected[i].origin));
        }
        // ID is the primary key and cannot be null; NUMEROLOTTO may be.
        QVERIFY(q.field(0)->required);
        QVERIFY(!q.field(1)->required);
    }

    void updateObjectPostsEditsAndAppends()
    {
        lptest::TempDatabase file(QStringLiteral("post.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        tr.start();
        exec(db, tr, {QStringLiteral("INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO) VALUES (1, 'A1')")});

        UpdateSql update;
        // :OLD_ID stands for the ID the record had before the edit, while a plain :NAME takes the
        // edited value. The WHERE clause needs the old one to find the row even when the key
        // itself changes.
        update.modifySql << "UPDATE LOTTIPEL SET" << "NUMEROCONTRATTO=:NUMEROCONTRATTO," << "NOTE=:NOTE,"
                         << "DATAARRIVO=:DATAARRIVO," << "PREZZOACQUISTO=:PREZZOACQUISTO" << "WHERE ID=:OLD_ID";
        update.insertSql << "INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO, NOTE)" << "VALUES (:ID, :NUMEROCONTRATTO, :NOTE)";
        Query q;
        q.database = &db;
        q.updateObject = &update;
        q.sql << "SELECT ID, NUMEROCONTRATTO, NOTE, DATAARRIVO, PREZZOACQUISTO FROM LOTTIPEL ORDER BY ID";
        q.open();

        const QString note = QStringLiteral("prima riga\r\nseconda riga con l\u00B4apostrofo\r\n\u00E8 tutto");
        q.edit();
        q.fieldByName("NUMEROCONTRATTO")->setAsString(QStringLiteral("C\u00B4A"));
        q.fieldByName("NOTE")->setValue(note);
        // Text is read in the Italian manner, day first and with a decimal comma: the checks below
        // expect 3 April 2024 and 12.5.
        q.fieldByName("DATAARRIVO")->setAsString(QStringLiteral("03/04/2024"));
        q.fieldByName("PREZZOACQUISTO")->setAsString(QStringLiteral("12,5"));
        q.post();
        QCOMPARE(q.fieldByName("NUMEROCONTRATTO")->asString(), QStringLiteral("C\u00B4A"));

        q.append();
        q.fieldByName("ID")->setValue(2);
        q.fieldByName("NUMEROCONTRATTO")->setAsString(QStringLiteral("B2"));
        q.post();
        // Record numbers start at 1 and the appended record stays current after the post.
        QCOMPARE(q.recNo(), 2);
        QCOMPARE(q.fieldByName("ID")->asInteger(), 2);
        tr.commitRetaining();

        // Reopening fetches the rows anew, so the checks that follow see what was stored and not
        // the values left in the edited records.
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), 2);
        q.first();
        QCOMPARE(q.fieldByName("NOTE")->asString(), note);
        QCOMPARE(q.fieldByName("DATAARRIVO")->asDate(), QDate(2024, 4, 3));
        QCOMPARE(q.fieldByName("PREZZOACQUISTO")->asFloat(), 12.5);
        q.next();
        QCOMPARE(q.fieldByName("NUMEROCONTRATTO")->asString(), QStringLiteral("B2"));
        // NOTE was not set on the appended record, and must arrive as null rather than as an empty
        // text.
        QVERIFY(q.fieldByName("NOTE")->isNull());

        // A failed post stays in edit mode with the typed values.
        q.edit();
        // The current record has ID 2; giving it 1 collides with the primary key of the first
        // record. The SQL is replaced because the earlier one does not write ID: :ID is now 1 and
        // :OLD_ID still 2.
        q.fieldByName("ID")->setValue(1);
        update.modifySql = QStringList{"UPDATE LOTTIPEL SET ID=:ID WHERE ID=:OLD_ID"};
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.post());
        QCOMPARE(q.state(), DataSetState::Edit);
        QCOMPARE(q.fieldByName("ID")->asInteger(), 1);
        // Cancelling brings back the value from before the edit, 2.
        q.cancel();
        QCOMPARE(q.fieldByName("ID")->asInteger(), 2);
        tr.commit();
        // The connection is closed before the other client opens the same file.
        db.close();

        // Another client reads the acute accent as the single byte 180.
        const QString out = file.isql(QStringLiteral(
            "SELECT ASCII_VAL(SUBSTRING(NUMEROCONTRATTO FROM 2 FOR 1)) AS B, OCTET_LENGTH(NUMEROCONTRATTO) AS L FROM LOTTIPEL WHERE ID=1;\n"));
        QVERIFY2(out.simplified().contains(QLatin1String("180 3")), qPrintable(out));
    }

    // Windows-1252 both ways: what a client writes as a literal or a parameter comes back the
    // same and is found by LIKE and CONTAINING; a number or date compared with such a text as
    // the server's own ASCII text fails, compared as text in the connection's code page it
    // simply does not match.
    void accentedLettersTravelAndAreSearched()
    {
        lptest::TempDatabase file(QStringLiteral("accents.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        tr.start();
        // The euro sign and the curly apostrophe exist in Windows-1252 but not in Latin-1, so a
        // mix-up of the two code pages shows.
        const QString text = QStringLiteral("perch\u00E8 \u00C8 l\u00B4\u20AC \u2019");
        // Row 1 carries the text as quoted literals, row 2 below as parameters. Only row 1 gets a
        // number, a date and a price, so searches in those columns can find no other row.
        exec(db, tr, {QStringLiteral("INSERT INTO LOTTIPEL (ID, CAMION, DATAARRIVO, PREZZOACQUISTO, STATUS, NOTE) VALUES (1, 5, '01/02/2024', 1.5, ") +
                      sql::quoted(text) + QStringLiteral(", ") + sql::quoted(text) + QStringLiteral(")")});
        SqlStatement ins(&db, &tr);
        ins.sql << "INSERT INTO LOTTIPEL (ID, STATUS, NOTE) VALUES (2, :STATUS, :NOTE)";
        ins.setParam(QStringLiteral("STATUS"), text);
        ins.setParam(QStringLiteral("NOTE"), text);
        ins.execQuery();
        // Gives the matching IDs in ascending order, so each search below is checked for rows
        // missing and rows too many. A DatabaseError passes through.
        auto ids = [&](const QString& where) {
            SqlStatement sel(&db, &tr);
            sel.sql << "SELECT ID FROM LOTTIPEL" << where << "ORDER BY ID";
            sel.execQuery();
            QList<int> found;
            for (; !sel.eof(); sel.next())
                found << sel.value(0).toInt();
            return found;
        };
        SqlStatement back(&db, &tr);
        back.sql << "SELECT STATUS, NOTE, OCTET_LENGTH(STATUS) FROM LOTTIPEL ORDER BY ID";
        back.execQuery();
        for (int row = 0; row < 2; ++row, back.next()) {
            QCOMPARE(back.value(0).toString(), text);
            QCOMPARE(back.value(1).toString(), text);
            // The text has 14 characters, so 14 bytes; as UTF-8 it would take 21.
            QCOMPARE(back.value(2).toInt(), text.size());   // one byte a character
        }
        QCOMPARE(ids(QStringLiteral("WHERE (STATUS LIKE '%\u00E8%')")), QList<int>({1, 2}));
        QCOMPARE(ids(QStringLiteral("WHERE (UPPER(STATUS) LIKE '%\u00C8%')")), QList<int>({1, 2}));
        QCOMPARE(ids(QStringLiteral("WHERE (NOTE CONTAINING '\u2019')")), QList<int>({1, 2}));
        QCOMPARE(ids(QStringLiteral("WHERE (STATUS >= '\u00C8')")), QList<int>());

        for (const QString& column : {QStringLiteral("CAMION"), QStringLiteral("DATAARRIVO"), QStringLiteral("PREZZOACQUISTO")}) {
            try {
                ids(QStringLiteral("WHERE (%1 LIKE '%\u00E8%')").arg(column));
                QFAIL(qPrintable(column + QStringLiteral(": the server took an accented letter in its ASCII text")));
            } catch (const DatabaseError& e) {
                QVERIFY2(e.message().contains(QLatin1String("Malformed string")), qPrintable(e.message()));
            }
            QCOMPARE(ids(QStringLiteral("WHERE (%1 LIKE '%\u00E8%')").arg(sql::asText(column))), QList<int>());
            QCOMPARE(ids(QStringLiteral("WHERE (%1 CONTAINING '\u2019')").arg(sql::asText(column))), QList<int>());
        }
        // The conversion must still let real matches through: 5 in row 1 is found, and the null in
        // row 2 is not.
        QCOMPARE(ids(QStringLiteral("WHERE (%1 LIKE '5%')").arg(sql::asText(QStringLiteral("CAMION")))), QList<int>({1}));

        // A character the code page cannot hold is refused, neither stored nor searched as "?".
        exec(db, tr, {QStringLiteral("INSERT INTO LOTTIPEL (ID, STATUS) VALUES (3, '?mega')")});
        // True only when the work throws a DatabaseError whose message has the refusal text and
        // the character itself. Another error, or none, gives false.
        auto refused = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const DatabaseError& e) {
                return e.message().contains(QLatin1String("Carattere non ammesso")) && e.message().contains(u'\u03A9');
            }
            return false;
        };
        QVERIFY(refused([&] { ids(QStringLiteral("WHERE (STATUS LIKE '\u03A9mega%')")); }));
        QVERIFY(refused([&] { exec(db, tr, {QStringLiteral("UPDATE LOTTIPEL SET STATUS='\u03A9' WHERE ID=1")}); }));
        // The third way in, after a search literal and an update literal: a parameter value must
        // be refused as well.
        SqlStatement omega(&db, &tr);
        omega.sql << "UPDATE LOTTIPEL SET NOTE=:NOTE WHERE ID=1";
        omega.setParam(QStringLiteral("NOTE"), QStringLiteral("\u03A9mega"));
        QVERIFY(refused([&] { omega.execQuery(); }));
        QCOMPARE(ids(QStringLiteral("WHERE (STATUS LIKE '%mega%')")), QList<int>({3}));
        // No note holds "mega", so the refused update left nothing behind, not even a version with
        // "?" in it.
        QCOMPARE(ids(QStringLiteral("WHERE (NOTE LIKE '%mega%')")), QList<int>());
        QCOMPARE(ids(QStringLiteral("WHERE (%1 CONTAINING '2024')").arg(sql::asText(QStringLiteral("DATAARRIVO")))), QList<int>({1}));
        tr.commit();
    }

    void statementParametersStayInsideTheirLiterals()
    {
        lptest::TempDatabase file(QStringLiteral("params.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        tr.start();
        // Holds a quote, a statement separator, comment marks, a backslash and ":ID", the name of
        // a real parameter. If filled-in values were scanned again, that last part would turn into
        // 5.
        const QString nasty = QStringLiteral("a'; DROP TABLE LOTTIPEL; --\\ :ID");
        SqlStatement ins(&db, &tr);
        // The colon in 'x:y' is inside a literal and must not be taken for a parameter called y.
        ins.sql << "INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO, NOTE) VALUES (:ID, 'x:y', :NOTE)";
        ins.setParam(QStringLiteral("ID"), 5);
        ins.setParam(QStringLiteral("NOTE"), nasty);
        ins.execQuery();
        QCOMPARE(ins.rowsAffected(), 1);
        SqlStatement sel(&db, &tr);
        sel.sql << "SELECT NUMEROCONTRATTO, NOTE FROM LOTTIPEL WHERE ID=5";
        // That this SELECT runs at all shows that the table is still there.
        sel.execQuery();
        QCOMPARE(sel.value(0).toString(), QStringLiteral("x:y"));
        // The column is found by a lower-case name although the server reports it as NOTE.
        QCOMPARE(sel.value(QStringLiteral("note")).toString(), nasty);

        // A NUL inside a literal of a plain statement stays in the literal.
        SqlStatement plain(&db, &tr);
        // QChar(0) is added on its own because a NUL inside the C++ literal would be easy to lose
        // on the way to a QString.
        plain.sql << QStringLiteral("INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO) VALUES (6, 'a") + QChar(0) +
                         QStringLiteral("b')");
        plain.execQuery();
        SqlStatement length(&db, &tr);
        length.sql << "SELECT OCTET_LENGTH(NUMEROCONTRATTO) FROM LOTTIPEL WHERE ID=6";
        length.execQuery();
        // The bytes are a, NUL and b; a text cut at the NUL could not give 3.
        QCOMPARE(length.value(0).toInt(), 3);
        tr.commit();
    }

    // A note reads back whole whatever its length: written in segments, read to its end (to the
    // length asked first on the embedded engine, to the end of its segments through the server).
    void notesReadBackWhole_data()
    {
        QTest::addColumn<int>("length");
        // The lengths lie on both sides of 32000 and of 65535, the most a single Firebird blob
        // segment can hold; the last one needs several segments.
        for (int length : {1, 31999, 32000, 32001, 32768, 65535, 65536, 200001})
            QTest::addRow("%d", length) << length;
    }
    void notesReadBackWhole()
    {
        QFETCH(int, length);
        lptest::TempDatabase file(QStringLiteral("notes.fdb"), viaServer());
        Database db;
        createCompany(file, db);
        Transaction tr(&db);
        tr.start();
        const QString letters = QStringLiteral("abc\u00E8\u20AC xyz\r\n0123456789");
        QString note;
        // The shift i / 13 keeps the pattern from repeating. With 21 letters, i * 7 alone would
        // give the places 0, 7, 14 over and over; with the shift, i = 13 gives (91 + 1) % 21 = 8
        // instead of 7. A piece lost, doubled or swapped therefore changes the text.
        for (int i = 0; i < length; ++i)
            note += letters[(i * 7 + i / 13) % letters.size()];
        SqlStatement ins(&db, &tr);
        ins.sql << "INSERT INTO LOTTIPEL (ID, NOTE) VALUES (:ID, :NOTE)";
        // One statement runs twice with new parameters. The second note is shorter, 32769
        // characters for a length of 65536, so anything left over from the first would show when
        // row 2 is read.
        for (int id : {1, 2}) {
            ins.setParam(QStringLiteral("ID"), id);
            ins.setParam(QStringLiteral("NOTE"), id == 1 ? note : note.left(length / 2 + 1));
            ins.execQuery();
        }
        SqlStatement sel(&db, &tr);
        sel.sql << "SELECT ID, NOTE, OCTET_LENGTH(NOTE) FROM LOTTIPEL ORDER BY ID";
        sel.execQuery();
        // Every letter used takes one byte in Windows-1252, so the stored bytes equal the length
        // in characters. This check tells a note cut while writing from one cut while reading.
        QCOMPARE(sel.value(2).toInt(), length);
        QCOMPARE(sel.value(1).toString(), note);
        sel.next();
        QCOMPARE(sel.value(1).toString(), note.left(length / 2 + 1));
        tr.commit();
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
