#pragma once
// A laid-out chart as its pages draw it: the scene holding the chart, the "3D" blocks drawn over
// the chart, the chart's size in points, and the step of the categories' labels. It lives as
// long as the pages that draw it: impaginaGrafico puts it first in Documento::risorse.

#include "engines/crpe/ProfonditaBarre.h"

#include <QGraphicsScene>
#include <QSizeF>
#include <vector>

class QChart;

namespace crpe {

struct ScenaGrafico {
    QGraphicsScene scena;
    QChart* grafico = nullptr;   // owned by the scene
    std::vector<BarraDisegnata> barre;
    QSizeF dimensione;
    int passoEtichette = 1;      // one category in passoEtichette has its label
    qreal riservaLegenda = 0;    // room kept right of the plot for the chart's key
};

} // namespace crpe
