/*
 * Adds up one numeric column of a result and shows the total in a message. The constructor offers
 * the summable fields, storing each field's index with its entry; calcola takes that index to
 * Somma, which reads the rows and leaves the dataset as it found it. The dialog keeps a reference
 * to the dataset, not a copy, so the dataset must outlive it.
 */
#include "query/ui/TSommaForm.h"

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/DataSet.h"
#include "services/TextHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {
bool sommabile(lp::FieldKind k)
{
    using K = lp::FieldKind;
    return k == K::Integer || k == K::Float || k == K::SmallInt || k == K::Currency || k == K::BCD;
}

// The dataset's current row and display updates come back however the reading ends.
class RigaCorrenteSalvata {
public:
    // The bookmark is taken first, then the controls are disabled, so bound controls do not follow
    // the reading.
    explicit RigaCorrenteSalvata(lp::DataSet& ds) : m_ds(ds), m_dove(ds.bookmark()) { m_ds.disableControls(); }
    ~RigaCorrenteSalvata()
    {
        // An exception leaving a destructor could end the program, and enableControls has to run
        // even when the row cannot be restored.
        try {
            m_ds.gotoBookmark(m_dove);
        } catch (...) {
        }
        m_ds.enableControls();
    }

private:
    lp::DataSet& m_ds;
    lp::DataSet::Bookmark m_dove;
};
} // namespace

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
    // Leaves OK as the button that Enter presses.
    ButtonCalcola->setAutoDefault(false);
    b->addWidget(ButtonCalcola);
    b->addStretch();
    b->addWidget(ButtonOK);
    l->addLayout(b);
    // A closed dataset gives an empty list. The entry's data is the field index, which can differ
    // from its place in the list: with a text field at 0 and an integer field at 1, the first
    // entry holds 1.
    if (risultato.active())
        for (int i = 0; i < risultato.fieldCount(); ++i)
            if (sommabile(risultato.field(i)->kind()))
                ComboCampi->addItem(risultato.field(i)->fieldName(), i);
    // Index -1 marks the empty list, which calcola tests before it reads the entry's data.
    ComboCampi->setCurrentIndex(ComboCampi->count() > 0 ? 0 : -1);
    connect(ButtonCalcola, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { calcola(); }); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

double TSommaForm::Somma(lp::DataSet& risultato, int indiceCampo)
{
    // Must be declared before the reading starts: its destructor restores the row on return and on
    // an exception alike.
    RigaCorrenteSalvata salvata(risultato);
    const int n = risultato.recordCount();
    double totale = 0;
    for (int r = 0; r < n; ++r) {
        const QVariant v = risultato.valueAt(r, indiceCampo);
        // Null values are skipped: 2.5, null and 4 give 6.5. No rows give 0.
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
