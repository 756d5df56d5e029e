/*
 * Draws pies from the chart's data, one slice for each positive value, and lists the entries of
 * their key. The single-pie kind shows only the first series, with labels beside the slices when
 * the categories are few; the other kinds give each series a pie in a grid, with its name below.
 * vociTorte runs first, because the key's width is taken off the plot area in aggiungiTorte. Both
 * colour by category index, so slices and key agree.
 */
#include "engines/crpe/ImpaginazioneTorte.h"

#include "engines/crpe/EtichetteTorta.h"
#include "engines/crpe/StileGrafico.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <cmath>

namespace crpe {

namespace {

constexpr int MassimoEtichette = 24;   // one pie labels its slices up to so many categories

bool unaTorta(const GraficoModello& modello) { return modello.genere == GenereGrafico::Torta; }

// Negative values count as 0, as they get no slice; counting them would make the shares add up to
// more than 100%.
double totale(const DatiGrafico& dati, int serie)
{
    double t = 0;
    for (int c = 0; c < dati.categorie.size(); ++c)
        t += std::max(0.0, dati.valore(serie, c));
    return t;
}

bool conEtichette(const GraficoModello& modello, const DatiGrafico& dati)
{
    return unaTorta(modello) && dati.categorie.size() <= MassimoEtichette;
}

// "Category (12,5%)": a slice's label and its entry in the key.
QString testoFetta(const DatiGrafico& dati, int c, double tot)
{
    // Reads series 0, so it suits the single pie only, and `tot` must not be 0: callers use it for
    // positive values, which guarantees that. Both texts go in through one arg call, so a "%1"
    // inside a category name is left as it is.
    return QStringLiteral("%1 (%2%)").arg(dati.categorie[c],
                                         QLocale(QLocale::Italian).toString(100 * dati.valore(0, c) / tot, 'f', 1));
}

} // namespace

std::vector<VoceLegenda> vociTorte(const GraficoModello& modello, const DatiGrafico& dati)
{
    std::vector<VoceLegenda> voci;
    const int torte = unaTorta(modello) ? 1 : int(dati.serie.size());
    const bool etichette = conEtichette(modello, dati);
    const double tot = totale(dati, 0);
    for (int c = 0; c < dati.categorie.size(); ++c) {
        // A category enters the key if at least one of the drawn pies has a slice for it.
        bool fetta = false;
        for (int i = 0; i < torte && !fetta; ++i)
            fetta = dati.valore(i, c) > 0;
        if (fetta)
            voci.push_back({etichette ? testoFetta(dati, c, tot) : dati.categorie[c], coloreGrafico(c)});
    }
    return voci;
}

void aggiungiTorte(ScenaGrafico& s, const GraficoModello& modello, const DatiGrafico& dati)
{
    const bool una = unaTorta(modello);
    const int quante = una ? 1 : int(dati.serie.size());
    std::vector<double> totali;
    std::vector<QPieSeries*> torte;
    std::vector<EtichettaFetta> etichette;
    for (int i = 0; i < quante; ++i) {
        auto* torta = new QPieSeries;
        torta->setName(dati.serie[i]);
        const double tot = totale(dati, i);
        double prima = 0;
        for (int c = 0; c < dati.categorie.size(); ++c) {
            const double v = dati.valore(i, c);
            if (v <= 0)
                continue;
            auto* fetta = torta->append(dati.categorie[c], v);
            fetta->setColor(coloreGrafico(c));
            fetta->setBorderColor(Qt::white);
            // The label points at the middle of its slice: with values 10 and 30 the total is 40,
            // and the middles are at 360 * 5 / 40 = 45 and 360 * 25 / 40 = 225 degrees.
            if (conEtichette(modello, dati))
                etichette.push_back({testoFetta(dati, c, tot), 360 * (prima + v / 2) / tot});
            prima += v;
        }
        totali.push_back(tot);
        torte.push_back(torta);
        s.grafico->addSeries(torta);
    }
    disponiGrafico(s.grafico);
    QRectF area = s.grafico->plotArea();
    area.setRight(area.right() - s.riservaLegenda);
    s.grafico->setPlotArea(area);
    disponiGrafico(s.grafico);
    const qreal minimoLato = std::min(area.width(), area.height());
    if (una) {
        // Small enough for its labels to be written whole beside it.
        qreal dimensione = torte.front()->pieSize();
        // pieSize is the diameter as a share of the plot's shorter side, hence twice the radius:
        // 60 in a side of 300 gives 0.4. The bounds keep the pie readable beside long labels and
        // stop it from filling the plot beside short ones.
        if (!etichette.empty())
            dimensione = std::clamp(2 * raggioConEtichette(etichette, area) / minimoLato, 0.3, 0.7);
        torte.front()->setPieSize(dimensione);
        disponiGrafico(s.grafico);
        collocaEtichetteTorta(s.grafico, etichette, area.center(), dimensione * minimoLato / 2, area,
                              s.grafico->legend()->labelColor());
        return;
    }
    const int colonne = std::min(quante, 4);
    // Rounds up: 5 pies take 4 columns and (5 + 3) / 4 = 2 rows. Each row also gives up 16 points
    // for the names.
    const int righe = (quante + colonne - 1) / colonne;
    const qreal lato = std::min(area.width() / colonne, (area.height() - 16 * righe) / righe);
    const double massimo = *std::max_element(totali.begin(), totali.end());
    const qreal sopra = std::max<qreal>(0, (area.height() - righe * (lato + 16)) / 2);   // the rows centred
    for (int i = 0; i < quante; ++i) {
        const int r = i / colonne, c = i % colonne;
        qreal fattore = 0.85;
        // The square root makes the pie's area, not its diameter, follow the total: a quarter of
        // the largest total gives half the diameter. Below 2.25% of the largest, the size stops
        // shrinking at 0.15.
        if (modello.genere == GenereGrafico::TorteProporzionali)
            fattore *= massimo > 0 ? std::max(0.15, std::sqrt(totali[size_t(i)] / massimo)) : 0.15;
        torte[size_t(i)]->setPieSize(lato * fattore / minimoLato);
        // Pie positions are fractions of the plot area, so the centre of each cell is divided by
        // its width or height.
        const qreal cx = (c + 0.5) / colonne;
        const qreal cy = (sopra + r * (lato + 16) + lato / 2) / area.height();
        torte[size_t(i)]->setHorizontalPosition(cx);
        torte[size_t(i)]->setVerticalPosition(cy);
        auto* nome = new QGraphicsSimpleTextItem(dati.serie[i], s.grafico);
        nome->setFont(carattereGrafico(10, true));
        const QRectF b = nome->boundingRect();
        // The name's height is reckoned from the full 0.85 size even under a smaller pie, so the
        // names of one row line up.
        nome->setPos(area.left() + cx * area.width() - b.width() / 2,
                     area.top() + sopra + r * (lato + 16) + lato / 2 + lato * 0.85 / 2 + 2);
    }
}

} // namespace crpe
