/*
 * Shows one page of a document at a time as an image in a scroll area, and prints or saves the
 * whole document. Buttons and keys change m_pagina through vaiAPagina(); the combo box sets the
 * zoom through zoomScelto(); both end in mostra(), which takes the image from m_schermo and
 * updates the label and buttons. When the viewport changes size, the event filter has a fitting
 * zoom worked out again. Printing and saving hand m_documento to a renderer of their own, so the
 * preview's zoom plays no part in them.
 */
#include "engines/pages/FinestraAnteprima.h"

#include "engines/pages/RendererImmagine.h"
#include "engines/pages/RendererPdf.h"
#include "engines/pages/RendererStampante.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pagine {

namespace {
// Zoom choices: 0 and 1 fit the page to the window (whole, or its width); the others are fixed.
const qreal ZoomFissi[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// This and the next are rows of the combo box: the constructor must add the two fitting entries
// first and in this order, and zoomScelto() takes 2 off a row to index ZoomFissi.
constexpr int VoceIntera = 0;
constexpr int VoceLarghezza = 1;
} // namespace

// The document must not be null, as its title is read here. The window deletes itself when closed,
// so it has to be created with new. The logical DPI falls back to 96 when the screen reports none.
FinestraAnteprima::FinestraAnteprima(std::shared_ptr<const pagine::Documento> documento, bool grafico,
                                     QWidget* genitore)
    : QWidget(genitore, Qt::Window), m_documento(std::move(documento)), m_grafico(grafico),
      m_schermo(logicalDpiY() > 0 ? logicalDpiY() : 96)
{
    setObjectName(QStringLiteral("AnteprimaStampa"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_documento->titolo);

    // Two rows, so that the window fits the chart dialog's 550 points: the pages, then the commands.
    auto* navigazione = new QHBoxLayout;
    auto* comandi = new QHBoxLayout;
    // Makes a command button that runs a member function inside lp::guarded(). The inner lambda
    // copies azione, since the parameter is gone by the time of the click.
    auto bottone = [&](const char* nome, const QString& testo, auto azione) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, azione] { lp::guarded(this, [&] { (this->*azione)(); }); });
        comandi->addWidget(b);
        return b;
    };
    m_prima = new QPushButton(QStringLiteral("|<"), this);
    m_precedente = new QPushButton(QStringLiteral("<"), this);
    m_successiva = new QPushButton(QStringLiteral(">"), this);
    m_ultima = new QPushButton(QStringLiteral(">|"), this);
    m_prima->setObjectName(QStringLiteral("ButtonPrimaPagina"));
    m_precedente->setObjectName(QStringLiteral("ButtonPaginaPrecedente"));
    m_successiva->setObjectName(QStringLiteral("ButtonPaginaSuccessiva"));
    m_ultima->setObjectName(QStringLiteral("ButtonUltimaPagina"));
    m_prima->setToolTip(QStringLiteral("Prima pagina"));
    m_precedente->setToolTip(QStringLiteral("Pagina precedente"));
    m_successiva->setToolTip(QStringLiteral("Pagina successiva"));
    m_ultima->setToolTip(QStringLiteral("Ultima pagina"));
    connect(m_prima, &QPushButton::clicked, this, [this] { vaiAPagina(0); });
    connect(m_precedente, &QPushButton::clicked, this, [this] { vaiAPagina(m_pagina - 1); });
    connect(m_successiva, &QPushButton::clicked, this, [this] { vaiAPagina(m_pagina + 1); });
    connect(m_ultima, &QPushButton::clicked, this, [this] { vaiAPagina(pagine() - 1); });
    for (QPushButton* b : {m_prima, m_precedente, m_successiva, m_ultima}) {
        b->setAutoDefault(false);
        b->setMaximumWidth(36);
        navigazione->addWidget(b);
    }
    m_etichettaPagina = new QLabel(this);
    m_etichettaPagina->setObjectName(QStringLiteral("LabelPagina"));
    navigazione->addWidget(m_etichettaPagina);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("ComboZoom"));
    m_zoom->addItem(QStringLiteral("Pagina intera"));
    m_zoom->addItem(QStringLiteral("Larghezza pagina"));
    // These zooms times 100 are exact, so int() drops nothing; a value such as 0.29 would give
    // 28.99... and show as 28%.
    for (qreal z : ZoomFissi)
        m_zoom->addItem(QStringLiteral("%1%").arg(int(z * 100)));
    navigazione->addWidget(m_zoom);
    navigazione->addStretch();
    bottone("ButtonStampa", QStringLiteral("&Stampa..."), &FinestraAnteprima::stampa);
    bottone("ButtonSalvaPdf", QStringLiteral("Salva &PDF..."), &FinestraAnteprima::salvaPdf);
    if (m_grafico)
        bottone("ButtonSalvaPng", QStringLiteral("Salva P&NG..."), &FinestraAnteprima::salvaPng);
    auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    chiudi->setAutoDefault(false);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    comandi->addWidget(chiudi);
    comandi->addStretch();

    // No parent is needed: setWidget() below gives the label to the scroll area.
    m_vista = new QLabel;
    m_vista->setObjectName(QStringLiteral("VistaPagina"));
    m_vista->setAlignment(Qt::AlignCenter);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("AreaPagina"));
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setWidget(m_vista);
    // From here on a resize can reach adattaZoom(), which reads m_zoom and m_area, so both are
    // created before the filter is installed.
    m_area->viewport()->installEventFilter(this);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(4, 4, 4, 4);
    colonna->addLayout(navigazione);
    colonna->addLayout(comandi);
    colonna->addWidget(m_area, 1);

    // The starting row is chosen before the signal is connected, and row 0 may already be current
    // and signal nothing; the direct call to zoomScelto() draws the first page once in either
    // case.
    m_zoom->setCurrentIndex(m_grafico ? VoceIntera : VoceLarghezza);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this](int voce) { zoomScelto(voce); });
    zoomScelto(m_zoom->currentIndex());
}

