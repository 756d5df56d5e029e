// Connections to a server that is restarted, crashes, ends a connection or shuts its database
// down: what was running fails with the server's message and is never sent again, the
// transactions of the connection are over, and the next transaction started on it attaches the
// database again (once: a reconnection that fails says so, leaves the connection as it was and
// is tried again by the next action). The other connections learn of the loss without a ping on
// the normal path. An embedded connection that the engine ends stays ended until it is closed and
// opened again.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/RestartableServer.h"
#include "tests/support/TempDatabase.h"

#include <QProcess>
#include <QtTest>

using namespace lp;

namespace {

enum class Fine { Arresto, Crash, Amministratore, ChiusuraDatabase };

QString reattachPrefix() { return DatabaseError::reattachFailed(QString()); }

} // namespace

Q_DECLARE_METATYPE(Fine)

class TestServerRestart : public QObject {
    Q_OBJECT

    lptest::RestartableServer m_server;
    QString m_name;

    void connect(Database& db)
    {
        db.databaseName = m_name;
        db.params = m_server.connectionParams();
        db.open();
    }

    void exec(Database& db, Transaction& tr, const QString& sql)
    {
        SqlStatement s(&db, &tr);
        s.sql << sql;
        s.execQuery();
    }

    QString isql(const QString& script) { return m_server.isql(m_name, script); }

    // The notes of T as another client reads them, in order.
    QStringList notes()
    {
        QStringList lines;
        const QString out = isql(QStringLiteral("SET HEADING OFF; SELECT NOTA FROM T WHERE ID > 1000 ORDER BY ID;"));
        for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        return lines;
    }

    void gfix(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("gfix"), QStringList(args) << QStringLiteral("-user") << QStringLiteral("SYSDBA")
                                                          << QStringLiteral("-password") << m_server.password() << m_name);
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    // Ends the connections as the row says; the server is up again afterwards, except for a shut
    // database, which stays shut until reopen().
    void end(Fine how)
    {
        switch (how) {
        case Fine::Arresto:
            m_server.stop();
            QVERIFY(m_server.start());
            break;
        case Fine::Crash:
            m_server.kill();
            QVERIFY(m_server.start());
            break;
        case Fine::Amministratore:
            isql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                "AND MON$SYSTEM_FLAG = 0; COMMIT;"));
            break;
        case Fine::ChiusuraDatabase:
            gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")});
            break;
        }
    }
    void reopen(Fine how)
    {
        if (how == Fine::ChiusuraDatabase)
            gfix({QStringLiteral("-online")});
    }

    void endings()
    {
        QTest::addColumn<Fine>("how");
        QTest::newRow("server stopped and started again") << Fine::Arresto;
        QTest::newRow("server crashed and started again") << Fine::Crash;
        QTest::newRow("connection ended by the administrator") << Fine::Amministratore;
        QTest::newRow("database shut down, then online") << Fine::ChiusuraDatabase;
    }

