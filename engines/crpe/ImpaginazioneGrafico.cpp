/*
 * Builds one page holding a chart, its key and a band of notes at the foot. impaginaGrafico makes
 * the chart inside a ScenaGrafico, measures the key first and records the width to reserve for it,
 * then hands over to the bars, the pies or the lines and areas. Bars and lines share creaAssi for
 * the axes and collocaCategorie for the final plot area and category labels, which needs the
 * series already attached and the value range set. The page keeps a drawing function rather than a
 * picture, so the scene has to live as long as the document.
 */
#include "engines/crpe/ImpaginazioneGrafico.h"

#include "engines/crpe/EtichetteCategorie.h"
#include "engines/crpe/ImpaginazioneTorte.h"
#include "engines/crpe/Legenda.h"
#include "engines/crpe/ProfonditaBarre.h"
#include "engines/crpe/ScenaGrafico.h"
#include "engines/crpe/StileGrafico.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPercentBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace crpe {

namespace {

constexpr qreal MargineGrafico = 10;
constexpr qreal AltezzaNote = 26;
constexpr qreal Profondita = 10;
constexpr qreal DistaccoAsse = 6;   // between the axis line, its labels and its caption
constexpr int DistaccoLegenda = 12;  // between the plot and the key

// The key of the series: their names in their colours.
std::vector<VoceLegenda> vociSerie(const DatiGrafico& dati)
{
    std::vector<VoceLegenda> voci;
    for (int i = 0; i < dati.serie.size(); ++i)
        voci.push_back({dati.serie[i], coloreGrafico(i)});
    return voci;
}

bool tipoBarre(GenereGrafico g)
{
    return g == GenereGrafico::Normale || g == GenereGrafico::InPila || g == GenereGrafico::Percentuali
           || g == GenereGrafico::Barre;
}

bool tipoTorta(GenereGrafico g)
{
    return g == GenereGrafico::Torta || g == GenereGrafico::TorteFisse || g == GenereGrafico::TorteProporzionali;
}

// Text made only of blanks becomes empty, so callers can test isEmpty() and leave no room for it;
// other text keeps its spaces.
QString testoVisibile(const QString& t) { return t.trimmed().isEmpty() ? QString() : t; }

// `verticale` speaks of the category axis: true puts the categories down the left side, so the
// bars themselves lie horizontally. The casts give both branches of each choice the common base
// type.
QAbstractBarSeries* nuovaSerieBarre(GenereGrafico genere, bool verticale)
{
    switch (genere) {
    case GenereGrafico::InPila:
        return verticale ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries) : new QStackedBarSeries;
    case GenereGrafico::Percentuali:
        return verticale ? static_cast<QAbstractBarSeries*>(new QHorizontalPercentBarSeries) : new QPercentBarSeries;
    default:
        return verticale ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    }
}

// Both axes belong to the chart once creaAssi has added them; these are plain references for the
// caller, who must still attach each series to them.
struct Assi {
    QBarCategoryAxis* categorie = nullptr;
    QValueAxis* valori = nullptr;
};

// The categories' labels and the caption of their axis are the chart's own (collocaCategorie).
Assi creaAssi(QChart* grafico, const GraficoModello& modello, const DatiGrafico& dati, const TestiGrafico& testi)
{
    Assi assi;
    assi.categorie = new QBarCategoryAxis;
    assi.categorie->append(dati.categorie);
    assi.categorie->setLabelsVisible(false);
    assi.valori = new QValueAxis;
    assi.valori->setLabelFormat(QStringLiteral("%.6g"));
    assi.valori->setLabelsFont(carattereGrafico(9));
    assi.valori->setTitleText(testoVisibile(testi.y));
    assi.valori->setTitleFont(carattereGrafico(11, true));
    grafico->addAxis(assi.categorie, modello.verticale ? Qt::AlignLeft : Qt::AlignBottom);
    grafico->addAxis(assi.valori, modello.verticale ? Qt::AlignBottom : Qt::AlignLeft);
    return assi;
}

