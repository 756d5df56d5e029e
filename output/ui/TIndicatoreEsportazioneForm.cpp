/*
 * Shows a small window without a close button, whose bar has no measurable progress; the caller
 * shows it before starting the copy.
 */
#include "output/ui/TIndicatoreEsportazioneForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lp {

TIndicatoreEsportazioneForm::TIndicatoreEsportazioneForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Indicatore"));
    setWindowTitle(QStringLiteral("Esportazione in corso..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("Gauge1"));
    barra->setRange(0, 0);   // the copy is one statement: the gauge only shows it is running
    auto* l = new QVBoxLayout(this);
    l->addWidget(barra);
    resize(280, sizeHint().height());
}

void TIndicatoreEsportazioneForm::Mostra()
{
    show();
    // Painting happens here because a copy that blocks the event loop would leave the window
    // blank; user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lp
