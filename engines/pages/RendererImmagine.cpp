/*
 * Renders pages to images and saves each as a PNG file of its own. rendi() names a file with
 * percorsoPagina(), draws with immagine() and commits it before going on, so one page image is
 * held at a time. A failure stops the run, but files already committed stay and remain listed in
 * fileScritti().
 */
#include "engines/pages/RendererImmagine.h"
#include "platform/SaveFile.h"

#include "engines/pages/PittorePagina.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace pagine {

QImage RendererImmagine::immagine(const Pagina& pagina, qreal dpi)
{
    const qreal scala = dpi / 72.0;
    // A4 portrait at 96 dpi gives 793.7 x 1122.5, rounded to 794 x 1123; a tiny page still gets
    // one pixel.
    const QSize pixel(std::max(1, int(std::lround(pagina.dimensione.width() * scala))),
                      std::max(1, int(std::lround(pagina.dimensione.height() * scala))));
    QImage img(pixel, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre: 96 / 0.0254 rounds to 3780. It must be set before drawing, because font
    // sizes are worked out from the image's resolution.
    const int metro = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(metro);
    img.setDotsPerMeterY(metro);
    // A new QImage holds uninitialised pixels.
    img.fill(Qt::white);
    QPainter pittore(&img);
    disegnaPagina(pittore, pagina, scala);
    pittore.end();
    return img;
}

QString RendererImmagine::percorsoPagina(const QString& percorso, int numero)
{
    if (numero <= 1)
        return percorso;
    const QFileInfo info(percorso);
    const QString suffisso = info.suffix();
    // Cuts the last extension and its dot: page 2 of "a.b.png" becomes "a.b-2.png", and of
    // "report" becomes "report-2".
    const QString base = suffisso.isEmpty() ? percorso : percorso.left(percorso.size() - suffisso.size() - 1);
    return base + QStringLiteral("-%1").arg(numero) + (suffisso.isEmpty() ? QString() : QLatin1Char('.') + suffisso);
}

bool RendererImmagine::rendi(const Documento& documento)
{
    m_errore.clear();
    m_scritti.clear();
    for (size_t i = 0; i < documento.pagine.size(); ++i) {
        const QString percorso = percorsoPagina(m_percorso, int(i) + 1);
        QSaveFile file(percorso);
        QString perche;
        bool fatto = lp::openForWriting(file, &perche);
        if (fatto && !immagine(documento.pagine[i], m_dpi).save(&file, "PNG")) {
            perche = file.errorString();
            fatto = false;
        }
        if (!fatto || !lp::commitWhole(file, &perche)) {
            m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(percorso, perche);
            return false;
        }
        m_scritti << percorso;
    }
    return true;
}

} // namespace pagine
