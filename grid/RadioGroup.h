#pragma once
// A group box of radio buttons laid out in columns, chosen by the position of the item: the
// radio group of the suite's dialogs. Its items are texts; ItemIndex is -1 when none is chosen.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& titolo, QWidget* parent = nullptr);

    QStringList Items() const { return m_items; }
    // New items give new buttons; the choice stays when it is still an item, else none.
    void setItems(const QStringList& items);
    int Columns() const { return m_colonne; }
    void setColumns(int colonne);
    int ItemIndex() const;
    // A position beyond the last item chooses the last one, below -1 none.
    void setItemIndex(int indice);
    QRadioButton* Bottone(int indice) const;

signals:
    void ItemIndexChanged(int indice);

private:
    void CreaBottoni();

    QStringList m_items;
    int m_colonne = 1;
    QButtonGroup* m_gruppo;
    QGridLayout* m_griglia;
};
