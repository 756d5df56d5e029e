#pragma once
// The key of a chart, drawn by the chart itself: for each entry a square of its colour and its
// text, top to bottom in columns right of the plot. As many columns as the entries need, at 10
// points, or 9 or 8 when the columns would be wider than they may; the entries that still find
// no room are left out from the last, and the caller tells so. Sizes are points of the chart.

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

class QGraphicsItem;

namespace crpe {

struct VoceLegenda {
    QString testo;
    QColor colore;
};

struct DisposizioneLegenda {
    qreal punti = 10;
    int righe = 0;       // entries in a column
    int colonne = 0;
    int mostrate = 0;    // the first `mostrate` entries are in the key
    qreal larghezzaColonna = 0;
    QSizeF dimensione;   // the whole key
};

DisposizioneLegenda disponiLegenda(const std::vector<VoceLegenda>& voci, qreal altezza, qreal larghezzaMassima);

void collocaLegenda(QGraphicsItem* grafico, const std::vector<VoceLegenda>& voci, const DisposizioneLegenda& d,
                    QPointF inAltoASinistra, const QColor& coloreTesto);

} // namespace crpe