private slots:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server.error()));
        m_name = m_server.databaseName(QStringLiteral("riavvio.fdb"));
        Database db;
        db.databaseName = m_name;
        db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(m_server.password()),
                     QStringLiteral("PAGE_SIZE 4096")};
        db.createDatabase();
        Transaction tr(&db);
        tr.start();
        exec(db, tr, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOTA VARCHAR(40))"));
        tr.commit();
        tr.start();
        exec(db, tr,
             QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                            "INSERT INTO T (ID, NOTA) VALUES (:I, 'riga ' || :I); I = I + 1; END END"));
        tr.commit();
    }

    void init()
    {
        QVERIFY(m_server.start());
        // A database left shut by a failed case.
        QProcess online;
        online.setStandardOutputFile(QProcess::nullDevice());
        online.setStandardErrorFile(QProcess::nullDevice());
        online.start(QStringLiteral("gfix"), {QStringLiteral("-online"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                              QStringLiteral("-password"), m_server.password(), m_name});
        online.waitForFinished(60000);
        isql(QStringLiteral("DELETE FROM T WHERE ID > 1000; COMMIT;"));
    }

    // A statement in a transaction that was active when the connection went fails with the
    // server's message; nothing of that transaction is committed, nothing is sent again, and the
    // user's repeated action goes through on a new attachment.
    void aStatementOnTheLostConnectionFailsAndTheNextWorks_data() { endings(); }
    void aStatementOnTheLostConnectionFailsAndTheNextWorks()
    {
        QFETCH(Fine, how);
        Database db;
        connect(db);
        Transaction tr(&db);
        tr.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        tr.start();
        exec(db, tr, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1001, 'prima')"));

        end(how);

        try {
            exec(db, tr, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1002, 'durante')"));
            QFAIL("a statement through the lost connection went through");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.connectionLost(), qPrintable(e.message()));
            QVERIFY(!e.message().isEmpty());
            QVERIFY2(!e.message().startsWith(reattachPrefix()), qPrintable(e.message()));   // the server's own text
        }
        QVERIFY(db.lost());
        QVERIFY(!db.ended());
        QVERIFY(db.connected());
        QVERIFY(!tr.inTransaction());
        QVERIFY(tr.endedByLoss());
        // Rolling back what the server has already dropped is no error.
        tr.rollbackRetaining();

        if (how == Fine::ChiusuraDatabase) {
            try {
                exec(db, tr, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1003, 'chiuso')"));
                QFAIL("a shut database was attached again");
            } catch (const DatabaseError& e) {
                QVERIFY2(e.message().startsWith(reattachPrefix()), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("shutdown")), qPrintable(e.message()));
            }
            QVERIFY(db.lost());
            reopen(how);
        }

        exec(db, tr, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1004, 'dopo')"));
        QVERIFY(!db.lost());
        QCOMPARE(db.attachmentNumber(), 1);
        tr.commit();
        QCOMPARE(notes(), QStringList{QStringLiteral("dopo")});
        // The old attachment is gone from the server; only the new one is there.
        QCOMPARE(isql(QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                     "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0;"))
                     .trimmed(),
                 QStringLiteral("1"));
    }

    // The first action after an end nobody noticed starts a transaction: it attaches again and
    // goes on at once (nothing had been sent), except on a database still shut down.
    void aTransactionStartAfterTheEndAttachesAgain_data() { endings(); }
    void aTransactionStartAfterTheEndAttachesAgain()
    {
        QFETCH(Fine, how);
        Database db;
        connect(db);
        Transaction lock(&db), main(&db);
        lock.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        lock.start();
        main.start();
        exec(db, main, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1001, 'non confermata')"));

        end(how);

        // As the lock check does: roll back, start again.
        lock.rollback();
        if (how == Fine::ChiusuraDatabase) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, lock.start());
            QVERIFY(db.lost());
            QVERIFY(!lock.inTransaction());
            reopen(how);
        }
        lock.start();
        QVERIFY(lock.inTransaction());
        QCOMPARE(db.attachmentNumber(), 1);
        exec(db, lock, QStringLiteral("UPDATE T SET ID=ID WHERE ID=1"));
        // The other transaction of the connection was ended with it: its work is not committed.
        QVERIFY(!main.inTransaction());
        QVERIFY(main.endedByLoss());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.commit());
        QVERIFY(!main.endedByLoss());
        lock.commit();
        QCOMPARE(notes(), QStringList());
    }

    // An embedded connection that the engine ends (no server restarted under it) is not attached
    // again: every action fails with the engine's message, and no work of it is committed, until
    // the program closes the connection and opens it again.
    void anEmbeddedConnectionEndedStaysEnded()
    {
        lptest::TempDatabase file(QStringLiteral("incorporato.fdb"));
        Database db;
        db.databaseName = file.path();
        db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                     QStringLiteral("PAGE_SIZE 4096")};
        db.createDatabase();
        QVERIFY(!db.throughServer());
        Transaction lock(&db), main(&db);
        lock.start();
        exec(db, lock, QStringLiteral("CREATE TABLE L (ID INTEGER)"));
        lock.commit();
        lock.start();
        main.start();
        exec(db, main, QStringLiteral("INSERT INTO L (ID) VALUES (1)"));

        Database admin;
        admin.databaseName = file.path();
        admin.params = lptest::connectionParams();
        admin.open();
        Transaction adminTr(&admin);
        adminTr.start();
        exec(admin, adminTr, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                            "AND MON$SYSTEM_FLAG = 0"));
        adminTr.commit();

        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, exec(db, main, QStringLiteral("INSERT INTO L (ID) VALUES (2)")));
            if (lock.inTransaction())
                lock.rollback();
            QVERIFY_THROWS_EXCEPTION(DatabaseError, lock.start());
            QVERIFY(db.ended());
            QVERIFY(!db.lost());
            QCOMPARE(db.attachmentNumber(), 0);
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.commit());
        db.close();
        QVERIFY(!db.ended());
        db.open();
        main.start();
        SqlStatement count(&db, &main);
        count.sql << "SELECT COUNT(*) FROM L";
        count.execQuery();
        QCOMPARE(count.value(0).toInt(), 0);
        main.commit();
    }

    // The names that go to a server, and those of a file of the embedded engine.
    void theNamesThatGoToAServer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("server");
        QTest::newRow("a server and a path") << "ufficio:/srv/dati/archivio.fdb" << true;
        QTest::newRow("a server, its port and an alias") << "localhost/3051:alfa" << true;
        QTest::newRow("a server and a drive") << "SRV:D:\\dati\\archivio.fdb" << true;
        QTest::newRow("a network path") << "\\\\SRV\\dati\\archivio.fdb" << true;
        QTest::newRow("a protocol") << "inet://ufficio/alfa" << true;
        QTest::newRow("a Linux file") << "/srv/dati/archivio.fdb" << false;
        QTest::newRow("a drive") << "C:\\dati\\archivio.fdb" << false;
        QTest::newRow("a file name") << "archivio.fdb" << false;
    }
    void theNamesThatGoToAServer()
    {
        QFETCH(QString, name);
        QFETCH(bool, server);
        Database db;
        db.databaseName = name;
        QCOMPARE(db.throughServer(), server);
    }

    // With the server down the reconnection fails, says so in the data layer's own words with the
    // client's message, and leaves the connection lost and its lists as they were; each action
    // tries again, and once the server is back the next one works. A list read before the
    // interruption keeps its rows, refuses to read on, and reads everything once opened again.
    void aReconnectionThatFailsLeavesThingsAsTheyWere()
    {
        Database db;
        connect(db);
        Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        Query list;
        list.database = &db;
        list.sql << "SELECT ID, NOTA FROM T ORDER BY ID";
        list.open();
        QVERIFY(list.fetchMore(10) > 0);
        const int read = list.fetchedRecordCount();
        QVERIFY(read < 1000);

        m_server.stop();

        Transaction other(&db);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                other.start();
                QFAIL("a transaction started with the server down");
            } catch (const DatabaseError& e) {
                QVERIFY(e.connectionLost());
                QVERIFY2(e.message().startsWith(reattachPrefix()), qPrintable(e.message()));
                QVERIFY2(e.message().size() > reattachPrefix().size(), qPrintable(e.message()));
            }
            QVERIFY(db.connected());
            QVERIFY(db.lost());
            QVERIFY(!other.inTransaction());
            QCOMPARE(db.attachmentNumber(), 0);
            QVERIFY(list.active());
            QCOMPARE(list.fetchedRecordCount(), read);
            QCOMPARE(list.valueAt(0, 1).toString(), QStringLiteral("riga 1"));
        }

        QVERIFY(m_server.start());
        other.start();
        QCOMPARE(db.attachmentNumber(), 1);
        QVERIFY(list.connectionRenewed());
        try {
            list.fetchMore(2000);
            QFAIL("a list of the old attachment read on");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), DatabaseError::listReadBeforeReattach());
        }
        QCOMPARE(list.fetchedRecordCount(), read);
        list.close();
        list.open();
        QVERIFY(!list.connectionRenewed());
        QCOMPARE(list.recordCount(), 1000);
        other.commit();
    }

    // A loss seen on one connection makes each of the others ask the server once, when one of
    // its transactions is next looked at: those to the same server find they are gone too and
    // attach again at their next action; an embedded one keeps its transaction and its work.
    void theOtherConnectionsLearnOfTheLoss()
    {
        Database first, second;
        connect(first);
        connect(second);
        Transaction tr1(&first), tr2(&second);
        tr1.start();
        tr2.start();
        lptest::TempDatabase local(QStringLiteral("locale.fdb"));
        Database embedded;
        embedded.databaseName = local.path();
        embedded.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(lptest::testPassword()),
                           QStringLiteral("PAGE_SIZE 4096")};
        embedded.createDatabase();
        Transaction trLocal(&embedded);
        trLocal.start();
        exec(embedded, trLocal, QStringLiteral("CREATE TABLE L (ID INTEGER)"));
        trLocal.commitRetaining();
        exec(embedded, trLocal, QStringLiteral("INSERT INTO L (ID) VALUES (7)"));

        m_server.stop();
        QVERIFY(m_server.start());

        QVERIFY_THROWS_EXCEPTION(DatabaseError, exec(first, tr1, QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
        QVERIFY(first.lost());
        QVERIFY(!tr2.inTransaction());
        QVERIFY(second.lost());
        QVERIFY(trLocal.inTransaction());
        QVERIFY(!embedded.lost());

        exec(second, tr2, QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (1001, 'seconda')"));
        tr2.commit();
        trLocal.commit();
        trLocal.start();
        SqlStatement read(&embedded, &trLocal);
        read.sql << "SELECT ID FROM L";
        read.execQuery();
        QCOMPARE(read.value(0).toInt(), 7);
        QCOMPARE(notes(), QStringList{QStringLiteral("seconda")});
    }

    // Closing a connection that was lost raises nothing and leaves nothing open; opened again, it
    // works.
    void closingALostConnection()
    {
        Database db;
        connect(db);
        Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        Query list;
        list.database = &db;
        list.sql << "SELECT ID FROM T";
        list.open();
        m_server.kill();
        QVERIFY(m_server.start());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, exec(db, tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
        QVERIFY(list.active());
        db.close();
        QVERIFY(!db.connected());
        QVERIFY(!db.lost());
        QVERIFY(!list.active());
        QVERIFY(!tr.endedByLoss());
        db.open();
        list.open();
        QCOMPARE(list.recordCount(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_serverrestart.moc"
