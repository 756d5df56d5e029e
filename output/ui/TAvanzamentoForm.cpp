/*
 * Shows export progress, processing events at each repaint so that the window stays alive during a
 * long loop.
 */
#include "output/ui/TAvanzamentoForm.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lp {

TAvanzamentoForm::TAvanzamentoForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Avanzamento"));
    setWindowTitle(QStringLiteral("Avanzamento"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ProgressBar1);
    resize(320, sizeHint().height());
}

void TAvanzamentoForm::ridisegna()
{
    ++m_ridisegni;
    // User input is held back, so a click cannot start another action in the middle of the export.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_ultimo.restart();
}

void TAvanzamentoForm::Mostra()
{
    show();
    ridisegna();
}

void TAvanzamentoForm::Riga(qint64 n, qint64 totale)
{
    // Row 50 of 200 gives 25; a total of 0 gives 100.
    const int p = totale > 0 ? int(std::lround(double(n) / double(totale) * 100.0)) : 100;
    // The position starts at -1, so the first row repaints even at 0.
    if (p != m_posizione) {
        m_posizione = p;
        ProgressBar1->setValue(std::clamp(p, 0, 100));
        ridisegna();
    } else {
        Attesa();
    }
}

void TAvanzamentoForm::Attesa()
{
    if (m_ultimo.isValid() && m_ultimo.elapsed() >= 100)
        ridisegna();
}

} // namespace lp
