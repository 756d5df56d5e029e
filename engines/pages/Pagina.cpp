/*
 * Judges a document's orientation by its first page alone, false when empty or square, and
 * supplies A4 sizes in points.
 */
#include "engines/pages/Pagina.h"

namespace pagine {

bool Documento::orizzontale() const
{
    return !pagine.empty() && pagine.front().dimensione.width() > pagine.front().dimensione.height();
}

QSizeF a4Verticale() { return {595.276, 841.89}; }
QSizeF a4Orizzontale() { return {841.89, 595.276}; }

} // namespace pagine
