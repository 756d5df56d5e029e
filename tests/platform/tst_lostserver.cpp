// The company database on a server of its own on loopback, whose server stops under a live grid:
// scrolling, moving and closing show the server's message or close quietly, and nothing brings the
// program down, not even a before-close handler that tries to write through the dead connection.

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RestartableServer.h"

#include <QScrollBar>
#include <QtTest>

using namespace lp;

class TestLostServer : public QObject {
    Q_OBJECT

    lptest::RestartableServer m_server;
    QString m_name;

    void connect(Database& db)
    {
        db.databaseName = m_name;
        db.params = m_server.connectionParams();
        db.open();
    }

private slots:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server.error()));
        m_name = m_server.databaseName(QStringLiteral("ditta.fdb"));
        Database db;
        lptest::creaDitta(db, m_name, m_server.password());
        Transaction tr(&db);
        tr.start();
        SqlStatement fill(&db, &tr);
        fill.sql << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                 << "  WHILE (I <= 20000) DO BEGIN"
                 << "    INSERT INTO LOTTIPEL (ID, NUMEROLOTTO, NOTE) VALUES (:I, 'L' || MOD(:I, 1000), 'nota ' || :I);"
                 << "    I = I + 1;"
                 << "  END"
                 << "END";
        fill.execQuery();
        tr.commit();
    }

    void theServerStopsUnderALiveGrid()
    {
        lptest::MessageRecorder boxes;
        auto db = std::make_unique<Database>();
        connect(*db);
        auto tr = std::make_unique<Transaction>(db.get());
        tr->params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        db->setDefaultTransaction(tr.get());
        auto list = std::make_unique<Query>();
        list->database = db.get();
        list->sql << "SELECT ID, NUMEROLOTTO, NOTE FROM LOTTIPEL";
        // As the grid's layout memory does: it writes when the list closes.
        int saves = 0;
        list->beforeClose = [&](DataSet&) {
            ++saves;
            SqlStatement save(db.get(), tr.get());
            save.sql << "UPDATE LOTTIPEL SET NUMEROLOTTO=NUMEROLOTTO WHERE ID=1";
            save.execQuery();
        };
        auto grid = std::make_unique<DBGrid>();
        grid->setReadOnly(true);
        grid->dataSource()->setDataSet(list.get());
        list->open();
        grid->resize(600, 300);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QTRY_VERIFY(grid->model()->rowCount() > 5);
        const int before = list->fetchedRecordCount();
        grid->grab();   // the cells on screen, the notes' lines among them, are painted once

        m_server.stop();

        // What is on screen stays readable: a text blob's line is not asked of the server again.
        grid->grab();
        QCOMPARE(grid->model()->data(grid->model()->index(0, 3)).toString(), QStringLiteral("nota 1"));

        // Scrolling far down needs rows the server can no longer send.
        for (int i = 0; i < 200 && boxes.records().isEmpty(); ++i) {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().first().kind, MessageKind::Error);
        QVERIFY(!boxes.records().first().text.isEmpty());
        QVERIFY(list->fetchedRecordCount() >= before);
        QVERIFY(list->allFetched());
        grid->setFocus();
        QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(list->recNo(), 1);
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(list->recNo(), list->fetchedRecordCount());

        // A commit through the dead connection raises (the caller shows it) and closes the list,
        // although the list's before-close handler cannot write either.
        QVERIFY_THROWS_EXCEPTION(Error, tr->commit());
        QVERIFY(!list->active());
        QCOMPARE(saves, 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, list->open());
        QVERIFY(!list->active());

        // Opened again on a live transaction handle is impossible; closing everything in the
        // order of the services object (connection first) raises nothing.
        db->close();
        QVERIFY(!db->connected());
        db.reset();
        grid.reset();
        list.reset();
        tr.reset();
    }

    // The connection goes while the list is open: the connection's close closes the list,
    // whose handler fails, and the program goes on.
    void closingADeadConnectionClosesItsLists()
    {
        if (m_server.port() == 0)
            QSKIP("no server");
        QVERIFY(m_server.start());
        Database db;
        connect(db);
        Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        Query list;
        list.database = &db;
        list.sql << "SELECT ID FROM LOTTIPEL";
        list.beforeClose = [&](DataSet&) {
            SqlStatement save(&db, &tr);
            save.sql << "UPDATE LOTTIPEL SET ID=ID WHERE ID=1";
            save.execQuery();
        };
        list.open();
        m_server.stop();
        db.close();   // must not raise
        QVERIFY(!list.active());
        QVERIFY(!tr.inTransaction());
    }

    void cleanupTestCase() {}
};

QTEST_MAIN(TestLostServer)
#include "tst_lostserver.moc"
