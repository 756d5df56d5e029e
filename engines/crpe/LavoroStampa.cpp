/*
 * Carries a print job from its settings to a window or a printer. Table locations and formula
 * texts are only stored at first; componi reads the tables, resolves the chart's texts through
 * testoDa and testoFormula, and hands the rows to the listing's or the chart's layout. avvia runs
 * componi, then prints when m_uscita was never set, or else opens a preview placed by posizione
 * and corrected by tieniSulloSchermo. Locations must be set before avvia, and a new start composes
 * again from the settings and tables of that moment.
 */
#include "engines/crpe/LavoroStampa.h"

#include <algorithm>

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/ErroreStampa.h"
#include "engines/crpe/ImpaginazioneElenco.h"
#include "engines/crpe/ImpaginazioneGrafico.h"
#include "engines/crpe/LetturaTabella.h"
#include "engines/crpe/TestiMotore.h"
#include "engines/pages/FinestraAnteprima.h"
#include "engines/pages/RendererStampante.h"
#include "engines/pages/TestiChiamata.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace crpe {

LavoroStampa::LavoroStampa(ModelloStampa modello, QString percorsoModello)
    : m_modello(std::move(modello)), m_percorsoModello(std::move(percorsoModello))
{
    // An empty entry marks a table with no location yet; the list's size is what impostaTabella
    // checks an index against.
    for (size_t i = 0; i < m_modello.tabelle.size(); ++i)
        m_tabelle << QString();
}

bool LavoroStampa::impostaTabella(int indice, const QString& percorso)
{
    if (indice < 0 || indice >= m_tabelle.size() || percorso.trimmed().isEmpty())
        return false;
    m_tabelle[indice] = percorso;
    return true;
}

bool LavoroStampa::impostaFormula(const QString& nome, const QString& testo)
{
    if (!m_modello.haFormula(nome))
        return false;
    // The lower-case key makes two spellings of a name one entry, the later text winning. The text
    // is kept raw; testoFormula removes its quotes.
    m_formule[nome.toLower()] = testo;
    return true;
}

QString LavoroStampa::testoFormula(const QString& nome) const
{
    // A formula set to an empty text still counts as set, so the template's own text does not come
    // back.
    if (auto it = m_formule.constFind(nome.toLower()); it != m_formule.constEnd())
        return valoreFormula(*it);
    for (const auto& [n, testo] : m_modello.formule)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return valoreFormula(testo);
    return QString();
}

QString LavoroStampa::testoDa(const QString& sorgente) const
{
    // "@Titolo" gives what testoFormula finds for "Titolo", empty for an undeclared name; other
    // text keeps its quotes and spaces.
    return sorgente.startsWith(QLatin1Char('@')) ? testoFormula(sorgente.mid(1)) : sorgente;
}

pagine::Documento LavoroStampa::componi() const
{
    // A location is checked only when this kind of report reads the table, and the error names the
    // table and the template.
    auto percorso = [&](int indice) {
        if (m_tabelle.value(indice).isEmpty())
            throw ErroreStampa(QStringLiteral("Non è indicata la posizione della tabella %1 (%2) del modello %3")
                                   .arg(indice)
                                   .arg(m_modello.tabelle[size_t(indice)].nome, m_percorsoModello));
        return pagine::percorsoFile(m_tabelle.value(indice));
    };
    const QString titolo = m_uscita ? m_uscita->titolo : QFileInfo(m_percorsoModello).completeBaseName();
    if (m_modello.tipo == TipoModello::Elenco) {
        const TabellaModello& t0 = m_modello.tabelle[0];
        const TabellaModello& t1 = m_modello.tabelle[1];
        // Rows carry no column names, so the order of the roles listed here is the order of the
        // values the layout receives.
        const auto pagine = leggiTabella(percorso(0), {t0.campo(QStringLiteral("CampoPagina"))});
        const auto righe = leggiTabella(percorso(1), {t1.campo(QStringLiteral("CampoPagina")),
                                                      t1.campo(QStringLiteral("CampoRiga")),
                                                      t1.campo(QStringLiteral("CampoTesto"))});
        return impaginaElenco(m_modello.elenco, pagine, righe, titolo);
    }
    const TabellaModello& t0 = m_modello.tabelle[0];
    const auto righe = leggiTabella(percorso(0), {t0.campo(QStringLiteral("CampoCategoria")),
                                                  t0.campo(QStringLiteral("CampoSerie")),
                                                  t0.campo(QStringLiteral("CampoValore"))});
    const GraficoModello& g = m_modello.grafico;
    const DatiGrafico dati = raccogliDati(righe, g.lunghezzaEtichette, g.massimoCategorie);
    const TestiGrafico testi{testoDa(g.titolo), testoDa(g.didascaliaX), testoDa(g.didascaliaY), testoDa(g.didascaliaZ)};
    return impaginaGrafico(g, dati, testi, titolo);
}

