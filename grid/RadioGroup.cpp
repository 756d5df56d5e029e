/*
 * Shows a list of texts as radio buttons whose id in the button group is the position of the item.
 * Changing the texts or the number of columns deletes the buttons and builds new ones, so both
 * setters read the choice first and set it again afterwards. A button that becomes checked, by the
 * user or by code, is reported through ItemIndexChanged.
 */
#include "grid/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& titolo, QWidget* parent)
    : QGroupBox(titolo, parent), m_gruppo(new QButtonGroup(this)), m_griglia(new QGridLayout(this))
{
    m_griglia->setContentsMargins(6, 2, 6, 2);
    m_griglia->setVerticalSpacing(0);
    // idToggled also fires for the button that is switched off; only the newly chosen one is
    // passed on.
    connect(m_gruppo, &QButtonGroup::idToggled, this, [this](int id, bool scelto) {
        if (scelto)
            emit ItemIndexChanged(id);
    });
}

void TRadioGroup::setItems(const QStringList& items)
{
    const int scelta = ItemIndex();
    m_items = items;
    CreaBottoni();
    if (scelta >= 0 && scelta < m_items.size())
        setItemIndex(scelta);
}

void TRadioGroup::setColumns(int colonne)
{
    m_colonne = std::max(1, colonne);
    const int scelta = ItemIndex();
    CreaBottoni();
    setItemIndex(scelta);
}

// Pointers obtained earlier from Bottone are no longer valid after this.
void TRadioGroup::CreaBottoni()
{
    const QList<QAbstractButton*> vecchi = m_gruppo->buttons();
    for (QAbstractButton* b : vecchi) {
        m_gruppo->removeButton(b);
        delete b;
    }
    // Items go down each column first, as in the suite's radio groups.
    const int righe = (int(m_items.size()) + m_colonne - 1) / m_colonne;
    // With 5 items in 2 columns righe is 3, so item 3 goes to row 0 of column 1.
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QString::number(i));
        m_gruppo->addButton(b, i);
        m_griglia->addWidget(b, righe ? i % righe : 0, righe ? i / righe : 0);
    }
}

int TRadioGroup::ItemIndex() const { return m_gruppo->checkedId(); }

void TRadioGroup::setItemIndex(int indice)
{
    if (indice >= m_items.size())
        indice = int(m_items.size()) - 1;
    if (indice < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
        // moment.
        if (QAbstractButton* b = m_gruppo->checkedButton()) {
            m_gruppo->setExclusive(false);
            b->setChecked(false);
            m_gruppo->setExclusive(true);
        }
        return;
    }
    m_gruppo->button(indice)->setChecked(true);
}

QRadioButton* TRadioGroup::Bottone(int indice) const
{
    return qobject_cast<QRadioButton*>(m_gruppo->button(indice));
}
