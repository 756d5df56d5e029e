#pragma once
// The labels of one pie's slices, drawn by the chart itself: each written whole beside the pie,
// on the side of its slice, as near the height of the slice's middle as the labels above and
// below it allow, with a line from the slice to it. Sizes are points of the chart.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QGraphicsItem;

namespace crpe {

struct EtichettaFetta {
    QString testo;
    qreal angolo = 0;   // the slice's middle, degrees clockwise from twelve o'clock
};

QFont carattereEtichetteTorta();

// The largest radius that leaves room for the labels inside `area`, for a pie at its centre.
qreal raggioConEtichette(const std::vector<EtichettaFetta>& etichette, const QRectF& area);

void collocaEtichetteTorta(QGraphicsItem* grafico, const std::vector<EtichettaFetta>& etichette, QPointF centro,
                           qreal raggio, const QRectF& area, const QColor& colore);

} // namespace crpe
