#pragma once
// The depth of the "3D" bar charts: each bar's front rectangle as the chart places it, and its
// drawing as a block seen obliquely: the top and side faces first (lighter and darker than the
// bar), then every front face over them, so that no face hides a front.

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/ModelloStampa.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QChart;
class QAbstractBarSeries;

namespace crpe {

struct BarraDisegnata {
    QRectF fronte;   // chart coordinates
    QColor colore;
    QString etichetta;       // the value written at the bar's end; empty: none
    bool distesa = false;    // the bar lies (values to the right)
};

// The bars of a laid-out chart, bar width and stacking as the series draws them; with
// etichette, each bar carries its value.
std::vector<BarraDisegnata> calcolaBarre(QChart* grafico, QAbstractBarSeries* serie, const DatiGrafico& dati,
                                         GenereGrafico genere, bool verticale, bool etichette);

// Draws the blocks in chart coordinates with faces `profondita` deep, going up and to the right.
void disegnaProfondita(QPainter& pittore, const std::vector<BarraDisegnata>& barre, qreal profondita);

} // namespace crpe
