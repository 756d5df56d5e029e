// The company's server restarted under the open windows of a workstation: the lot window, a
// query result on screen, a print preview. Each window says what happened and stays usable, and
// after the restart the next action works without starting the host again. The server is one of
// the test's own, so that the shared test server is never stopped.

#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RestartableServer.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::FinestraQuery;

namespace {

bool comandiAttivi(const FinestraLotti& f)
{
    for (const char* b : {"ButtonNuovo", "ButtonElimina", "ButtonEdit", "ButtonChiudi", "ButtonAggiorna"})
        if (!f.bottone(0, b)->isEnabled())
            return false;
    return f.griglia()->isEnabled() && f.paginaCorrente() == 0;
}

} // namespace

class TestPercorsiRiavvio : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::RestartableServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<lptest::RestartableServer>();
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server->error()));
    }


    // The refresh button while the server is away tells so once; once the server is back the
    // refresh connects again and the window works on.
    // A test that failed with the server stopped leaves it so: the next one starts it again.
    void init() { m_server->start(); }

    void laFinestraDeiLottiDopoIlRiavvio()
    {
        percorsi::Ditta ditta(true, 30, m_server->server(), m_server->password());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 701);
        QVERIFY(f.finestra);
        QCOMPARE(m.boxes(), QStringList());
        f.scegliRiga(3);
        const QString id = f.idCorrente();

        m_server->stop();
        const QStringList fermo = clic(m, f.bottone(0, "ButtonAggiorna"));
        QVERIFY2(fermo.size() == 1, qPrintable(fermo.join(u'|')));
        QVERIFY2(fermo.first().startsWith(QStringLiteral("Error: ")), qPrintable(fermo.first()));
        QTest::qWait(400);   // the description timers of the frames find nothing to ask
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(comandiAttivi(f));
        // Still away: the same message, once.
        QCOMPARE(clic(m, f.bottone(0, "ButtonAggiorna")).size(), 1);
        QVERIFY(comandiAttivi(f));

        QVERIFY(m_server->start());
        QCOMPARE(clic(m, f.bottone(0, "ButtonAggiorna")), QStringList());
        QVERIFY(comandiAttivi(f));
        QCOMPARE(percorsi::colonna(f.griglia(), 1), ditta.righe(QStringLiteral("SELECT ID FROM LOTTIPEL ORDER BY ID")));
        f.scegliRiga(3);
        QCOMPARE(f.idCorrente(), id);
        QCOMPARE(clic(m, f.bottone(0, "ButtonEdit")), QStringList());
        f.scrivi("EditNumeroLotto", QStringLiteral("DOPO1"));
        QCOMPARE(clic(m, f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(ditta.valore(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID = ") + id), QStringLiteral("DOPO1"));
        QVERIFY(f.finestra->close());
    }

    // A result on screen: what it holds stays readable while the server is away; once the server
    // is back the next run of the same window works.
    void laQueryDopoIlRiavvio()
    {
        percorsi::Ditta ditta(true, 30, m_server->server(), m_server->password());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 711);
        QVERIFY(f.finestra);
        bool rieseguita = false;
        QStringList scatole;
        QVERIFY(percorsi::conQuery(m, f, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO"});
            QVERIFY(q.esegui(m));
            const QStringList prima = q.righeRisultato({"ID", "NUMEROLOTTO"});
            QCOMPARE(prima.size(), 30);
            m_server->stop();
            const QStringList conta = clic(m, q.bottone("ButtonNRec"));
            QVERIFY(!conta.isEmpty());
            QCOMPARE(conta.first(), QStringLiteral("Plain: Numero record presenti: 30"));
            QCOMPARE(q.righeRisultato({"ID", "NUMEROLOTTO"}), prima);
            QVERIFY(m_server->start());
            clic(m, q.bottone("ButtonRitornaQuery"));
            m.clear();
            rieseguita = q.esegui(m);
            scatole = m.boxes();
            QVERIFY(q.finestra->isVisible());
            if (rieseguita)
                QCOMPARE(q.righeRisultato({"ID", "NUMEROLOTTO"}), prima);
        }));
        QVERIFY(f.finestra->close());
        QVERIFY2(rieseguita, qPrintable(QStringLiteral("the query did not run again after the server's restart: %1")
                                            .arg(scatole.join(u'|'))));
    }

    // The print engine's preview keeps its pages while the server is away: saved as PDF after
    // the server stopped, every lot is there.
    void lAnteprimaDuranteIlRiavvio()
    {
        percorsi::Ditta ditta(true, 30, m_server->server(), m_server->password());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        const QStringList lotti = ditta.righe(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE NUMEROLOTTO IS NOT NULL"));
        const QString pdf = ditta.cartella() + QStringLiteral("/anteprima.pdf");
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 721);
        QVERIFY(f.finestra);
        m.on(QStringLiteral("TitStForm"), [&](QDialog& d) {
            clic(m, percorsi::bottoneDi(&d, QStringLiteral("Semplice/Veloce (tecn. Cristal Report (TM))")));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("OKBtn")));
        });
        m.on(QStringLiteral("DialogoSalvaFile"), [&](QDialog& d) {
            auto& scelta = static_cast<QFileDialog&>(d);
            lptest::chooseFile(scelta, pdf);
        });
        bool ristampata = false;
        QStringList scatoleRistampa;
        QVERIFY(percorsi::conQuery(m, f, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO"});
            QVERIFY(q.esegui(m));
            clic(m, q.bottone("ButtonStampa"));
            QWidget* anteprima = nullptr;
            QTRY_VERIFY((anteprima = [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->objectName() == QLatin1String("AnteprimaStampa"))
                        return w;
                return static_cast<QWidget*>(nullptr);
            }()));
            m_server->stop();
            clic(m, anteprima->findChild<QAbstractButton*>(QStringLiteral("ButtonSalvaPdf")));
            anteprima->close();
            QVERIFY(m_server->start());
            QVERIFY(q.vistaRisultato());
            // Once the server is back the next print shows its preview again.
            m.clear();
            clic(m, q.bottone("ButtonStampa"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("AnteprimaStampa"))
                    anteprima = w;
            ristampata = anteprima && anteprima->isVisible();
            scatoleRistampa = m.boxes();
            if (ristampata)
                anteprima->close();
        }));
        QVERIFY(f.finestra->close());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& l : lotti)
            QVERIFY2(testo.contains(QStringLiteral("|") + l + QStringLiteral("|")), qPrintable(l + QStringLiteral(" in:\n") + testo));
        QVERIFY2(ristampata, qPrintable(QStringLiteral("no preview after the server's restart: %1")
                                            .arg(scatoleRistampa.join(u'|'))));
    }

    // A text export of a long result while the server stops: the window says what happened, no
    // file is left looking complete, and the window stays usable.
    void unEsportazioneDuranteIlRiavvio()
    {
        percorsi::Ditta ditta(true, 4000, m_server->server(), m_server->password());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        const QString uscita = ditta.cartella() + QStringLiteral("/esportati/");
        QVERIFY(QDir().mkpath(uscita));
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 741);
        QVERIFY(f.finestra);
        int aperture = 0;
        m.on(QStringLiteral("QIBEspForm"), [&](QDialog& d) {
            ++aperture;
            if (aperture > 1) {   // the older writer's dialog, after the first one failed
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("CancelBtn")));
                return;
            }
            percorsi::digita(d.findChild<QLineEdit*>(QStringLiteral("EditPercorso")), uscita);
            percorsi::digita(d.findChild<QLineEdit*>(QStringLiteral("EditNomeFile")), QStringLiteral("GRANDE.TXT"));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("OKBtn")));
        });
        // The server stops as soon as the export shows its progress.
        bool fermato = false;
        QTimer sorveglia;
        sorveglia.setInterval(2);
        QObject::connect(&sorveglia, &QTimer::timeout, [&] {
            if (fermato)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("Avanzamento")) {
                    fermato = true;
                    m_server->stop();
                }
        });
        QStringList scatole;
        bool usabile = false;
        QVERIFY(percorsi::conQuery(m, f, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO", "NOTE"});
            QVERIFY(q.esegui(m));
            m.clear();
            sorveglia.start();
            clic(m, q.bottone("ButtonEsporta"));
            sorveglia.stop();
            scatole = m.boxes();
            usabile = q.finestra->isVisible() && q.vistaRisultato() && q.bottone("ButtonEsporta")->isEnabled();
        }));
        QVERIFY(m_server->start());
        QVERIFY(f.finestra->close());
        QVERIFY(fermato);
        QVERIFY(usabile);
        // The export gives way to the older writer, whose dialog opens again, and the server's
        // message is shown.
        QCOMPARE(aperture, 2);
        QVERIFY2(std::any_of(scatole.begin(), scatole.end(), [](const QString& s) { return s.startsWith(QStringLiteral("Error: ")); }),
                 qPrintable(scatole.join(u'|')));
        QVERIFY2(!scatole.contains(QStringLiteral("Plain: EXPORT SU FILE TERMINATO !!!")), qPrintable(scatole.join(u'|')));
        QVERIFY2(!QFile::exists(uscita + QStringLiteral("GRANDE.TXT")), qPrintable(QDir(uscita).entryList(QDir::Files).join(u' ')));
    }

    // The server is away when the window opens: no window, and no database is made in its
    // place in the company's data folder.
    void laFinestraSiApreColServerFermo()
    {
        percorsi::Ditta ditta(true, 5, m_server->server(), m_server->password());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        m_server->stop();
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 731);
        const QString locale = ditta.cartella() + QStringLiteral("/suite/dati/ALFA/archivio.fdb");
        const bool creato = QFile::exists(locale);
        const QStringList scatole = m.boxes();
        if (f.finestra)
            f.finestra->close();
        QVERIFY(m_server->start());
        QVERIFY2(!creato, qPrintable(scatole.join(u'|')));
        QVERIFY(!f.finestra);
        QVERIFY2(scatole.contains(QStringLiteral("Error: Errore apertura archivio")), qPrintable(scatole.join(u'|')));
    }
};

QTEST_MAIN(TestPercorsiRiavvio)
#include "tst_percorsiriavvio.moc"
