#pragma once
// Writes the pages as PNG images at a resolution: one page to the path given; further pages to
// the same name with "-2", "-3", ... before the extension. Each file appears whole or not at all.

#include "engines/pages/RendererPagine.h"

#include <QImage>
#include <QStringList>

namespace pagine {

class RendererImmagine : public RendererPagine {
public:
    explicit RendererImmagine(QString percorso, qreal dpi = 96) : m_percorso(std::move(percorso)), m_dpi(dpi) {}
    bool rendi(const Documento& documento) override;
    const QStringList& fileScritti() const { return m_scritti; }

    // The page as an image at that resolution, on white.
    static QImage immagine(const Pagina& pagina, qreal dpi);
    static QString percorsoPagina(const QString& percorso, int numero);

private:
    QString m_percorso;
    qreal m_dpi;
    QStringList m_scritti;
};

} // namespace pagine
