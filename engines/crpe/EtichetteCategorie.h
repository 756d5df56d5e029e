#pragma once
// The labels of a chart's category axis, each one legible in the place its category has on the
// axis, and all of them written the same way. Along a bottom axis, the first that fits of: one
// line at 9 or 8 points, two lines at 9 or 8, tilted by 45 degrees at 9 or 8, upright at 9 or 8,
// tilted or upright at 7. Down a left axis: one line (or, for a label wider than the band, the
// lines its place holds) at 9, 8 or 7 points. Where even 7 points find no room, one category in
// `passo` has its label, from the first. A label longer than the deepest band the labels may take
// is shortened with "…". Sizes are points of the chart.

#include <QColor>
#include <QFont>
#include <QStringList>
#include <functional>
#include <vector>

class QGraphicsItem;

namespace crpe {

struct SpazioEtichette {
    bool asseOrizzontale = true;     // categories along the bottom; false: down the left side
    qreal perCategoria = 0;          // the length of the axis one category has
    qreal profonditaMassima = 0;     // the deepest band across the axis the labels may take
    qreal primaDelPrimo = 0;         // horizontal axis: from the chart's left edge to the first category's centre
};

struct DisposizioneEtichette {
    qreal punti = 9;
    int angolo = 0;                    // 0; -45 and -90: rising to the right, ending under the category
    int passo = 1;                     // category c has its label when c % passo == 0
    std::vector<QStringList> righe;    // per category, its label's lines; empty: none
    qreal profondita = 0;              // the band across the axis the labels take
    bool accorciate = false;           // some label is shortened
};

QFont carattereEtichette(qreal punti);

DisposizioneEtichette disponiEtichette(const QStringList& categorie, const SpazioEtichette& spazio);

// Places the labels as text items of `grafico`: `centro(c)` is the category's centre along the
// axis, `linea` where the band starts across it (below a bottom axis, left of a left one).
void collocaEtichette(QGraphicsItem* grafico, const DisposizioneEtichette& disposizione, bool asseOrizzontale,
                      const std::function<qreal(int)>& centro, qreal linea, const QColor& colore);

} // namespace crpe
