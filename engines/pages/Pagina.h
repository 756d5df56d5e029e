#pragma once
// The pages of a report as plain primitives, in points (1/72 inch) from the page's top left
// corner: text runs with their font and alignment, lines, rectangles and free drawings (a chart).
// Every renderer draws the same primitives, so a page looks alike on screen, paper, PDF and PNG.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QPainter;

namespace pagine {

struct Carattere {
    QString famiglia = QStringLiteral("DejaVu Sans");
    qreal punti = 10;
    bool grassetto = false;
    bool corsivo = false;
    bool fisso = false;   // fixed-width: every character as wide as the others
};

enum class Allineamento { Sinistra, Centro, Destra };

// One line of text in its box, vertically centred; text beyond the box is clipped.
struct Testo {
    QRectF riquadro;
    QString testo;
    Carattere carattere;
    Allineamento allineamento = Allineamento::Sinistra;
    QColor colore = Qt::black;
};

struct Linea {
    QPointF da;
    QPointF a;
    qreal spessore = 0.5;
    QColor colore = Qt::black;
};

struct Rettangolo {
    QRectF riquadro;
    qreal spessore = 0.5;   // 0: no border
    QColor bordo = Qt::black;
    QColor riempimento = Qt::transparent;
};

// A drawing of its own (a chart): paints into the device rectangle it is given, whose size is
// the box scaled to the device.
struct Disegno {
    QRectF riquadro;
    std::function<void(QPainter&, const QRectF& rettangoloDispositivo)> disegna;
};

using Elemento = std::variant<Testo, Linea, Rettangolo, Disegno>;

struct Pagina {
    QSizeF dimensione{595.276, 841.89};   // A4 portrait
    std::vector<Elemento> elementi;
};

struct Documento {
    QString titolo;
    std::vector<Pagina> pagine;
    // Whatever the drawings of the pages need alive (a chart and its scene) lives with the pages.
    std::vector<std::shared_ptr<void>> risorse;

    bool orizzontale() const;   // the first page is wider than tall
};

// A4 in points.
QSizeF a4Verticale();
QSizeF a4Orizzontale();

} // namespace pagine
