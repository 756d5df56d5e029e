/*
 * Converts the print font to and from the toolkit's font and replaces system colours with fixed
 * ones.
 */
#include "output/ui/FontQt.h"

#include "platform/ColorValue.h"

#include <QColor>

namespace lp {

QFont QFontDi(const FontStampa& f)
{
    QFont q(f.nome, f.dimensione);
    q.setBold(f.grassetto);
    q.setItalic(f.corsivo);
    q.setUnderline(f.sottolineato);
    q.setStrikeOut(f.barrato);
    return q;
}

FontStampa FontStampaDi(const QFont& q)
{
    FontStampa f;
    f.nome = q.family();
    // A font sized in pixels reports a point size of -1, so 8 is used instead.
    f.dimensione = q.pointSize() > 0 ? q.pointSize() : 8;
    f.grassetto = q.bold();
    f.corsivo = q.italic();
    f.sottolineato = q.underline();
    f.barrato = q.strikeOut();
    f.colore = clWindowText;
    return f;
}

FontStampa FontConColoreRisolto(FontStampa f)
{
    // Ordinary colours pass through unchanged.
    if (isSystemColor(f.colore))
        f.colore = fromQColor(toQColor(f.colore));
    return f;
}

} // namespace lp
