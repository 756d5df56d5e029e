#pragma once
// A paint device that draws nothing and keeps every run of text painted on it, where the painter
// put it: its text, its outline in device pixels (turned as the text is), its angle and the
// height of its letters. Runs that continue each other on one line come back as one line.
// Its metrics are those of a 96 dpi image, like the PNG a chart is saved as.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace lptest {

struct RigaDipinta {
    QString testo;
    QPolygonF contorno;   // device pixels
    QRectF nelVerso;      // the outline turned back upright (device pixels, rotated about the origin)
    qreal angolo = 0;     // degrees, as QTransform::rotate counts them
    qreal pixel = 0;      // the letters' size in device pixels
};

class RegistroTesti : public QPaintDevice {
public:
    explicit RegistroTesti(QSize dimensione);
    ~RegistroTesti() override;
    QPaintEngine* paintEngine() const override;
    // The lines painted so far, the runs of each line joined in reading order.
    std::vector<RigaDipinta> righe() const;

protected:
    int metric(PaintDeviceMetric metrica) const override;

private:
    class Motore;
    QSize m_dimensione;
    std::unique_ptr<Motore> m_motore;
};

} // namespace lptest
