#pragma once
// The print font between its plain values and the toolkit's font.

#include "output/report/DefinizioneReportLST.h"

#include <QFont>

namespace lp {

QFont QFontDi(const FontStampa& font);
// Name, size and style; the colour stays the window-text colour (the toolkit's font has none).
FontStampa FontStampaDi(const QFont& font);
// A system colour (the window-text colour) as the colour it shows now.
FontStampa FontConColoreRisolto(FontStampa font);

} // namespace lp