// Fixes the plot area with room for the categories' labels and their axis's caption (and, for
// the "3D" variants, for the blocks' faces above and to the right), then places them.
void collocaCategorie(ScenaGrafico& s, const GraficoModello& modello, const DatiGrafico& dati,
                      const TestiGrafico& testi, const Assi& assi, QAbstractSeries* serie)
{
    // The plot area is read once the series and the value axis are on the chart, so that their
    // room is already taken out of it. The key's width and the depth of the blocks then come off,
    // before the labels are measured.
    disponiGrafico(s.grafico);
    QRectF area = s.grafico->plotArea();
    area.setRight(area.right() - s.riservaLegenda);
    if (modello.profondita)
        area.adjust(0, Profondita * 1.5, -Profondita * 1.5, 0);
    const bool inBasso = !modello.verticale;
    const QFont carattereTitolo = carattereGrafico(11, true);
    const QFontMetricsF misuraTitolo(carattereTitolo);
    const QString titolo = misuraTitolo.elidedText(testoVisibile(testi.x), Qt::ElideRight,
                                                   inBasso ? area.width() : area.height());
    SpazioEtichette spazio;
    spazio.asseOrizzontale = inBasso;
    // The band for the labels is later cut across the axis, never along it, so this length stays
    // true after the cut. A 400-point axis with 8 categories gives 50 each, and the first centre
    // lies 25 past the plot's left edge.
    spazio.perCategoria = (inBasso ? area.width() : area.height()) / std::max<qsizetype>(1, dati.categorie.size());
    spazio.profonditaMassima = inBasso ? area.height() * 0.4 : s.dimensione.width() * 0.3;
    spazio.primaDelPrimo = area.left() + spazio.perCategoria / 2;
    const DisposizioneEtichette etichette = disponiEtichette(dati.categorie, spazio);
    s.passoEtichette = etichette.passo;
    // The band is a gap, the labels and, only when there is a caption, another gap and the
    // caption's height. Labels 20 deep with a caption 14 high take 6 + 20 + 6 + 14 = 46 points.
    const qreal fascia = DistaccoAsse + etichette.profondita + (titolo.isEmpty() ? 0 : DistaccoAsse + misuraTitolo.height());
    if (inBasso)
        area.setBottom(area.bottom() - fascia);
    else
        area.setLeft(area.left() + fascia);
    s.grafico->setPlotArea(area);
    // Laid out again before any mapping: mapToPosition must answer for the reduced plot area, or
    // the labels would miss their bars or points.
    disponiGrafico(s.grafico);
    area = s.grafico->plotArea();

    // Category c sits at coordinate c on the category axis, for bars as for lines, so its index is
    // enough to find its centre; the 0 for the other coordinate has no effect on the result.
    const auto centro = [&](int c) {
        const QPointF p = s.grafico->mapToPosition(inBasso ? QPointF(c, 0) : QPointF(0, c), serie);
        return inBasso ? p.x() : p.y();
    };
    const qreal linea = inBasso ? area.bottom() + DistaccoAsse : area.left() - DistaccoAsse;
    collocaEtichette(s.grafico, etichette, inBasso, centro, linea, assi.categorie->labelsBrush().color());
    if (titolo.isEmpty())
        return;
    auto* didascalia = new QGraphicsSimpleTextItem(titolo, s.grafico);
    didascalia->setFont(carattereTitolo);
    didascalia->setBrush(assi.valori->titleBrush().color());
    const QRectF r = didascalia->boundingRect();
    if (inBasso) {
        didascalia->setPos(area.center().x() - r.width() / 2, linea + etichette.profondita + DistaccoAsse);
    } else {
        // The text turns about its top left corner and then runs upwards: its height extends to
        // the right of the position and its width above it. Hence x leaves room for the height,
        // and y starts half a width below the plot's middle.
        didascalia->setRotation(-90);
        didascalia->setPos(linea - etichette.profondita - DistaccoAsse - r.height(), area.center().y() + r.width() / 2);
    }
}

