/*
 * Chooses a radius for a pie that has labels beside it, then draws those labels with lines leading
 * to their slices. raggioConEtichette and collocaEtichetteTorta measure with the same font and the
 * same bend and gap constants, so the radius from the first leaves the width the second uses. The
 * labels are split into a right and a left column by the angle of their slice, and distribuisci
 * spreads each column vertically before anything is drawn.
 */
#include "engines/crpe/EtichetteTorta.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace crpe {

namespace {

constexpr qreal Gomito = 1.12;   // where the line bends towards its label, in radii
constexpr qreal Spazio = 8;      // between the bend's column and the labels
constexpr qreal Riga = 2;        // between two labels, beyond their letters' height

// `indice` leads back to the label after sorting; `y` is the label's vertical centre, set by
// distribuisci.
struct Posto {
    size_t indice;
    qreal ideale;   // the height of the slice's middle at the bend
    qreal y = 0;
};

// Heights one under the other from the ideal ones, at least `passo` apart and inside [alto, basso].
void distribuisci(std::vector<Posto>& posti, qreal passo, qreal alto, qreal basso)
{
    std::sort(posti.begin(), posti.end(), [](const Posto& a, const Posto& b) { return a.ideale < b.ideale; });
    qreal minimo = alto;
    for (Posto& p : posti) {
        p.y = std::max(p.ideale, minimo);
        minimo = p.y + passo;
    }
    // The first pass only pushes labels down, so a crowded column can run past `basso`; this one
    // goes back from the lowest and lifts them. With ideals 40, 45, 48, a step of 10 and bounds 5
    // to 50, the first pass gives 40, 50, 60 and the second 30, 40, 50.
    qreal massimo = basso;
    for (auto it = posti.rbegin(); it != posti.rend(); ++it) {
        it->y = std::min(it->y, massimo);
        massimo = it->y - passo;
    }
}

} // namespace

QFont carattereEtichetteTorta()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    return f;
}

qreal raggioConEtichette(const std::vector<EtichettaFetta>& etichette, const QRectF& area)
{
    const QFontMetricsF fm(carattereEtichetteTorta());
    qreal larga = 0;
    for (const EtichettaFetta& e : etichette)
        larga = std::max(larga, fm.horizontalAdvance(e.testo));
    // Half the width must hold 1.12 radii, the gap, the widest label and 2 points to spare; half
    // the height, 1.12 radii and one text line. In 300 by 200, with a 60-point label and 11-point
    // lines, that is min(80 / 1.12, 89 / 1.12), about 71. A very wide label can make the result
    // negative, so the caller has to bound it.
    return std::min((area.width() / 2 - larga - Spazio - 2) / Gomito, (area.height() / 2 - fm.height()) / Gomito);
}

void collocaEtichetteTorta(QGraphicsItem* grafico, const std::vector<EtichettaFetta>& etichette, QPointF centro,
                           qreal raggio, const QRectF& area, const QColor& colore)
{
    const QFont carattere = carattereEtichetteTorta();
    const QFontMetricsF fm(carattere);
    const qreal passo = fm.height() + Riga;
    std::vector<Posto> destra, sinistra;
    for (size_t i = 0; i < etichette.size(); ++i) {
        // Angles run clockwise from the top, so the sine gives the side and the cosine the height:
        // 90 degrees falls on the right, level with the centre, while 0 and 180 count as right or
        // left by the sign of the computed sine.
        const qreal a = etichette[i].angolo * M_PI / 180;
        (std::sin(a) >= 0 ? destra : sinistra).push_back({i, centro.y() - raggio * Gomito * std::cos(a)});
    }
    // The heights are those of label centres, so half a step is kept from both edges.
    const qreal alto = area.top() + passo / 2, basso = area.bottom() - passo / 2;
    distribuisci(destra, passo, alto, basso);
    distribuisci(sinistra, passo, alto, basso);
    const QPen penna(colore, 0.8);
    for (const auto* lato : {&destra, &sinistra}) {
        const bool aDestra = lato == &destra;
        for (const Posto& p : *lato) {
            const EtichettaFetta& e = etichette[p.indice];
            const qreal a = e.angolo * M_PI / 180;
            auto* testo = new QGraphicsSimpleTextItem(e.testo, grafico);
            testo->setFont(carattere);
            testo->setBrush(colore);
            const QRectF r = testo->boundingRect();
            const qreal colonna = centro.x() + (aDestra ? 1 : -1) * (raggio * Gomito + Spazio);
            testo->setPos(aDestra ? colonna : colonna - r.width(), p.y - r.height() / 2);
            QPainterPath linea(centro + QPointF(std::sin(a), -std::cos(a)) * (raggio + 1));
            // The bend keeps the slice's horizontal place but takes the label's final height, so
            // the last stretch is level even when the label was moved.
            linea.lineTo(centro.x() + raggio * Gomito * std::sin(a), p.y);
            linea.lineTo(colonna + (aDestra ? -2 : 2), p.y);
            auto* braccio = new QGraphicsPathItem(linea, grafico);
            braccio->setPen(penna);
        }
    }
}

} // namespace crpe
