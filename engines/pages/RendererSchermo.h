#pragma once
// The pages as the preview shows them: each page drawn at the zoom asked for, on the screen's
// resolution, kept until the zoom changes.

#include "engines/pages/RendererPagine.h"

#include <QImage>
#include <map>

namespace pagine {

class RendererSchermo : public RendererPagine {
public:
    explicit RendererSchermo(qreal dpiSchermo = 96) : m_dpi(dpiSchermo) {}
    // Draws every page at the current zoom (a preview usually draws only the page it shows).
    bool rendi(const Documento& documento) override;

    void impostaZoom(qreal zoom);   // 1 = the page's real size on the screen
    qreal zoom() const { return m_zoom; }
    // The page's image at the current zoom, drawn when first asked.
    const QImage& pagina(const Documento& documento, int indice);
    QSize dimensionePagina(const Documento& documento, int indice) const;

private:
    qreal m_dpi;
    qreal m_zoom = 1;
    std::map<int, QImage> m_pronte;
};

} // namespace pagine
