/*
 * Writes a whole document to a PDF file in one call: it opens a QSaveFile, draws each page through
 * one painter and one ScrittoreTesti, and commits the file at the end. Until the commit succeeds,
 * a file already at the path stays as it was.
 */
#include "engines/pages/RendererPdf.h"
#include "platform/SaveFile.h"

#include "engines/pages/PittorePagina.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace pagine {

namespace {
// Used for both the writer's resolution and the scale in rendi(), which must agree for a point to
// stay 1/72 inch.
constexpr int Risoluzione = 1200;

QPageLayout impaginazione(const Pagina& pagina)
{
    return QPageLayout(QPageSize(pagina.dimensione, QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}
} // namespace

bool RendererPdf::rendi(const Documento& documento)
{
    m_errore.clear();
    QSaveFile file(m_percorso);
    QString perche;
    if (!lp::openForWriting(file, &perche)) {
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(Risoluzione);
        pdf.setTitle(documento.titolo);
        pdf.setCreator(QStringLiteral("LottiPel"));
        // An empty document takes its layout from this blank page and comes out as one A4 page.
        Pagina vuota;
        const std::vector<Pagina>& pagine = documento.pagine;
        const Pagina& prima = pagine.empty() ? vuota : pagine.front();
        pdf.setPageLayout(impaginazione(prima));
        // begin() starts the first page, so its layout is set before and the loop calls newPage()
        // from the second page on.
        QPainter pittore;
        if (!pittore.begin(&pdf)) {
            m_errore = QStringLiteral("Impossibile scrivere il file %1").arg(m_percorso);
            file.cancelWriting();
            return false;
        }
        const qreal scala = Risoluzione / 72.0;
        ScrittoreTesti testi;
        for (size_t i = 0; i < pagine.size(); ++i) {
            if (i > 0) {
                pdf.setPageLayout(impaginazione(pagine[i]));
                pdf.newPage();
            }
            disegnaPagina(pittore, pagine[i], scala, {}, &testi);
        }
        // The painter ends and the writer is destroyed with this block, before the file they write
        // to is committed.
        pittore.end();
    }
    if (!lp::commitWhole(file, &perche)) {
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
        return false;
    }
    return true;
}

} // namespace pagine
