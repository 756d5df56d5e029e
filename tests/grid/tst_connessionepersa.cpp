// The lot list when its connection is gone (the server stopped, the attachment cut): storing the
// layout as the list closes, closing the connection of a window going away, a title ordering and
// F6 all end with the server's message, or quietly while the window goes away; nothing is thrown
// out of a handler and the window can still be closed.

#include "platform/db/SqlStatement.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/grid/ListaLotti.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDatabase.h"

#include <QtTest>

using gridtest::CompanyFixture;
using gridtest::ListaLotti;

namespace {

// Cuts the attachment of db from another connection, as a server that went away does.
void tagliaConnessione(CompanyFixture& ditta)
{
    const QVariant id = ditta.value(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    lp::Database altro;
    altro.databaseName = ditta.db.databaseName;
    altro.params = lptest::connectionParams();
    altro.open();
    {
        lp::Transaction t(&altro);
        t.start();
        lp::SqlStatement s(&altro, &t);
        s.sql = QStringList{QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ") + id.toString()};
        s.execQuery();
        t.commit();
    }
    altro.close();
}

// The layout differs from the stored one, so that closing the list has something to write.
void allargaColonna(TKBXGrid& grid)
{
    grid.column(0).setWidth(grid.column(0).width() + 17);
}

} // namespace

class TestConnessionePersa : public QObject {
    Q_OBJECT
private slots:
    void theListOnScreenClosesWithTheServersMessage()
    {
        CompanyFixture ditta(20);
        ListaLotti lista(ditta);
        lista.mostra();
        lista.apri();
        allargaColonna(*lista.GridLottiPel);
        tagliaConnessione(ditta);
        lptest::MessageRecorder messaggi;
        bool lanciato = false;
        try {
            lista.chiudi();
        } catch (...) {
            lanciato = true;
        }
        QVERIFY(!lanciato);
        QVERIFY(!lista.QueryLottiPel.active());
        QCOMPARE(messaggi.records().size(), 1);
        QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Error);
    }

    // The services object's destructor closes the database: its rollback fails and the datasets
    // are closed while the window is already gone.
    void theConnectionOfAWindowGoingAwayClosesQuietly()
    {
        CompanyFixture ditta(20);
        lptest::MessageRecorder messaggi;
        {
            ListaLotti lista(ditta);
            lista.mostra();
            lista.apri();
            allargaColonna(*lista.GridLottiPel);
            tagliaConnessione(ditta);
            lista.finestra.hide();
            bool lanciato = false;
            try {
                ditta.db.close();
            } catch (...) {
                lanciato = true;
            }
            QVERIFY(!lanciato);
            QVERIFY(!lista.QueryLottiPel.active());
        }
        QCOMPARE(messaggi.texts(), QStringList{});
    }

    void commandsOnALostConnectionShowTheMessage_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("title double-click") << "titolo";
        QTest::newRow("F6") << "f6";
        QTest::newRow("F9, then Personalizza Griglia") << "personalizza";
    }

    void commandsOnALostConnectionShowTheMessage()
    {
        QFETCH(QString, comando);
        CompanyFixture ditta(20);
        ListaLotti lista(ditta);
        lista.mostra();
        lista.apri();
        tagliaConnessione(ditta);
        lptest::MessageRecorder messaggi;
        TKBXGrid& grid = *lista.GridLottiPel;
        grid.setFocus();
        if (comando == QLatin1String("titolo")) {
            gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        } else if (comando == QLatin1String("f6")) {
            QTest::keyClick(&grid, Qt::Key_F6);
        } else {
            QTest::keyClick(&grid, Qt::Key_F9);
            grid.voce(TKBXGrid::MenuPersonalizza)->trigger();
        }
        QCoreApplication::processEvents();
        QVERIFY(!messaggi.records().isEmpty());
        QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Error);
        // The window can still be closed.
        lista.finestra.close();
    }
};

QTEST_MAIN(TestConnessionePersa)
#include "tst_connessionepersa.moc"
