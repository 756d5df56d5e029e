// The lot window when the server of its company database is restarted under it: the first thing
// the user does afterwards works without restarting the host (refresh, Edit and Memorizza, Nuovo,
// Elimina, Metti in uso, an ordering by title, the lock between two users), and what it wrote is
// in the database as another client reads it; with the server down the window says so, keeps
// what the user typed and stays usable, and once the server is back the same command saves it.
// Real windows through the exported entry, on a server of the test's own on loopback.

#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "tests/lotwindow/FinestraLotti.h"
#include "tests/lotwindow/SuiteLotti.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RestartableServer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QtTest>

namespace {
enum class Azione { Aggiorna, Modifica, Nuovo, Elimina, MettiInUso, Ordina };
}
Q_DECLARE_METATYPE(Azione)

class TestLottiPelRiavvio : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::RestartableServer> m_server;
    std::unique_ptr<lptest::SuiteLotti> m_suite;
    lptest::FinestraLotti f;

    // The company database as isql-fb reads it: one line per row, the values separated by blanks.
    QStringList isql(const QString& select)
    {
        const QString out =
            m_server->isql(m_suite->nomeArchivio(), QStringLiteral("SET HEADING OFF; SET LIST OFF; %1;").arg(select));
        QStringList righe;
        for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!l.trimmed().isEmpty())
                righe << l.simplified();
        return righe;
    }

    QWidget* apri(int utente, int id)
    {
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        QWidget* w = m_suite->apri(utente, id);
        if (w && !QTest::qWaitForWindowExposed(w))
            return nullptr;
        return watcher.boxes().isEmpty() ? w : nullptr;
    }

    void riavvia(bool crash = false)
    {
        crash ? m_server->kill() : m_server->stop();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }

    // Puts the list on the lot with that id.
    bool vaiA(lptest::FinestraLotti& w, const QString& id)
    {
        for (int r = 0; r < w.griglia()->model()->rowCount(); ++r) {
            w.scegliRiga(r);
            if (w.idCorrente() == id)
                return true;
        }
        return false;
    }

    void primaAzione()
    {
        QFETCH(Azione, azione);
        QFETCH(bool, crash);
        const QString libero =
            isql(QStringLiteral("SELECT FIRST 1 ID FROM LOTTIPEL WHERE INUSO = 0 AND NUMEROLOTTO IS NOT NULL AND "
                                "CODICEARTICOLO IS NOT NULL AND CODICEFORNITORE IS NOT NULL ORDER BY ID DESC"))
                .value(0);
        QVERIFY(!libero.isEmpty());
        QVERIFY(vaiA(f, libero));

        riavvia(crash);

        switch (azione) {
        case Azione::Aggiorna: {
            m_suite->esegui({"INSERT INTO LOTTIPEL (ID, NUMEROLOTTO, INUSO) VALUES (9001, 'ALTRI', 0)"});
            QCOMPARE(f.clic(f.bottone(0, "ButtonAggiorna")), QStringList());
            QCOMPARE(f.idCorrente(), libero);
            QTRY_COMPARE(f.griglia()->model()->rowCount(), 31);
            QVERIFY(vaiA(f, QStringLiteral("9001")));
            QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("ALTRI"));
            break;
        }
        case Azione::Modifica:
            QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")).join(u'|'), QString());
            QCOMPARE(f.paginaCorrente(), 1);
            f.scrivi("EditNumeroLotto", QStringLiteral("DOPO"));
            QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
            QCOMPARE(f.paginaCorrente(), 0);
            QCOMPARE(isql(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID=") + libero),
                     QStringList{QStringLiteral("DOPO")});
            QCOMPARE(f.idCorrente(), libero);
            QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("DOPO"));
            break;
        case Azione::Nuovo: {
            QCOMPARE(f.clic(f.bottone(0, "ButtonNuovo")), QStringList());
            QCOMPARE(f.paginaCorrente(), 1);
            const QString id = f.casella("EditID")->text();
            f.scrivi("EditNumeroLotto", QStringLiteral("NUOVO"));
            QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
            QCOMPARE(f.paginaCorrente(), 0);
            QCOMPARE(isql(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID=") + id), QStringList{QStringLiteral("NUOVO")});
            QCOMPARE(f.idCorrente(), id);
            break;
        }
        case Azione::Elimina:
            QCOMPARE(f.clic(f.bottone(0, "ButtonElimina"), {"Yes"}),
                     QStringList{QStringLiteral("Confirmation: Confermare l'eliminazione del lotto?")});
            QCOMPARE(isql(QStringLiteral("SELECT COUNT(*) FROM LOTTIPEL WHERE ID=") + libero), QStringList{"0"});
            QCOMPARE(f.griglia()->model()->rowCount(), 29);
            break;
        case Azione::MettiInUso:
            QCOMPARE(f.clic(f.bottone(0, "ButtonMettiInUso"), {"Yes"}),
                     QStringList{QStringLiteral("Confirmation: Mettere in uso il lotto selezionato?")});
            QCOMPARE(isql(QStringLiteral("SELECT L.ID, P.INUSO FROM LOTTI L JOIN LOTTIPEL P ON P.ID = L.ID WHERE L.ID=") + libero),
                     QStringList{libero + QStringLiteral(" 1")});
            QCOMPARE(f.in<QCheckBox>(0, "CheckInUso")->isChecked(), true);
            break;
        case Azione::Ordina: {
            lptest::ModalScript watcher(lptest::ModalScript::Watching);
            QHeaderView* titoli = f.griglia()->horizontalHeader();
            int colonna = 0;
            while (colonna < f.griglia()->model()->columnCount() &&
                   f.griglia()->model()->headerData(colonna, Qt::Horizontal).toString() != QLatin1String("ID"))
                ++colonna;
            const QPoint centro(titoli->sectionViewportPosition(colonna) + titoli->sectionSize(colonna) / 2, titoli->height() / 2);
            QTest::mouseDClick(titoli->viewport(), Qt::LeftButton, {}, centro);
            QCOMPARE(watcher.boxes().join(u'|'), QString());
            QTest::mouseDClick(titoli->viewport(), Qt::LeftButton, {}, centro);
            QCOMPARE(watcher.boxes().join(u'|'), QString());
            QTRY_COMPARE(f.griglia()->model()->rowCount(), 30);
            f.scegliRiga(0);
            QCOMPARE(f.idCorrente(), isql(QStringLiteral("SELECT MAX(ID) FROM LOTTIPEL")).value(0));
            break;
        }
        }
        // The window closes as usual, saving its place through the new connection.
        f.finestra->move(f.finestra->x() + 13, f.finestra->y());
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        QVERIFY(f.finestra->close());
        QCOMPARE(watcher.boxes(), QStringList());
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<lptest::RestartableServer>();
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server->error()));
    }

    void init()
    {
        QVERIFY(m_server->start());
        m_suite = std::make_unique<lptest::SuiteLotti>(30);
        QVERIFY2(m_suite->pronta(), qPrintable(m_suite->errore()));
        QVERIFY(m_suite->suServer(m_server->server(), m_server->password()));
        f.finestra = apri(1, 77);
        QVERIFY(f.finestra);
    }

    void cleanup()
    {
        m_suite.reset();
        f.finestra = nullptr;
    }

    void cleanupTestCase() { m_server.reset(); }

    // Whatever the user does first after the restart works, as it would have before it.
    void theFirstActionAfterARestartWorks_data()
    {
        QTest::addColumn<Azione>("azione");
        QTest::addColumn<bool>("crash");
        QTest::newRow("refresh") << Azione::Aggiorna << false;
        QTest::newRow("refresh, after a crash") << Azione::Aggiorna << true;
        QTest::newRow("Edit and Memorizza") << Azione::Modifica << false;
        QTest::newRow("Edit and Memorizza, after a crash") << Azione::Modifica << true;
        QTest::newRow("Nuovo and Memorizza") << Azione::Nuovo << false;
        QTest::newRow("Elimina") << Azione::Elimina << false;
        QTest::newRow("Metti in uso") << Azione::MettiInUso << false;
        QTest::newRow("ordering by title") << Azione::Ordina << false;
    }
    void theFirstActionAfterARestartWorks()
    {
        try {
            primaAzione();
        } catch (const lp::Error& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    // With the server down each command says so and the window stays as it was, with what the
    // user typed; once the server is back the same commands work.
    void withTheServerDownTheWindowWaitsForIt()
    {
        const QString id = f.idCorrente();
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        f.scrivi("EditNumeroLotto", QStringLiteral("SCRIT"));
        f.scrivi("EditNumeroContratto", QStringLiteral("CTR-ATTESA"));

        m_server->stop();

        QStringList boxes = f.clic(f.bottone(1, "ButtonMemorizza"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(lp::displayedMessageText(
                     QStringLiteral("Error: Errore interno durante il salvataggio dei dati:\r") +
                     lp::DatabaseError::reattachFailed(QString()))),
                 qPrintable(boxes.first()));
        QCOMPARE(f.paginaCorrente(), 1);
        QCOMPARE(f.casella("EditNumeroLotto")->text(), QStringLiteral("SCRIT"));
        QCOMPARE(f.casella("EditNumeroContratto")->text(), QStringLiteral("CTR-ATTESA"));
        // Again: the same message, nothing lost.
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")).size(), 1);
        QCOMPARE(f.casella("EditNumeroLotto")->text(), QStringLiteral("SCRIT"));

        QVERIFY(m_server->start());
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(f.paginaCorrente(), 0);
        QCOMPARE(isql(QStringLiteral("SELECT NUMEROCONTRATTO, NUMEROLOTTO FROM LOTTIPEL WHERE ID=") + id),
                 QStringList{QStringLiteral("CTR-ATTESA SCRIT")});
        // The descriptions of the lot shown are looked up (their 200 ms timers) before the server
        // stops again.
        QTest::qWait(500);

        m_server->stop();
        // Edit cannot check the lot, the refresh cannot read the list: the messages, and the
        // window stays browsing with the list it has.
        boxes = f.clic(f.bottone(0, "ButtonEdit"));
        QCOMPARE(boxes, QStringList{QStringLiteral("Warning: Attenzione: il lotto selezionato \u00E8 in uso da parte di un "
                                                   "altro utente o \u00E8 gi\u00E0 stato eliminato")});
        QCOMPARE(f.paginaCorrente(), 0);
        boxes = f.clic(f.bottone(0, "ButtonAggiorna"));
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Error: ")), qPrintable(boxes.join(u'|')));

        QVERIFY(m_server->start());
        QCOMPARE(f.clic(f.bottone(0, "ButtonAggiorna")), QStringList());
        QTRY_COMPARE(f.griglia()->model()->rowCount(), 30);
        QVERIFY(vaiA(f, id));
        QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("SCRIT"));
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        QCOMPARE(f.paginaCorrente(), 1);
        f.clic(f.bottone(1, "ButtonAnnulla"));
    }

    // After the restart the lot check works again between two users: a lot that another user is
    // changing is refused at once, and free again once he has finished.
    void theLockBetweenTwoUsersWorksAfterARestart()
    {
        lptest::FinestraLotti b;
        b.finestra = apri(2, 78);
        QVERIFY(b.finestra);
        const QString id = f.idCorrente();

        riavvia();

        // A change of the lot not yet committed, by another user's program.
        lp::Database altro;
        altro.databaseName = m_suite->nomeArchivio();
        altro.params = m_server->connectionParams();
        altro.open();
        lp::Transaction modifica(&altro);
        modifica.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        modifica.start();
        {
            lp::SqlStatement s(&altro, &modifica);
            s.sql << QStringLiteral("UPDATE LOTTIPEL SET NUMEROLOTTO = 'X' WHERE ID=") + id;
            s.execQuery();
        }
        b.finestra->activateWindow();
        QVERIFY(vaiA(b, id));
        for (lptest::FinestraLotti* w : {&f, &b}) {
            const QStringList boxes = w->clic(w->bottone(0, "ButtonEdit"));
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().contains(QStringLiteral("in uso da parte di un altro utente")), qPrintable(boxes.first()));
            QCOMPARE(w->paginaCorrente(), 0);
        }
        modifica.rollback();
        QCOMPARE(b.clic(b.bottone(0, "ButtonEdit")), QStringList());
        QCOMPARE(b.paginaCorrente(), 1);
        b.clic(b.bottone(1, "ButtonAnnulla"));
        QVERIFY(b.finestra->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestLottiPelRiavvio)
#include "tst_lottipelriavvio.moc"
