/*
 * Writes the pages of a report one by one to a PDF file or a printer. The first aggiungi() opens
 * the target and starts the painter; later calls begin a new page on it, and disegnaPagina() draws
 * the primitives at the target's scale. chiudi() ends the painter and, for a file, commits it. A
 * failure sets m_fallito: from then on aggiungi() and chiudi() return false and the first m_errore
 * stays.
 */
#include "engines/pages/DestinazionePagine.h"
#include "platform/SaveFile.h"

#include "engines/pages/PittorePagina.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace pagine {

namespace {
// Sets both the writer's resolution and the drawing scale: 1200 / 72 is 16.67 units a point, so an
// A4 width of 595.276 points takes about 9921 units.
constexpr int Risoluzione = 1200;

// Portrait keeps width and height as the page gives them, even for a wide page; Landscape would
// swap them.
QPageLayout impaginazione(const Pagina& pagina)
{
    return QPageLayout(QPageSize(pagina.dimensione, QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}
} // namespace

DestinazionePagine::~DestinazionePagine() = default;

DestinazionePdf::DestinazionePdf(QString percorso, QString titolo)
    : m_percorso(std::move(percorso)), m_titolo(std::move(titolo))
{
}

// Without a successful chiudi() the document is dropped: painter, writer and file go in that
// order, as each uses the next, and cancelWriting() leaves a file already at the path untouched.
DestinazionePdf::~DestinazionePdf()
{
    if (m_pittore && m_pittore->isActive())
        m_pittore->end();
    m_pittore.reset();
    m_pdf.reset();
    if (m_file)
        m_file->cancelWriting();
}

bool DestinazionePdf::aggiungi(const Pagina& pagina)
{
    if (m_fallito)
        return false;
    if (!m_file) {
        m_file = std::make_unique<QSaveFile>(m_percorso);
        QString perche;
        if (!lp::openForWriting(*m_file, &perche)) {
            m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
            m_fallito = true;
            return false;
        }
        m_pdf = std::make_unique<QPdfWriter>(m_file.get());
        m_pdf->setResolution(Risoluzione);
        m_pdf->setTitle(m_titolo);
        m_pdf->setCreator(QStringLiteral("LottiPel"));
        m_pdf->setPageLayout(impaginazione(pagina));
        m_pittore = std::make_unique<QPainter>();
        if (!m_pittore->begin(m_pdf.get())) {
            m_errore = QStringLiteral("Impossibile scrivere il file %1").arg(m_percorso);
            m_fallito = true;
            return false;
        }
    } else {
        // The layout comes before newPage(), which starts the page with it.
        m_pdf->setPageLayout(impaginazione(pagina));
        if (!m_pdf->newPage()) {
            m_errore = QStringLiteral("Impossibile scrivere il file %1").arg(m_percorso);
            m_fallito = true;
            return false;
        }
    }
    disegnaPagina(*m_pittore, pagina, Risoluzione / 72.0, {}, &m_testi);
    ++m_scritte;
    return true;
}

bool DestinazionePdf::chiudi()
{
    if (m_fallito)
        return false;
    if (!m_file && !aggiungi(Pagina{}))   // a document has at least one page
        return false;
    // Ending the painter writes the rest of the PDF, so it must come before the commit.
    m_pittore->end();
    m_pittore.reset();
    m_pdf.reset();
    QString perche;
    const bool fatto = lp::commitWhole(*m_file, &perche);
    if (!fatto)
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
    m_file.reset();
    m_fallito = !fatto;
    return fatto;
}

DestinazioneStampante::DestinazioneStampante(QPrinter& stampante) : m_stampante(stampante) {}

DestinazioneStampante::~DestinazioneStampante()
{
    if (m_pittore && m_pittore->isActive())
        m_pittore->end();
}

bool DestinazioneStampante::aggiungi(const Pagina& pagina)
{
    if (m_fallito)
        return false;
    if (!m_pittore) {
        m_stampante.setFullPage(true);
        m_stampante.setPageOrientation(pagina.dimensione.width() > pagina.dimensione.height() ? QPageLayout::Landscape
                                                                                             : QPageLayout::Portrait);
        m_pittore = std::make_unique<QPainter>();
        if (!m_pittore->begin(&m_stampante)) {
            m_errore = QStringLiteral("Impossibile stampare: la stampante non risponde");
            m_fallito = true;
            return false;
        }
    } else if (!m_stampante.newPage()) {
        m_errore = QStringLiteral("Impossibile stampare la pagina %1").arg(m_scritte + 1);
        m_fallito = true;
        return false;
    }
    // The smaller ratio fits both sides: a 600 x 800 page on 4800 x 6000 paper gives 8 and 7.5, so
    // the scale is 7.5, the width 4500 and the left margin 150.
    const QRectF carta = m_stampante.paperRect(QPrinter::DevicePixel);
    const qreal scala = std::min(carta.width() / pagina.dimensione.width(), carta.height() / pagina.dimensione.height());
    const QPointF origine(carta.left() + (carta.width() - pagina.dimensione.width() * scala) / 2,
                          carta.top() + (carta.height() - pagina.dimensione.height() * scala) / 2);
    disegnaPagina(*m_pittore, pagina, scala, origine, &m_testi);
    ++m_scritte;
    return true;
}

bool DestinazioneStampante::chiudi()
{
    if (m_fallito)
        return false;
    // With no page added there is no painter: nothing is printed and the result is still true.
    if (m_pittore)
        m_pittore->end();
    m_pittore.reset();
    return true;
}

} // namespace pagine
