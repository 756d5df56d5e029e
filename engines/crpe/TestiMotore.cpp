/*
 * Unwraps a quoted formula into the text it shows, for LavoroStampa's titles and captions.
 */
#include "engines/crpe/TestiMotore.h"

namespace crpe {

QString valoreFormula(const QString& formula)
{
    const QString testo = formula.trimmed();
    // A lone quote cannot both open and close, so it stays as written.
    if (testo.size() >= 2) {
        const QChar q = testo.front();
        if ((q == QLatin1Char('\'') || q == QLatin1Char('"')) && testo.back() == q) {
            QString dentro = testo.mid(1, testo.size() - 2);
            dentro.replace(QString(2, q), QString(q));
            return dentro;
        }
    }
    return testo;
}

} // namespace crpe