void aggiungiBarre(ScenaGrafico& s, const GraficoModello& modello, const DatiGrafico& dati, const TestiGrafico& testi)
{
    QAbstractBarSeries* serie = nuovaSerieBarre(modello.genere, modello.verticale);
    // Narrower bars in the "3D" variants leave space between categories for the side faces.
    serie->setBarWidth(modello.profondita ? 0.6 : 0.75);
    const bool percentuali = modello.genere == GenereGrafico::Percentuali;
    for (int i = 0; i < dati.serie.size(); ++i) {
        auto* insieme = new QBarSet(dati.serie[i]);
        // In percent bars a negative value counts as 0, so the shares of a category stay within
        // the fixed 0 to 100 axis.
        for (int c = 0; c < dati.categorie.size(); ++c)
            insieme->append(percentuali ? std::max(0.0, dati.valore(i, c)) : dati.valore(i, c));
        insieme->setColor(coloreGrafico(i));
        insieme->setBorderColor(coloreGrafico(i).darker(140));
        insieme->setLabelFont(carattereGrafico(8));
        insieme->setLabelColor(Qt::black);
        serie->append(insieme);
    }
    // Values are written only while there are at most 60 bars: 20 categories of 3 series have
    // them, 21 do not. With depth the series' own labels stay off and the choice is passed to
    // calcolaBarre instead.
    const bool etichette = modello.genere == GenereGrafico::Barre && dati.categorie.size() * dati.serie.size() <= 60;
    if (etichette && !modello.profondita) {
        serie->setLabelsVisible(true);
        serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        serie->setLabelsFormat(QStringLiteral("@value"));
    }
    s.grafico->addSeries(serie);
    // The axes are added to the chart before being attached, and the series too: attachAxis works
    // only between a series and an axis of the same chart.
    const Assi assi = creaAssi(s.grafico, modello, dati, testi);
    serie->attachAxis(assi.categorie);
    serie->attachAxis(assi.valori);
    if (percentuali)
        assi.valori->setRange(0, 100);
    else {
        // Both limits start at 0, so the base of the bars is always on the axis. Stacked bars grow
        // separately above and below it: 5, -2 and 3 in one category need 8 above and -2 below,
        // where side by side they need only 5 and -2.
        double minimo = 0, massimo = 0;
        for (int c = 0; c < dati.categorie.size(); ++c) {
            double sopra = 0, sotto = 0;
            for (int i = 0; i < dati.serie.size(); ++i) {
                const double v = dati.valore(i, c);
                if (modello.genere == GenereGrafico::InPila)
                    (v >= 0 ? sopra : sotto) += v;
                else {
                    sopra = std::max(sopra, v);
                    sotto = std::min(sotto, v);
                }
            }
            massimo = std::max(massimo, sopra);
            minimo = std::min(minimo, sotto);
        }
        // Equal limits mean both are still 0; the range then becomes 0 to 1, since an axis needs
        // some length.
        if (massimo == minimo)
            massimo = minimo + 1;
        // The margin is a share of the whole range: values from 0 to 50 reach 56, from -50 to 50
        // they reach 62. applyNiceNumbers then rounds the limits to even ticks.
        if (modello.genere == GenereGrafico::Barre)
            massimo += (massimo - minimo) * 0.12;   // room for the values at the end of the bars
        assi.valori->setRange(minimo, massimo);
        assi.valori->applyNiceNumbers();
    }
    collocaCategorie(s, modello, dati, testi, assi, serie);
    // Comes last, when the range and the plot area are final: blocks computed earlier would not
    // match the bars on the page.
    if (modello.profondita)
        s.barre = calcolaBarre(s.grafico, serie, dati, modello.genere, modello.verticale, etichette);
}

