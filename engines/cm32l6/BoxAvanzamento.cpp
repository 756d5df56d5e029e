/*
 * Builds the application-modal window of a running print and refreshes it from inside the print
 * itself: imposta() handles the pending events on each refresh, so a click on the cancel button
 * reaches m_annullato, where annullato() lets the print look it up between steps.
 */
#include "engines/cm32l6/BoxAvanzamento.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace cm32l6 {

BoxAvanzamento::BoxAvanzamento(const QString& titolo, QWidget* genitore) : QWidget(genitore, Qt::Dialog)
{
    setObjectName(QStringLiteral("BoxStampa"));
    setWindowTitle(titolo);
    setWindowModality(Qt::ApplicationModal);
    auto* colonna = new QVBoxLayout(this);
    m_testo = new QLabel(titolo, this);
    m_testo->setObjectName(QStringLiteral("LabelTesto"));
    m_testo->setMinimumWidth(320);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("BarraAvanzamento"));
    m_barra->setRange(0, 100);
    auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(annulla, &QPushButton::clicked, this, [this] { m_annullato = true; });
    colonna->addWidget(m_testo);
    colonna->addWidget(m_barra);
    colonna->addWidget(annulla, 0, Qt::AlignHCenter);
}

void BoxAvanzamento::imposta(const QString& testo, int percento)
{
    // The box shows the text and percent, is repainted and hears "Annulla" a few times a
    // second, not at every row.
    const qint64 ora = QDateTime::currentMSecsSinceEpoch();
    // m_ultimoGiro starts at 0, so the first call gets through; a call 40 ms after an accepted one
    // is dropped whole, text and percent included.
    if (ora - m_ultimoGiro < 100)
        return;
    m_ultimoGiro = ora;
    if (m_testo->text() != testo)
        m_testo->setText(testo);
    m_barra->setValue(std::clamp(percento, 0, 100));
    QCoreApplication::processEvents();
}

} // namespace cm32l6
