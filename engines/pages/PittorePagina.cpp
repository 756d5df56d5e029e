/*
 * Turns a page's primitives into painter calls. disegnaPagina() saves the painter, visits the
 * elements in order with one Disegnatore, so later ones cover earlier ones, and restores the
 * painter at the end. Texts go first to a ScrittoreTesti and fall back to the painter's own
 * drawText().
 */
#include "engines/pages/PittorePagina.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <memory>

namespace pagine {

// Gives the point size that covers punti * scala device units: 10 points at scale 16.67 on a 1200
// DPI device are 166.7 units, again 10 points. The limits avoid a division by zero and a size of
// zero, which QFont rejects. Kerning stays off because ScrittoreTesti declines a font that has it.
QFont fontPerDispositivo(const Carattere& carattere, qreal scala, int dpiDispositivo)
{
    QFont font(carattere.famiglia);
    if (carattere.fisso) {
        font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
        font.setFixedPitch(true);
    }
    font.setBold(carattere.grassetto);
    font.setItalic(carattere.corsivo);
    font.setKerning(false);
    const qreal pixel = carattere.punti * scala;
    font.setPointSizeF(std::max<qreal>(0.5, pixel * 72.0 / std::max(1, dpiDispositivo)));
    return font;
}

namespace {

// The origin is in device units and is added after scaling: x 10 at scale 2 with origin 5 lands on
// 25.
QRectF scalato(const QRectF& r, qreal scala, QPointF origine)
{
    return QRectF(origine + r.topLeft() * scala, r.size() * scala);
}

// Compares each field of Carattere; a field added there must be added here, or a text would keep
// the font of the one before.
bool stessoCarattere(const Carattere& a, const Carattere& b)
{
    return a.punti == b.punti && a.grassetto == b.grassetto && a.corsivo == b.corsivo && a.fisso == b.fisso
        && a.famiglia == b.famiglia;
}

// Lives for one page: ultimo points into the page's elements, which must stay in place while it
// draws.
struct Disegnatore {
    QPainter& p;
    qreal scala;
    QPointF origine;
    int dpi;
    ScrittoreTesti& testi;
    // The font of the last text run, kept while the next ones use the same (a listing's rows).
    mutable const Carattere* ultimo = nullptr;

    void operator()(const Testo& t) const
    {
        if (!ultimo || !stessoCarattere(*ultimo, t.carattere))
            p.setFont(fontPerDispositivo(t.carattere, scala, dpi));
        ultimo = &t.carattere;
        // A text is filled with its pen's colour alone: a pen of that colour already set (a
        // line's) serves as it is.
        const QPen& penna = p.pen();
        if (penna.style() != Qt::SolidLine || penna.brush().style() != Qt::SolidPattern || penna.color() != t.colore)
            p.setPen(t.colore);
        int allineamento = Qt::AlignLeft;
        switch (t.allineamento) {
        case Allineamento::Sinistra: allineamento = Qt::AlignLeft; break;
        case Allineamento::Centro: allineamento = Qt::AlignHCenter; break;
        case Allineamento::Destra: allineamento = Qt::AlignRight; break;
        }
        const QRectF dove = scalato(t.riquadro, scala, origine);
        // A false result means nothing was drawn, so drawText() cannot double the text.
        if (!testi.disegna(p, p.font(), dove, allineamento, t.testo))
            p.drawText(dove, Qt::AlignVCenter | Qt::TextSingleLine | allineamento, t.testo);
    }
    void operator()(const Linea& l) const
    {
        p.setPen(QPen(l.colore, std::max<qreal>(l.spessore * scala, 0.0)));
        p.drawLine(origine + l.da * scala, origine + l.a * scala);
    }
    void operator()(const Rettangolo& r) const
    {
        // No border needs NoPen, since a pen of width 0 still draws a thin line. The text operator
        // checks the pen's style and so replaces a NoPen left here.
        p.setPen(r.spessore > 0 ? QPen(r.bordo, r.spessore * scala) : QPen(Qt::NoPen));
        p.setBrush(r.riempimento.alpha() ? QBrush(r.riempimento) : QBrush(Qt::NoBrush));
        p.drawRect(scalato(r.riquadro, scala, origine));
    }
    void operator()(const Disegno& d) const
    {
        if (!d.disegna)
            return;
        p.save();
        const QRectF dove = scalato(d.riquadro, scala, origine);
        // Keeps the drawing inside its box; restore() lifts the clip again.
        p.setClipRect(dove, Qt::IntersectClip);
        d.disegna(p, dove);
        p.restore();
    }
};

} // namespace

void disegnaPagina(QPainter& pittore, const Pagina& pagina, qreal scala, QPointF origine, ScrittoreTesti* testi)
{
    const int dpi = pittore.device() ? pittore.device()->logicalDpiY() : 72;
    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing, true);
    pittore.setRenderHint(QPainter::TextAntialiasing, true);
    // Declared at this level to outlive the loop, as the Disegnatore holds a reference to it.
    std::unique_ptr<ScrittoreTesti> proprio;
    if (!testi) {
        proprio = std::make_unique<ScrittoreTesti>();
        testi = proprio.get();
    }
    const Disegnatore disegnatore{pittore, scala, origine, dpi, *testi};
    // Each primitive sets the pen, brush and font it uses; a drawing keeps its changes to itself.
    for (const Elemento& elemento : pagina.elementi) {
        if (std::holds_alternative<Disegno>(elemento)) {
            pittore.save();
            std::visit(disegnatore, elemento);
            pittore.restore();
            // Makes the next text set its font anew after a drawing.
            disegnatore.ultimo = nullptr;
        } else {
            std::visit(disegnatore, elemento);
        }
    }
    pittore.restore();
}

} // namespace pagine
