// The lot window when its company database is on a server and the connection goes for good (the
// server ends it and will not let the window attach again): every path a user takes (scrolling,
// Edit, the refresh, closing) ends in a message and a window that still closes, and another lot
// window of the same host keeps working. On a server of the test's own on loopback.

#include "tests/lotwindow/FinestraLotti.h"
#include "tests/lotwindow/SuiteLotti.h"
#include "tests/support/RestartableServer.h"
#include "tests/support/TempDatabase.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

class TestLottiPelServer : public QObject {
    Q_OBJECT

    // Attachments to the company database other than the one asking.
    QStringList connessioni(lptest::SuiteLotti& suite)
    {
        return suite.righe({"SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS",
                            "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"});
    }

private slots:
    void aLostConnectionLeavesTheWindowUsableAndTheOthersWorking()
    {
        lptest::RestartableServer server;
        if (!server.start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + server.error()));
        lptest::SuiteLotti suite(2000);
        QVERIFY2(suite.pronta(), qPrintable(suite.errore()));
        QVERIFY(suite.suServer(server.server(), server.password()));

        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        lptest::FinestraLotti a;
        const QStringList prima = connessioni(suite);
        a.finestra = suite.apri(1, 77);
        QVERIFY(a.finestra);
        QCOMPARE(watcher.boxes(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(a.finestra));
        QStringList diA;
        for (const QString& c : connessioni(suite))
            if (!prima.contains(c))
                diA << c;
        QVERIFY(!diA.isEmpty());
        lptest::FinestraLotti b;
        b.finestra = suite.apri(2, 78);
        QVERIFY(b.finestra);
        QVERIFY(QTest::qWaitForWindowExposed(b.finestra));
        QCOMPARE(watcher.boxes(), QStringList());

        // The server ends the first window's connection, and its password changes meanwhile: the
        // window cannot attach again, while the other window's connection stays.
        suite.esegui({QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID IN (%1)").arg(diA.join(u','))});
        suite.cambiaPasswordServer(server.password() + QStringLiteral("x"));

        // Scrolling to rows not read yet: the bar and the wheel.
        a.finestra->activateWindow();
        QScrollBar* barra = a.griglia()->verticalScrollBar();
        barra->setValue(barra->maximum());
        QTest::qWait(300);
        QWheelEvent rotella(QPointF(50, 50), a.griglia()->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -1200),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(a.griglia()->viewport(), &rotella);
        QTest::qWait(300);
        watcher.clear();

        // Edit: the lot cannot be checked.
        QTest::mouseClick(a.bottone(0, "ButtonEdit"), Qt::LeftButton);
        QTRY_VERIFY(!watcher.boxes().isEmpty());
        QCOMPARE(a.paginaCorrente(), 0);
        watcher.clear();

        // The refresh: the server's message.
        QTest::mouseClick(a.bottone(0, "ButtonAggiorna"), Qt::LeftButton);
        QTRY_VERIFY(!watcher.boxes().isEmpty());
        QVERIFY2(watcher.boxes().first().startsWith(QStringLiteral("Error: ")), qPrintable(watcher.boxes().join(u'|')));
        watcher.clear();

        // The window still closes and goes.
        QPointer<QWidget> finestraA = a.finestra;
        QVERIFY(a.finestra->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(finestraA.isNull());

        // The other window reads and writes its database.
        watcher.clear();
        b.finestra->activateWindow();
        b.scegliRiga(3);
        const QString id = b.idCorrente();
        QTest::mouseClick(b.bottone(0, "ButtonEdit"), Qt::LeftButton);
        QCOMPARE(b.paginaCorrente(), 1);
        b.scrivi("EditNumeroLotto", QStringLiteral("VIVO"));
        QTest::mouseClick(b.bottone(1, "ButtonMemorizza"), Qt::LeftButton);
        QCOMPARE(watcher.boxes(), QStringList());
        QCOMPARE(suite.righe({QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID=") + id}), QStringList{"VIVO"});
        QVERIFY(b.finestra->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestLottiPelServer)
#include "tst_lottipelserver.moc"
