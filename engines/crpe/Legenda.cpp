/*
 * Sizes and draws a chart's key in two steps: disponiLegenda measures the texts and chooses the
 * font size, columns and rows, and collocaLegenda draws from that result. Both must get the same
 * entries, and both use carattereLegenda and the constants below, so the room measured is the room
 * filled.
 */
#include "engines/crpe/Legenda.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace crpe {

namespace {

constexpr qreal Interlinea = 1.7;      // a row, in heights of its letters
constexpr qreal Quadrato = 0.7;        // the colour's square, in heights of the letters
constexpr qreal Distacco = 5;          // between the square and its text
constexpr qreal TraColonne = 14;

QFont carattereLegenda(qreal punti)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(punti));
    return f;
}

} // namespace

DisposizioneLegenda disponiLegenda(const std::vector<VoceLegenda>& voci, qreal altezza, qreal larghezzaMassima)
{
    DisposizioneLegenda d;
    const int n = int(voci.size());
    if (n == 0)
        return d;
    for (qreal punti : {10.0, 9.0, 8.0}) {
        const QFontMetricsF fm(carattereLegenda(punti));
        qreal larga = 0;
        for (const VoceLegenda& v : voci)
            larga = std::max(larga, fm.horizontalAdvance(v.testo));
        const qreal riga = fm.height() * Interlinea;
        const int perColonna = std::max(1, int(std::floor(altezza / riga)));
        d.punti = punti;
        d.larghezzaColonna = fm.height() * Quadrato + Distacco + larga + TraColonne;
        d.colonne = (n + perColonna - 1) / perColonna;
        // Too wide at 10 or 9, the next size is tried. At 8 the columns are cut to those that fit,
        // at least one, and mostrate may then fall below n.
        if (d.colonne * d.larghezzaColonna > larghezzaMassima) {
            if (punti > 8)
                continue;
            d.colonne = std::max(1, int(std::floor(larghezzaMassima / d.larghezzaColonna)));
        }
        d.mostrate = std::min(n, d.colonne * perColonna);
        // Evens out the columns: 20 entries with room for 9 in a column need 3 columns, and 7 rows
        // then give 7, 7 and 6.
        d.righe = (d.mostrate + d.colonne - 1) / d.colonne;
        d.dimensione = QSizeF(d.colonne * d.larghezzaColonna - TraColonne, d.righe * riga);
        return d;
    }
    return d;
}

void collocaLegenda(QGraphicsItem* grafico, const std::vector<VoceLegenda>& voci, const DisposizioneLegenda& d,
                    QPointF inAlto, const QColor& coloreTesto)
{
    const QFont carattere = carattereLegenda(d.punti);
    const QFontMetricsF fm(carattere);
    const qreal riga = fm.height() * Interlinea;
    const qreal lato = fm.height() * Quadrato;
    // An empty key has mostrate 0, so the divisions by righe are not reached with zero. With 7
    // rows, k = 9 falls in column 1, row 2.
    for (int k = 0; k < d.mostrate; ++k) {
        const QPointF cella = inAlto + QPointF((k / d.righe) * d.larghezzaColonna, (k % d.righe) * riga);
        const qreal mezzo = cella.y() + riga / 2;
        // The chart item is the parent of the squares and texts and deletes them with itself.
        auto* quadrato = new QGraphicsRectItem(cella.x(), mezzo - lato / 2, lato, lato, grafico);
        quadrato->setBrush(voci[size_t(k)].colore);
        quadrato->setPen(QPen(voci[size_t(k)].colore.darker(140), 0.8));
        auto* testo = new QGraphicsSimpleTextItem(voci[size_t(k)].testo, grafico);
        testo->setFont(carattere);
        testo->setBrush(coloreTesto);
        testo->setPos(cella.x() + lato + Distacco, mezzo - testo->boundingRect().height() / 2);
    }
}

} // namespace crpe
