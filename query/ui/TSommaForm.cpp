#include "query/ui/TSommaForm.h"

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/DataSet.h"
#include "platform/db/SuspendedViews.h"
#include "query/model/TipoCampo.h"
#include "services/FormatiTesto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TSommaForm::TSommaForm(lp::DataSet& risultato, QWidget* parent) : QDialog(parent), m_risultato(risultato)
{
    setObjectName(QStringLiteral("SommaForm"));
    setWindowTitle(QStringLiteral("Calcolo somma"));
    auto* l = new QVBoxLayout(this);
    auto* etichetta = new QLabel(QStringLiteral("Selezionare il campo da sommare:"), this);
    ComboCampi = new QComboBox(this);
    ComboCampi->setObjectName(QStringLiteral("ComboCampi"));
    etichetta->setBuddy(ComboCampi);
    l->addWidget(etichetta);
    l->addWidget(ComboCampi);
    auto* b = new QHBoxLayout;
    ButtonCalcola = new QPushButton(QStringLiteral("&Calcola somma"), this);
    ButtonCalcola->setObjectName(QStringLiteral("ButtonCalcola"));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCalcola->setAutoDefault(false);
    b->addWidget(ButtonCalcola);
    b->addStretch();
    b->addWidget(ButtonOK);
    l->addLayout(b);
    if (risultato.active())
        for (int i = 0; i < risultato.fieldCount(); ++i)
            if (tipoSommabile(risultato.field(i)->kind()))
                ComboCampi->addItem(risultato.field(i)->fieldName(), i);
    ComboCampi->setCurrentIndex(ComboCampi->count() > 0 ? 0 : -1);
    connect(ButtonCalcola, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { calcola(); }); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

double TSommaForm::Somma(lp::DataSet& risultato, int indiceCampo)
{
    // The current row and the display come back however the reading ends.
    lp::SuspendedViews viste(risultato, lp::SuspendedViews::Place::Kept);
    const int n = risultato.recordCount();
    double totale = 0;
    for (int r = 0; r < n; ++r) {
        const QVariant v = risultato.valueAt(r, indiceCampo);
        if (!v.isNull())
            totale += v.toDouble();
    }
    return totale;
}

void TSommaForm::calcola()
{
    // The dataset is tested again here because it may have been closed since the list was filled.
    if (ComboCampi->currentIndex() < 0 || !m_risultato.active())
        return;
    const double totale = Somma(m_risultato, ComboCampi->currentData().toInt());
    lp::showMessage(lp::FormatoDueDecimali(totale), this);
}

} // namespace query
