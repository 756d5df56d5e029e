// lp_postazione: one workstation of the office, as a process of its own. Like the suite's host it
// applies the engine configuration of its suite folder, loads LottiPel.dll from that folder and
// opens the lot window for its user; then a test works the window through its widgets, one
// command a line on the standard input, one answer a line on the standard output:
//
//   lp_postazione SUITE UTENTE
//
//   riga ID                 selects the lot in the grid
//   id                      the current lot's id
//   clic BOTTONE [RISPOSTE] clicks the window's button (answers for its boxes: Yes,No,...)
//   scrivi CASELLA TESTO    types into the edit frame's box
//   leggi CASELLA           the consultation frame's box
//   sommaprog [MAXID]       F8, the running total of the prices by id (of the lots up to MAXID),
//                           F12: the rows "id|price in cents|total in cents"; the query window
//                           stays open until "chiudiquery"
//   rileggi                 the open query window's rows again
//   chiudiquery, esci
//
// Each answer: "ok" or "errore", a tab, the boxes shown (separated by " ¦ "), a tab, the value.

#include "platform/Library.h"
#include "platform/CartellaProgramma.h"
#include "platform/MotoreIncorporato.h"
#include "suite/LibreriaPerNome.h"
#include "tests/lotwindow/FinestraLotti.h"
#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/FinestraQuery.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

namespace {

struct Postazione {
    lptest::ModalScript modali{lptest::ModalScript::Watching};
    lptest::FinestraLotti lotti;
    QPointer<QEventLoop> attesaQuery;
    percorsi::FinestraQuery* query = nullptr;
    bool chiusuraChiesta = false;   // "chiudiquery" came while the query window waited

    QString righeSomma() const
    {
        QStringList righe;
        for (const QString& r : query->righeRisultato({"ID", "PREZZOACQUISTO", "PROGR"})) {
            const QStringList c = r.split(u'|');
            righe << QStringLiteral("%1|%2|%3")
                         .arg(c.value(0))
                         .arg(qRound64(percorsi::numero(c.value(1)) * 100))
                         .arg(qRound64(percorsi::numero(c.value(2)) * 100));
        }
        return righe.join(u';');
    }

    void rispondi(bool ok, const QStringList& scatole, const QString& valore = {})
    {
        QString riga = QStringLiteral("%1\t%2\t%3").arg(ok ? QStringLiteral("ok") : QStringLiteral("errore"),
                                                        scatole.join(QStringLiteral(" \u00A6 ")), valore);
        riga.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stdout, "%s\n", riga.toUtf8().constData());
        std::fflush(stdout);
    }

    QAbstractButton* bottone(const QString& nome) const { return lotti.finestra->findChild<QAbstractButton*>(nome); }

    void sommaProgressiva(const QString& massimo)
    {
        const bool aperta = percorsi::conQuery(modali, lotti, [&](percorsi::FinestraQuery& q) {
            q.mostraSolo(modali, {"ID", "PREZZOACQUISTO"});
            if (!massimo.isEmpty())
                q.scrivi(QStringLiteral("ID"), QStringLiteral("(ID <= %1)").arg(massimo));
            q.scrivi(QStringLiteral("PREZZOACQUISTO"), QStringLiteral("(PREZZOACQUISTO IS NOT NULL)"));
            q.scrivi(QStringLiteral("NUMEROPELLI"), QStringLiteral("(CALC (SOMMAPROG(PREZZOACQUISTO,ID)) AS PROGR)"));
            if (!q.esegui(modali)) {
                rispondi(false, modali.boxes());
                return;
            }
            query = &q;
            rispondi(true, modali.boxes(), righeSomma());
            QEventLoop attesa;
            attesaQuery = &attesa;
            attesa.exec();
            query = nullptr;
        });
        if (!aperta)
            rispondi(false, modali.boxes(), QStringLiteral("no query window"));
        else if (std::exchange(chiusuraChiesta, false))
            rispondi(true, {});   // "chiudiquery" is answered once the window has closed
    }

