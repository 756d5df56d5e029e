/*
 * Sums a button's text, margin and frame into the least width it needs; "So&mma", for one, is
 * measured as "Somma".
 */
#include "query/ui/StanzaTesto.h"

#include <QAbstractButton>
#include <QStyle>

namespace query {

int StanzaTesto(const QAbstractButton& bottone)
{
    const QString testo = QString(bottone.text()).remove(QLatin1Char('&'));
    const QStyle* stile = bottone.style();
    return bottone.fontMetrics().horizontalAdvance(testo) + stile->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &bottone) +
           2 * stile->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &bottone);
}

} // namespace query