// Signed on purpose of the callers' arithmetic: with no pages, pagine() - 1 is -1 and not a huge
// unsigned number.
int FinestraAnteprima::pagine() const { return int(m_documento->pagine.size()); }

// Takes an index out of range and brings it to the nearest page, so the callers can pass m_pagina
// - 1 or + 1 unchecked: -1 becomes 0. An empty document returns first, because std::clamp needs a
// lower bound not above the upper. The current page is not drawn again and keeps its scroll
// position.
void FinestraAnteprima::vaiAPagina(int indice)
{
    if (pagine() == 0)
        return;
    const int nuova = std::clamp(indice, 0, pagine() - 1);
    if (nuova == m_pagina)
        return;
    m_pagina = nuova;
    mostra();
    m_area->verticalScrollBar()->setValue(0);
}

// The zoom at which the current page fits the viewport, less 12 pixels each way. At 96 DPI an A4
// page is about 794 x 1123 pixels; in a space of 800 x 600 the ratios are 1.01 and 0.53, so the
// width alone gives 1.01 and the whole page 0.53. The lower limit of 1 pixel keeps the zoom above
// zero in a tiny window.
qreal FinestraAnteprima::zoomAdatto(bool soloLarghezza) const
{
    if (pagine() == 0)
        return 1;
    const QSizeF punti = m_documento->pagine[size_t(m_pagina)].dimensione;
    const qreal dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const QSizeF intero(punti.width() * dpi / 72.0, punti.height() * dpi / 72.0);
    const QSize spazio = m_area->viewport()->size() - QSize(12, 12);
    const qreal l = std::max(1, spazio.width()) / intero.width();
    const qreal a = std::max(1, spazio.height()) / intero.height();
    return soloLarghezza ? l : std::min(l, a);
}

// Row 2 is ZoomFissi[0], 50%, and row 4 is 100%. A row outside the list, such as -1 for no
// selection, leaves the zoom as it is.
void FinestraAnteprima::zoomScelto(int voce)
{
    if (voce == VoceIntera || voce == VoceLarghezza)
        m_schermo.impostaZoom(zoomAdatto(voce == VoceLarghezza));
    else if (voce - 2 >= 0 && voce - 2 < int(std::size(ZoomFissi)))
        m_schermo.impostaZoom(ZoomFissi[voce - 2]);
    mostra();
}

// Brings the label, its text and the buttons in line with m_pagina and the zoom; call it after
// changing either.
void FinestraAnteprima::mostra()
{
    const QImage& immagine = m_schermo.pagina(*m_documento, m_pagina);
    m_vista->setPixmap(QPixmap::fromImage(immagine));
    // The scroll area does not resize its widget by default, so the label takes the image's size
    // here; the scroll bars follow from it.
    m_vista->resize(immagine.size());
    m_etichettaPagina->setText(QStringLiteral("Pagina %1 di %2").arg(m_pagina + 1).arg(pagine()));
    m_prima->setEnabled(m_pagina > 0);
    m_precedente->setEnabled(m_pagina > 0);
    m_successiva->setEnabled(m_pagina + 1 < pagine());
    m_ultima->setEnabled(m_pagina + 1 < pagine());
}