    void esegui(const QString& comando)
    {
        const QStringList parole = comando.split(QLatin1Char(' '));
        const QString verbo = parole.value(0);
        const QString resto = comando.section(QLatin1Char(' '), 2);
        modali.clear();
        if (verbo == QLatin1String("riga")) {
            const QStringList ids = percorsi::colonna(lotti.griglia(), percorsi::colonnaDi(lotti.griglia(), QStringLiteral("ID")));
            const int riga = ids.indexOf(parole.value(1));
            if (riga >= 0)
                lotti.scegliRiga(riga);
            rispondi(riga >= 0 && lotti.idCorrente() == parole.value(1), modali.boxes(), lotti.idCorrente());
        } else if (verbo == QLatin1String("id")) {
            rispondi(true, {}, lotti.idCorrente());
        } else if (verbo == QLatin1String("clic")) {
            QAbstractButton* b = bottone(parole.value(1));
            if (!b) {
                rispondi(false, {}, QStringLiteral("no button ") + parole.value(1));
                return;
            }
            const QStringList scatole = percorsi::clic(modali, b, parole.mid(2));
            rispondi(true, scatole, QString::number(lotti.paginaCorrente()));
        } else if (verbo == QLatin1String("scrivi")) {
            QLineEdit* casella = lotti.casella(parole.value(1).toLatin1().constData());
            if (casella)
                percorsi::digita(casella, resto);
            rispondi(casella != nullptr, {}, casella ? casella->text() : QString());
        } else if (verbo == QLatin1String("leggi")) {
            auto* casella = lotti.in<QLineEdit>(0, parole.value(1).toLatin1().constData());
            rispondi(casella != nullptr, {}, casella ? casella->text() : QString());
        } else if (verbo == QLatin1String("sommaprog")) {
            sommaProgressiva(parole.value(1));
        } else if (verbo == QLatin1String("rileggi")) {
            rispondi(query != nullptr, {}, query ? righeSomma() : QString());
        } else if (verbo == QLatin1String("chiudiquery")) {
            if (attesaQuery.isNull()) {
                rispondi(false, {});
                return;
            }
            chiusuraChiesta = true;
            attesaQuery->quit();
        } else if (verbo == QLatin1String("esci")) {
            const bool chiusa = lotti.finestra->close();
            rispondi(chiusa, modali.boxes());
            if (chiusa)
                QCoreApplication::quit();
        } else {
            rispondi(false, {}, QStringLiteral("unknown command"));
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "lp_postazione SUITE UTENTE\n");
        return 2;
    }
    const QString suite = QString::fromLocal8Bit(argv[1]);
    const int utente = QString::fromLocal8Bit(argv[2]).toInt();
    // The suite's folder plays the host's, as when the host is started from it.
    qputenv("LOTTIPEL_HOST_DIR", suite.toLocal8Bit());
    qputenv("PLEMORA_INI", (suite + QStringLiteral("/plemora.ini")).toLocal8Bit());
    lp::applicaConfigurazioneMotore(lp::cartellaProgramma());
    lp::Library libreria;
    if (!lp::caricaLibreriaPerNome(libreria, QStringLiteral("LottiPel.dll"), suite)) {
        std::fprintf(stderr, "%s\n", qPrintable(libreria.errorString()));
        return 1;
    }
    using Show = int (*)(int, int);
    const auto show = libreria.resolveAs<Show>("ShowLottiPelFormX");
    Postazione p;
    if (!show || show(utente, 900 + utente) != 0) {
        p.rispondi(false, p.modali.boxes(), QStringLiteral("entry failed"));
        return 1;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("LottiPelForm"))
            p.lotti.finestra = w;
    if (!p.lotti.finestra || !QTest::qWaitForWindowExposed(p.lotti.finestra)) {
        p.rispondi(false, p.modali.boxes(), QStringLiteral("no lot window"));
        return 1;
    }
    p.rispondi(true, p.modali.boxes(), p.lotti.finestra->windowTitle());

    // The commands come from another thread and are worked in the window's own, in turn.
    std::thread lettore([&app, &p] {
        std::string riga;
        while (std::getline(std::cin, riga)) {
            const QString comando = QString::fromUtf8(riga.c_str()).trimmed();
            QMetaObject::invokeMethod(&app, [&p, comando] { p.esegui(comando); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    lettore.detach();
    const int esito = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::fflush(stdout);
    std::_Exit(esito);
}