// Draws one line per series or, for areas, one band per series stacked on those before it. It
// relies on the caller's vuoto() check, because it takes the first and last category and maps the
// labels through the last series added.
void aggiungiLinee(ScenaGrafico& s, const GraficoModello& modello, const DatiGrafico& dati, const TestiGrafico& testi)
{
    const bool area = modello.genere == GenereGrafico::Area;
    const Assi assi = creaAssi(s.grafico, modello, dati, testi);
    auto punto = [&](int c, double v) { return modello.verticale ? QPointF(v, c) : QPointF(c, v); };
    // The running sum of each category: the lower edge of a band is the sum before its series, the
    // upper edge the sum after it. Values 3 and then 4 give bands from 0 to 3 and from 3 to 7.
    // Every lower edge is 0 or an earlier upper edge, so the limits need only look at the upper
    // ones.
    std::vector<double> cumulo(size_t(dati.categorie.size()), 0.0);
    double minimo = 0, massimo = 0;
    QAbstractSeries* ultima = nullptr;
    for (int i = 0; i < dati.serie.size(); ++i) {
        QAbstractSeries* aggiunta = nullptr;
        if (area) {
            auto* sotto = new QLineSeries;
            auto* sopra = new QLineSeries;
            for (int c = 0; c < dati.categorie.size(); ++c) {
                sotto->append(punto(c, cumulo[size_t(c)]));
                cumulo[size_t(c)] += dati.valore(i, c);
                sopra->append(punto(c, cumulo[size_t(c)]));
                minimo = std::min(minimo, cumulo[size_t(c)]);
                massimo = std::max(massimo, cumulo[size_t(c)]);
            }
            auto* zona = new QAreaSeries(sopra, sotto);
            zona->setName(dati.serie[i]);
            zona->setColor(coloreGrafico(i));
            zona->setBorderColor(coloreGrafico(i).darker(140));
            aggiunta = zona;
        } else {
            auto* linea = new QLineSeries;
            linea->setName(dati.serie[i]);
            // A category without a value adds no point, so the line goes straight from the one
            // before to the one after instead of dropping to 0.
            for (int c = 0; c < dati.categorie.size(); ++c)
                if (const auto& v = dati.valori[size_t(i)][size_t(c)]) {
                    linea->append(punto(c, *v));
                    minimo = std::min(minimo, *v);
                    massimo = std::max(massimo, *v);
                }
            QPen penna(coloreGrafico(i), 2);
            linea->setPen(penna);
            linea->setPointsVisible(dati.categorie.size() <= 50);
            aggiunta = linea;
        }
        s.grafico->addSeries(aggiunta);
        aggiunta->attachAxis(assi.categorie);
        aggiunta->attachAxis(assi.valori);
        if (auto* zona = qobject_cast<QAreaSeries*>(aggiunta)) {
            // The chart owns the area, which was made a child of its upper line and owns neither
            // line: both go with it.
            if (zona->parent() == zona->upperSeries())
                zona->setParent(s.grafico);
            // The area must have left its upper line by now; otherwise each would be the parent of
            // the other.
            zona->upperSeries()->setParent(zona);
            zona->lowerSeries()->setParent(zona);
        }
        ultima = aggiunta;
    }
    if (massimo == minimo)
        massimo = minimo + 1;
    assi.valori->setRange(minimo, massimo);
    assi.valori->applyNiceNumbers();
    // The categories keep their places on the axis: the first at 0, the last at n - 1.
    assi.categorie->setRange(dati.categorie.front(), dati.categorie.back());
    collocaCategorie(s, modello, dati, testi, assi, ultima);
}

} // namespace

