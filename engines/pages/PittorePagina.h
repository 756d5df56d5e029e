#pragma once
// Draws one page's primitives with a painter: a point of the page becomes `scala` device units,
// the page's top left corner lands on `origine`. Fonts are sized for the painter's device, so
// the same page measures the same on a screen image, a printer and a PDF file.

#include "engines/pages/Pagina.h"
#include "engines/pages/ScrittoreTesti.h"

#include <QFont>

class QPainter;

namespace pagine {

// testi: the texts' writer kept from page to page of one painter (none: one for this page).
void disegnaPagina(QPainter& pittore, const Pagina& pagina, qreal scala, QPointF origine = {},
                   ScrittoreTesti* testi = nullptr);

// The font of a text run as the device of the painter needs it at that scale.
QFont fontPerDispositivo(const Carattere& carattere, qreal scala, int dpiDispositivo);

} // namespace pagine
