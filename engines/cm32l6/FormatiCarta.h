#pragma once
// The paper sizes the library prints on: the usual ones (A3, A4, A5, Letter, Legal) and, for a
// printer, every size the printer offers; a definition's page read as one of them.

#include <QPageSize>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace cm32l6 {

// The usual sizes, then the printer's own not among them (none for an empty or unknown name).
std::vector<QPageSize> formatiCarta(const QString& stampante = QString());
// The usual or printer size of a page of those thousandths of a millimetre, portrait or
// landscape, within the sizes' tolerance (3 points); nothing when it is none of them.
std::optional<QPageSize> formatoDi(int larghezza, int altezza);
// A size in thousandths of a millimetre, portrait.
QSize dimensioneVerticale(const QPageSize& formato);
// "A4 (210 x 297 mm)".
QString nomeFormato(const QPageSize& formato);

} // namespace cm32l6