QWidget* LavoroStampa::genitore() const
{
    QWidget* genitore = nullptr;
    // QWidget::find knows only widgets of this process; for another id it gives null and the
    // search goes on below.
    if (m_uscita && m_uscita->genitore)
        if (QWidget* w = QWidget::find(m_uscita->genitore))
            genitore = w->window();
    // A window of no one's is still usable while a modal dialog of the program is open.
    if (!genitore)
        genitore = QApplication::activeModalWidget();
    return genitore;
}

namespace {

// The window's frame, title bar included, moved inside its screen's free area along the axes
// asked for (a window larger
// than the area keeps its top left corner there); measured once shown, so the frame and the size
// its contents need are counted.
void tieniSulloSchermo(QWidget& finestra, bool orizzontale, bool verticale)
{
    QScreen* schermo = finestra.screen() ? finestra.screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect disponibile = schermo->availableGeometry();
    const QRect cornice = finestra.frameGeometry();
    QPoint angolo = cornice.topLeft();
    // right() is the last pixel inside, hence the + 1: with an area from 0 to 1919 and a frame 800
    // wide, x = 1500 becomes 1120. A frame 2000 wide would give -80, which the outer max lifts to
    // 0.
    if (orizzontale)
        angolo.setX(std::max(disponibile.left(), std::min(angolo.x(), disponibile.right() + 1 - cornice.width())));
    if (verticale)
        angolo.setY(std::max(disponibile.top(), std::min(angolo.y(), disponibile.bottom() + 1 - cornice.height())));
    if (angolo != cornice.topLeft())
        finestra.move(finestra.pos() + (angolo - cornice.topLeft()));
}

} // namespace

QRect LavoroStampa::posizione(QWidget* genitore) const
{
    const bool grafico = m_modello.tipo == TipoModello::Grafico;
    QScreen* schermo = genitore && genitore->screen() ? genitore->screen() : QGuiApplication::primaryScreen();
    const QRect disponibile = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    // Needs m_uscita set; avvia calls this only after its printing branch has returned.
    const UscitaFinestra& u = *m_uscita;
    QSize dimensione(grafico ? 760 : 980, grafico ? 560 : 720);
    // Only the default size is limited: with 1024 x 768 free, a listing's 980 x 720 becomes 922 x
    // 691. A positive width or height from the program then replaces it unbounded; zero or less is
    // ignored.
    dimensione = dimensione.boundedTo(disponibile.size() * 0.9);
    if (u.larghezza && *u.larghezza > 0)
        dimensione.setWidth(*u.larghezza);
    if (u.altezza && *u.altezza > 0)
        dimensione.setHeight(*u.altezza);
    // Centred on the program's window; once shown, kept on the screen (tieniSulloSchermo).
    const QRect sopra = genitore ? genitore->frameGeometry() : disponibile;
    QPoint angolo = sopra.center() - QPoint(dimensione.width() / 2, dimensione.height() / 2);
    if (u.sinistra)
        angolo.setX(*u.sinistra);
    if (u.alto)
        angolo.setY(*u.alto);
    return QRect(angolo, dimensione);
}

QWidget* LavoroStampa::finestra() const
{
    // The outer pointer is null before a first preview, the inner one after that window is
    // destroyed.
    return m_finestra ? *m_finestra : nullptr;
}

bool LavoroStampa::avvia()
{
    QWidget* sopra = genitore();
    auto documento = std::make_shared<pagine::Documento>();
    try {
        *documento = componi();
    } catch (const lp::Error& e) {
        lp::messageBox(lp::MessageKind::Warning, e.message(), lp::Buttons::Ok, sopra);
        return false;
    }
    if (!m_uscita) {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            lp::messageBox(lp::MessageKind::Warning, QStringLiteral("Nessuna stampante disponibile"), lp::Buttons::Ok,
                           sopra);
            return false;
        }
        QPrinter stampante(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        pagine::RendererStampante renderer(stampante);
        if (!renderer.rendi(*documento)) {
            lp::messageBox(lp::MessageKind::Error, renderer.errore(), lp::Buttons::Ok, sopra);
            return false;
        }
        return true;
    }
    auto* finestra = new pagine::FinestraAnteprima(documento, m_modello.tipo == TipoModello::Grafico, sopra);
    if (!m_uscita->titolo.isEmpty())
        finestra->setWindowTitle(m_uscita->titolo);
    const QRect dove = posizione(sopra);
    finestra->resize(dove.size());
    finestra->move(dove.topLeft());
    finestra->show();
    // Where the engine chose the place, the whole window stays on the screen, its buttons with it.
    tieniSulloSchermo(*finestra, !m_uscita->sinistra, !m_uscita->alto);
    finestra->raise();
    finestra->activateWindow();
    // The window may outlive the job, so the destroyed handler shares this pointer instead of
    // reaching into the job. Each start has its own, hence closing an earlier preview does not
    // clear the record of a later one.
    auto traccia = std::make_shared<QWidget*>(finestra);
    QObject::connect(finestra, &QObject::destroyed, [traccia] { *traccia = nullptr; });
    m_finestra = traccia;
    return true;
}

} // namespace crpe
