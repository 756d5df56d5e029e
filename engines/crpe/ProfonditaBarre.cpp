/*
 * Draws bar charts as oblique blocks in two steps. calcolaBarre turns each value into a rectangle
 * by asking the chart where its axis positions fall, so the series must already be attached and
 * the chart laid out. disegnaProfondita then paints those rectangles without consulting the chart,
 * which means they have to be computed anew whenever the chart changes size or data.
 */
#include "engines/crpe/ProfonditaBarre.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>

namespace crpe {

std::vector<BarraDisegnata> calcolaBarre(QChart* grafico, QAbstractBarSeries* serie, const DatiGrafico& dati,
                                         GenereGrafico genere, bool verticale, bool etichette)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    std::vector<BarraDisegnata> barre;
    const int insiemi = int(dati.serie.size());
    const qreal larghezza = serie->barWidth();
    const QList<QBarSet*> set = serie->barSets();
    auto punto = [&](qreal posizione, qreal valore) {
        return grafico->mapToPosition(verticale ? QPointF(valore, posizione) : QPointF(posizione, valore), serie);
    };
    for (int c = 0; c < dati.categorie.size(); ++c) {
        double sopra = 0, sotto = 0, somma = 0;
        // Only positive values count towards the whole: 30, -5 and 10 sum to 40 and give 75, 0 and
        // 25. With no positive value the sum stays 0 and the division below is skipped.
        if (genere == GenereGrafico::Percentuali)
            for (int i = 0; i < insiemi; ++i)
                somma += std::max(0.0, dati.valore(i, c));
        for (int i = 0; i < insiemi; ++i) {
            double v = dati.valore(i, c);
            qreal da = c - larghezza / 2, a = c + larghezza / 2;
            double base = 0, cima = v;
            switch (genere) {
            case GenereGrafico::InPila:
                // Positive and negative values pile up separately from zero: 5, -2 and 3 cover 0
                // to 5, 0 to -2 and 5 to 8.
                base = v >= 0 ? sopra : sotto;
                cima = base + v;
                (v >= 0 ? sopra : sotto) = cima;
                break;
            case GenereGrafico::Percentuali:
                v = somma > 0 ? 100.0 * std::max(0.0, v) / somma : 0.0;
                base = sopra;
                cima = sopra + v;
                sopra = cima;
                break;
            default:
                // The series share the width around c: with width 0.5, two series and c = 3, they
                // take 2.75 to 3 and 3 to 3.25.
                da = c - larghezza / 2 + larghezza * i / insiemi;
                a = da + larghezza / insiemi;
                break;
            }
            if (v == 0)
                continue;
            // Screen y grows downwards and negative values swap the ends, so the corners are put
            // in order to give the rectangle a positive size.
            const QRectF fronte = QRectF(punto(da, base), punto(a, cima)).normalized();
            barre.push_back({fronte, set.value(i) ? set.value(i)->color() : QColor(Qt::gray),
                             etichette ? italiano.toString(v, 'g', 12) : QString(), verticale});
        }
    }
    return barre;
}

void disegnaProfondita(QPainter& pittore, const std::vector<BarraDisegnata>& barre, qreal profondita)
{
    // Up is negative y: a depth of 10 shifts the back edges by (10, -7).
    const QPointF d(profondita, -profondita * 0.7);
    pittore.setRenderHint(QPainter::Antialiasing, true);
    for (const BarraDisegnata& b : barre) {
        const QRectF r = b.fronte;
        pittore.setPen(QPen(b.colore.darker(160), 0.6));
        pittore.setBrush(b.colore.lighter(125));
        pittore.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), r.topRight() + d, r.topLeft() + d}));
        pittore.setBrush(b.colore.darker(135));
        pittore.drawPolygon(QPolygonF({r.topRight(), r.bottomRight(), r.bottomRight() + d, r.topRight() + d}));
    }
    for (const BarraDisegnata& b : barre) {
        pittore.setPen(QPen(b.colore.darker(160), 0.6));
        pittore.setBrush(b.colore);
        pittore.drawRect(b.fronte);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    pittore.setFont(font);
    pittore.setPen(Qt::black);
    // Labels come in a last pass, so that no neighbouring block covers them.
    for (const BarraDisegnata& b : barre) {
        if (b.etichetta.isEmpty())
            continue;
        const QRectF r = b.fronte;
        if (b.distesa)
            pittore.drawText(QRectF(r.right() + d.x() + 3, r.center().y() - 8, 120, 16),
                             Qt::AlignLeft | Qt::AlignVCenter, b.etichetta);
        else
            pittore.drawText(QRectF(r.center().x() - 60 + d.x() / 2, r.top() + d.y() - 16, 120, 14),
                             Qt::AlignHCenter | Qt::AlignBottom, b.etichetta);
    }
}

} // namespace crpe
