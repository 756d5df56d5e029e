#pragma once
// The look the charts share: the colour of a series (of a category, in the pies) and the fonts.

#include <QColor>
#include <QFont>

class QChart;

namespace crpe {

// Twelve colours, then the same twelve lighter, darker and turned: 60 colours apart, none pale.
QColor coloreGrafico(int indice);

QFont carattereGrafico(int pixel, bool grassetto = false);

// Lays the chart out now, so that its plot area and positions are those it will be drawn with.
void disponiGrafico(QChart* grafico);

} // namespace crpe
