/*
 * Draws pages as images for the screen and caches them by page index. pagina() fills the cache on
 * demand and impostaZoom() empties it. The key holds no document, so one object should serve one
 * unchanged document.
 */
#include "engines/pages/RendererSchermo.h"

#include "engines/pages/RendererImmagine.h"

#include <cmath>

namespace pagine {

bool RendererSchermo::rendi(const Documento& documento)
{
    for (int i = 0; i < int(documento.pagine.size()); ++i)
        pagina(documento, i);
    return true;
}

void RendererSchermo::impostaZoom(qreal zoom)
{
    zoom = std::clamp<qreal>(zoom, 0.05, 8.0);
    // A difference of mere rounding does not throw the images away.
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        m_pronte.clear();
    }
}

// The reference lasts until the cache is next emptied, by a zoom change or by a later call for
// another page; copy the image to keep it longer. Up to nine pages are held, and a new one after
// that clears them first.
const QImage& RendererSchermo::pagina(const Documento& documento, int indice)
{
    static const QImage nessuna;
    if (indice < 0 || indice >= int(documento.pagine.size()))
        return nessuna;
    auto it = m_pronte.find(indice);
    if (it == m_pronte.end()) {
        // Only a few pages are kept: a listing of hundreds of pages is browsed one at a time.
        if (m_pronte.size() > 8)
            m_pronte.clear();
        it = m_pronte.emplace(indice, RendererImmagine::immagine(documento.pagine[size_t(indice)], m_dpi * m_zoom)).first;
    }
    return it->second;
}

// Gives the size without drawing, rounded as in RendererImmagine::immagine(): A4 width at 96 dpi
// and zoom 2 is 595.276 * 192 / 72, so 1587 pixels.
QSize RendererSchermo::dimensionePagina(const Documento& documento, int indice) const
{
    if (indice < 0 || indice >= int(documento.pagine.size()))
        return {};
    const QSizeF punti = documento.pagine[size_t(indice)].dimensione;
    const qreal scala = m_dpi * m_zoom / 72.0;
    return QSize(int(std::lround(punti.width() * scala)), int(std::lround(punti.height() * scala)));
}

} // namespace pagine
