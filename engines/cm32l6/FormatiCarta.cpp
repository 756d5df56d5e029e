/*
 * Builds the list of paper sizes and converts between QPageSize and sides in thousandths of a
 * millimetre. Sizes are treated as portrait throughout, with the shorter side as the width.
 */
#include "engines/cm32l6/FormatiCarta.h"

#include <QPrinterInfo>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace cm32l6 {

namespace {
// Whole values are written without decimals and the others with one, after a comma: 297 gives
// "297" and 215.9 gives "215,9".
QString millimetri(double mm) { return QString::number(mm, 'f', mm == std::floor(mm) ? 0 : 1).replace(QLatin1Char('.'), QLatin1Char(',')); }
} // namespace

// The five standard sizes always come first, so an empty or unknown printer name still gives a
// usable list.
std::vector<QPageSize> formatiCarta(const QString& stampante)
{
    std::vector<QPageSize> formati;
    for (const QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal})
        formati.emplace_back(id);
    if (stampante.isEmpty())
        return formati;
    const QPrinterInfo info = QPrinterInfo::printerInfo(stampante);
    if (info.isNull())
        return formati;
    // A printer's size equivalent to one already listed is skipped, so A4 does not appear twice.
    for (const QPageSize& p : info.supportedPageSizes())
        if (p.isValid() && std::none_of(formati.begin(), formati.end(), [&](const QPageSize& f) { return f.isEquivalentTo(p); }))
            formati.push_back(p);
    return formati;
}

std::optional<QPageSize> formatoDi(int larghezza, int altezza)
{
    if (larghezza <= 0 || altezza <= 0)
        return std::nullopt;
    // Ordering the sides lets a landscape page match as well: 297000 x 210000 becomes 210 x 297
    // and is found as A4.
    const QSizeF mm(std::min(larghezza, altezza) / 1000.0, std::max(larghezza, altezza) / 1000.0);
    const QPageSize p(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Qt answers Custom when no standard size is close enough, and that counts as no match.
    if (!p.isValid() || p.id() == QPageSize::Custom)
        return std::nullopt;
    return p;
}

QSize dimensioneVerticale(const QPageSize& formato)
{
    const QSizeF mm = formato.size(QPageSize::Millimeter);
    const int a = int(std::lround(mm.width() * 1000)), b = int(std::lround(mm.height() * 1000));
    return QSize(std::min(a, b), std::max(a, b));
}

QString nomeFormato(const QPageSize& formato)
{
    const QSizeF mm = formato.size(QPageSize::Millimeter);
    return QStringLiteral("%1 (%2 x %3 mm)").arg(formato.name(), millimetri(std::min(mm.width(), mm.height())),
                                               millimetri(std::max(mm.width(), mm.height())));
}

} // namespace cm32l6
