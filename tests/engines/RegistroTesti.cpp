/*
 * Takes what a QPainter sends it, discards shapes and images, and keeps the text runs with their
 * place on the device. The inner paint engine turns each non-blank text item into a RigaDipinta,
 * using the painter's transform at that moment, and appends it to a list that grows for the life
 * of the device. righe() works on a copy of that list: it sorts the runs by angle, top and left,
 * then joins neighbours that continue one another. It can therefore be called repeatedly, between
 * paintings too.
 */
#include "tests/engines/RegistroTesti.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>

namespace lptest {

class RegistroTesti::Motore : public QPaintEngine {
public:
    // Claiming every feature tells QPainter that nothing needs emulating, so text arrives in
    // drawTextItem with its transform.
    Motore() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<RigaDipinta> corse;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    void drawTextItem(const QPointF& p, const QTextItem& t) override
    {
        if (t.text().trimmed().isEmpty())
            return;
        const QTransform m = state->transform();
        RigaDipinta r;
        r.testo = t.text();
        // The item's position is on the baseline, so the box starts one ascent above it.
        r.contorno = m.map(QPolygonF(QRectF(p.x(), p.y() - t.ascent(), t.width(), t.ascent() + t.descent())));
        r.angolo = std::atan2(m.m12(), m.m11()) * 180 / M_PI;
        // Turning the outline back by its own angle lets slanted runs be compared by plain left
        // and top.
        r.nelVerso = QTransform().rotate(-r.angolo).map(r.contorno).boundingRect();
        const qreal scala = std::hypot(m.m11(), m.m12());
        const QFont f = t.font();
        // A font sized in points has pixelSize -1: 12 pt gives 16 px at 96 dpi, and 32 under a
        // transform that doubles.
        r.pixel = (f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96 / 72) * scala;
        corse.push_back(std::move(r));
    }
};

RegistroTesti::RegistroTesti(QSize dimensione) : m_dimensione(dimensione), m_motore(std::make_unique<Motore>()) {}

// Defined here because unique_ptr needs the complete Motore to delete it.
RegistroTesti::~RegistroTesti() = default;

QPaintEngine* RegistroTesti::paintEngine() const { return m_motore.get(); }

int RegistroTesti::metric(PaintDeviceMetric metrica) const
{
    switch (metrica) {
    case PdmWidth:
        return m_dimensione.width();
    case PdmHeight:
        return m_dimensione.height();
    case PdmWidthMM:
        return int(m_dimensione.width() * 25.4 / 96);
    case PdmHeightMM:
        return int(m_dimensione.height() * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

std::vector<RigaDipinta> RegistroTesti::righe() const
{
    std::vector<RigaDipinta> corse = m_motore->corse;
    std::stable_sort(corse.begin(), corse.end(), [](const RigaDipinta& a, const RigaDipinta& b) {
        if (std::abs(a.angolo - b.angolo) > 0.5)
            return a.angolo < b.angolo;
        if (std::abs(a.nelVerso.top() - b.nelVerso.top()) > 0.5)
            return a.nelVerso.top() < b.nelVerso.top();
        return a.nelVerso.left() < b.nelVerso.left();
    });
    std::vector<RigaDipinta> righe;
    for (RigaDipinta& c : corse) {
        if (!righe.empty()) {
            RigaDipinta& r = righe.back();
            const qreal distacco = c.nelVerso.left() - r.nelVerso.right();
            // The gap may be slightly negative, or up to 0.3 of the height: under 6 px for a run
            // 20 px high. A wider gap, such as between two labels, starts a new line.
            if (std::abs(r.angolo - c.angolo) <= 0.5 && std::abs(r.nelVerso.top() - c.nelVerso.top()) <= 0.5
                && distacco > -1 && distacco < c.nelVerso.height() * 0.3) {
                r.testo += c.testo;
                r.nelVerso = r.nelVerso.united(c.nelVerso);
                // nelVerso is rotated about the origin, so the opposite rotation puts the joined
                // box back on the device.
                r.contorno = QTransform().rotate(r.angolo).map(QPolygonF(r.nelVerso));
                continue;
            }
        }
        righe.push_back(std::move(c));
    }
    return righe;
}

} // namespace lptest
