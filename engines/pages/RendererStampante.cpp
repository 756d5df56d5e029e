/*
 * Prints a document as one job on the caller's printer. Paper mode, name and orientation are set
 * before the painter begins, with the first page deciding the orientation for all. Each page is
 * then scaled and centred on the sheet.
 */
#include "engines/pages/RendererStampante.h"

#include "engines/pages/PittorePagina.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace pagine {

bool RendererStampante::rendi(const Documento& documento)
{
    m_errore.clear();
    m_stampante.setFullPage(true);
    m_stampante.setDocName(documento.titolo);
    m_stampante.setPageOrientation(documento.orizzontale() ? QPageLayout::Landscape : QPageLayout::Portrait);
    int da = 1;
    int a = int(documento.pagine.size());
    // A first page of 0 means no range was set. Of 5 pages, 2 to 9 prints 2 to 5, and 3 to 0
    // prints page 3 alone; a start past the end prints none.
    if (m_stampante.printRange() == QPrinter::PageRange && m_stampante.fromPage() > 0) {
        da = std::max(1, m_stampante.fromPage());
        a = std::min(a, std::max(da, m_stampante.toPage()));
    }
    QPainter pittore;
    if (!pittore.begin(&m_stampante)) {
        m_errore = QStringLiteral("Impossibile stampare: la stampante non risponde");
        return false;
    }
    bool prima = true;
    for (int n = da; n <= a; ++n) {
        // begin() already supplied the first sheet, so a new one is asked for only between pages.
        if (!prima && !m_stampante.newPage()) {
            m_errore = QStringLiteral("Impossibile stampare la pagina %1").arg(n);
            pittore.end();
            return false;
        }
        prima = false;
        const Pagina& pagina = documento.pagine[size_t(n - 1)];
        const QRectF carta = m_stampante.paperRect(QPrinter::DevicePixel);
        // On paper of 5000 x 7000 units A4 portrait gives min(8.40, 8.31), so the height fills the
        // sheet and about 25 units stay free on each side.
        const qreal scala = std::min(carta.width() / pagina.dimensione.width(),
                                     carta.height() / pagina.dimensione.height());
        const QPointF origine(carta.left() + (carta.width() - pagina.dimensione.width() * scala) / 2,
                              carta.top() + (carta.height() - pagina.dimensione.height() * scala) / 2);
        disegnaPagina(pittore, pagina, scala, origine);
    }
    pittore.end();
    return true;
}

} // namespace pagine