// A case that returns has used the key; one that breaks passes it to the base class, as plain Home
// and End do.
void FinestraAnteprima::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_PageDown: vaiAPagina(m_pagina + 1); return;
    case Qt::Key_PageUp: vaiAPagina(m_pagina - 1); return;
    case Qt::Key_Home:
        if (ctrl) { vaiAPagina(0); return; }
        break;
    case Qt::Key_End:
        if (ctrl) { vaiAPagina(pagine() - 1); return; }
        break;
    case Qt::Key_Plus:
        // Steps through the combo's rows, whose signal then sets the zoom. The steps follow the
        // list and not the scale: Ctrl and minus at 50% goes to the page width fit.
        if (ctrl) { m_zoom->setCurrentIndex(std::min(m_zoom->currentIndex() + 1, m_zoom->count() - 1)); return; }
        break;
    case Qt::Key_Minus:
        if (ctrl) { m_zoom->setCurrentIndex(std::max(m_zoom->currentIndex() - 1, 0)); return; }
        break;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(evento);
}

// The event is only watched: the base class's result lets the viewport handle it as usual.
bool FinestraAnteprima::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_area->viewport() && evento->type() == QEvent::Resize)
        adattaZoom();
    return QWidget::eventFilter(oggetto, evento);
}

// Fixed zooms are left alone. A resize that gives the same zoom, such as a new height while
// fitting the width, does not draw the page again.
void FinestraAnteprima::adattaZoom()
{
    const int voce = m_zoom->currentIndex();
    if (voce == VoceIntera || voce == VoceLarghezza) {
        const qreal prima = m_schermo.zoom();
        m_schermo.impostaZoom(zoomAdatto(voce == VoceLarghezza));
        if (!qFuzzyCompare(prima, m_schermo.zoom()))
            mostra();
    }
}

// Returns an empty string when the user cancels, which the callers take as nothing to do. The
// suffix is added to a name typed without one: "report" becomes "report.pdf".
QString FinestraAnteprima::sceltaFile(const QString& titolo, const QString& filtro, const QString& suffisso)
{
    QFileDialog scelta(this, titolo, QDir::homePath(), filtro);
    scelta.setObjectName(QStringLiteral("DialogoSalvaFile"));
    scelta.setAcceptMode(QFileDialog::AcceptSave);
    scelta.setFileMode(QFileDialog::AnyFile);
    scelta.setOption(QFileDialog::DontUseNativeDialog, true);
    scelta.setDefaultSuffix(suffisso);
    if (lp::execModal(scelta) != QDialog::Accepted || scelta.selectedFiles().isEmpty())
        return QString();
    return scelta.selectedFiles().front();
}

void FinestraAnteprima::stampa()
{
    // The dialog and the renderer both refer to this printer, so it is declared before them; the
    // dialog stores the user's choices in it and the renderer prints with them.
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(m_documento->titolo);
    QPrintDialog dialogo(&stampante, this);
    dialogo.setObjectName(QStringLiteral("DialogoStampa"));
    // The upper limit is at least 1, so the range stays valid for an empty document.
    dialogo.setMinMax(1, std::max(1, pagine()));
    if (lp::execModal(dialogo) != QDialog::Accepted)
        return;
    pagine::RendererStampante renderer(stampante);
    if (!renderer.rendi(*m_documento))
        lp::messageBox(lp::MessageKind::Error, renderer.errore(), lp::Buttons::Ok, this);
}

void FinestraAnteprima::salvaPdf()
{
    const QString percorso = sceltaFile(QStringLiteral("Salva come PDF"), QStringLiteral("Documenti PDF (*.pdf)"),
                                        QStringLiteral("pdf"));
    if (percorso.isEmpty())
        return;
    pagine::RendererPdf renderer(percorso);
    if (!renderer.rendi(*m_documento))
        lp::messageBox(lp::MessageKind::Error, renderer.errore(), lp::Buttons::Ok, this);
}

void FinestraAnteprima::salvaPng()
{
    const QString percorso = sceltaFile(QStringLiteral("Salva come immagine PNG"),
                                        QStringLiteral("Immagini PNG (*.png)"), QStringLiteral("png"));
    if (percorso.isEmpty())
        return;
    // At 96 DPI a point is 4/3 of a pixel, so an A4 page comes to about 794 x 1123 pixels at
    // whatever zoom is on screen.
    pagine::RendererImmagine renderer(percorso, 96);
    if (!renderer.rendi(*m_documento))
        lp::messageBox(lp::MessageKind::Error, renderer.errore(), lp::Buttons::Ok, this);
}

} // namespace pagine
