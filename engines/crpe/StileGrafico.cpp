#include "engines/crpe/StileGrafico.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <algorithm>
#include <iterator>

namespace crpe {

QColor coloreGrafico(int indice)
{
    static const QColor tavolozza[] = {
        QColor(0x1f, 0x5f, 0xa8), QColor(0xd9, 0x6b, 0x1c), QColor(0x3a, 0x9a, 0x3a), QColor(0xc0, 0x2f, 0x2f),
        QColor(0x7d, 0x4f, 0xa8), QColor(0x8c, 0x5a, 0x3c), QColor(0xd4, 0x5f, 0xa6), QColor(0x6e, 0x6e, 0x6e),
        QColor(0xa8, 0xa8, 0x1f), QColor(0x1f, 0xa8, 0xb0), QColor(0x0e, 0x3d, 0x6b), QColor(0xe8, 0xb0, 0x1a),
    };
    constexpr int quanti = int(std::size(tavolozza));
    const QColor base = tavolozza[indice % quanti];
    // Lighter, darker, then turned a little and lighter or darker: never near the white page.
    static const struct {
        int tinta, luce;
    } varianti[] = {{0, 0}, {0, 45}, {0, -40}, {20, 25}, {-20, -20}};
    const auto& v = varianti[(indice / quanti) % int(std::size(varianti))];
    if (v.tinta == 0 && v.luce == 0)
        return base;
    const int luce = std::clamp(base.lightness() + v.luce, 40, 190);
    return QColor::fromHsl((base.hslHue() + v.tinta + 360) % 360, base.hslSaturation(), luce);
}

QFont carattereGrafico(int pixel, bool grassetto)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel);
    f.setBold(grassetto);
    return f;
}

void disponiGrafico(QChart* grafico)
{
    // A fixed plot area moves the series at once but the axes only with the next layout.
    if (grafico->layout())
        grafico->layout()->invalidate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (grafico->layout())
        grafico->layout()->activate();
}

} // namespace crpe