pagine::Documento impaginaGrafico(const GraficoModello& modello, const DatiGrafico& dati, const TestiGrafico& testi,
                                  const QString& titoloDocumento)
{
    auto s = std::make_shared<ScenaGrafico>();
    const QSizeF pagina = modello.pagina;
    // The frame leaves a margin on all sides and the band for notes below: a 595 by 842 page gives
    // 575 by 796. The chart is laid out in this size from the origin, and the drawing function
    // moves it to its place on the page.
    const QRectF riquadro(MargineGrafico, MargineGrafico, pagina.width() - 2 * MargineGrafico,
                          pagina.height() - 2 * MargineGrafico - AltezzaNote);
    s->dimensione = riquadro.size();
    s->grafico = new QChart;
    s->scena.addItem(s->grafico);
    // The chart is painted as a still picture, so it must show its final state at once rather than
    // the start of an animation.
    s->grafico->setAnimationOptions(QChart::NoAnimation);
    s->grafico->setBackgroundRoundness(0);
    s->grafico->setDropShadowEnabled(false);
    s->grafico->setLocalizeNumbers(true);
    s->grafico->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    s->grafico->setTitle(testoVisibile(testi.titolo));
    s->grafico->setTitleFont(carattereGrafico(16, true));
    s->grafico->legend()->setVisible(false);   // the chart's own key, beside the plot
    s->grafico->setGeometry(QRectF(QPointF(0, 0), riquadro.size()));

    std::vector<VoceLegenda> voci;
    if (!dati.vuoto())
        voci = tipoTorta(modello.genere) ? vociTorte(modello, dati) : vociSerie(dati);
    // Measured with the title but without series or axes: this is the space the key can use, and
    // its top and right edges place the key later. The key is limited to 35% of the frame's width.
    disponiGrafico(s->grafico);
    const QRectF libero = s->grafico->plotArea();
    const DisposizioneLegenda legenda = disponiLegenda(voci, libero.height(), riquadro.width() * 0.35);
    // Must be set before the series are added, because the functions that add them take this width
    // off the plot area.
    if (legenda.mostrate > 0)
        s->riservaLegenda = legenda.dimensione.width() + DistaccoLegenda;

    if (!dati.vuoto()) {
        if (tipoBarre(modello.genere))
            aggiungiBarre(*s, modello, dati, testi);
        else if (tipoTorta(modello.genere))
            aggiungiTorte(*s, modello, dati);
        else
            aggiungiLinee(*s, modello, dati, testi);
    }
    disponiGrafico(s->grafico);
    if (legenda.mostrate > 0) {
        const QRectF area = s->grafico->plotArea();
        // The key is centred on the final plot, which the category labels may have made shorter,
        // but never starts above the space first measured.
        const qreal alto = std::max(libero.top(), area.center().y() - legenda.dimensione.height() / 2);
        collocaLegenda(s->grafico, voci, legenda,
                       QPointF(libero.right() - legenda.dimensione.width(), alto),
                       s->grafico->legend()->labelColor());
    }

    pagine::Pagina p;
    p.dimensione = pagina;
    pagine::Disegno disegno;
    disegno.riquadro = riquadro;
    ScenaGrafico* scena = s.get();
    disegno.disegna = [scena](QPainter& pittore, const QRectF& dove) {
        const QRectF sorgente(QPointF(0, 0), scena->dimensione);
        scena->scena.render(&pittore, dove, sorgente, Qt::IgnoreAspectRatio);
        // The blocks are not items of the scene, so they are painted over it with the same mapping
        // from chart to page. The clip is the plot area in chart points, widened 20 upwards and 40
        // to the right for faces that stick out; save and restore keep clip and scale from
        // reaching what is painted next.
        if (!scena->barre.empty()) {
            pittore.save();
            pittore.translate(dove.topLeft());
            pittore.scale(dove.width() / sorgente.width(), dove.height() / sorgente.height());
            pittore.setClipRect(scena->grafico->plotArea().adjusted(0, -2 * Profondita, 4 * Profondita, 0));
            disegnaProfondita(pittore, scena->barre, Profondita);
            pittore.restore();
        }
    };
    p.elementi.emplace_back(std::move(disegno));

    QStringList didascalie;
    // Pies have no axes to carry the x and y captions, so these join z at the foot of the page.
    if (tipoTorta(modello.genere))
        didascalie << testoVisibile(testi.x) << testoVisibile(testi.y);
    didascalie << testoVisibile(testi.z);
    // Works for blank captions too, since testoVisibile has made them empty; without it the join
    // would leave stray gaps.
    didascalie.removeAll(QString());
    const QRectF fascia(MargineGrafico, pagina.height() - MargineGrafico - AltezzaNote, riquadro.width(), AltezzaNote);
    QStringList avvisi = dati.avvisi;
    // Whatever was left out is told to the reader: a step of 3 means that only categories 0, 3, 6
    // and so on have a label.
    if (s->passoEtichette > 1)
        avvisi << QStringLiteral("Etichette mostrate: una categoria ogni %1").arg(s->passoEtichette);
    if (legenda.mostrate < int(voci.size()))
        avvisi << QStringLiteral("Legenda: mostrate %1 voci di %2").arg(legenda.mostrate).arg(voci.size());
    if (!avvisi.isEmpty()) {
        pagine::Testo note;
        note.riquadro = fascia;
        note.testo = avvisi.join(QStringLiteral(" - "));
        note.carattere.punti = 9;
        note.carattere.corsivo = true;
        note.colore = QColor(0x80, 0x20, 0x20);
        p.elementi.emplace_back(std::move(note));
    }
    if (!didascalie.isEmpty()) {
        pagine::Testo testo;
        testo.riquadro = fascia;
        testo.testo = didascalie.join(QStringLiteral("    "));
        testo.carattere.punti = 10;
        testo.allineamento = pagine::Allineamento::Destra;
        p.elementi.emplace_back(std::move(testo));
    }

    pagine::Documento documento;
    documento.titolo = titoloDocumento;
    documento.pagine.push_back(std::move(p));
    // The drawing function holds only a bare pointer to the scene, and this shared pointer keeps
    // it alive. A page taken out of the document must not be painted after the document and its
    // resources are gone.
    documento.risorse.push_back(s);
    return documento;
}

} // namespace crpe
