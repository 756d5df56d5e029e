#pragma once
// The data-aware date box: shows a field of the current record of a dataset, follows the record
// as the dataset moves, and, while the record is being edited or inserted, takes typing with the
// suite's date typing aid and writes the text back to the field. The text is written when the
// box loses the focus, on Enter, and before the dataset posts the record; Escape gives back the
// field's value. While the record is only browsed the box does not take typing.

#include "platform/db/DataSet.h"

#include <QLineEdit>
#include <QPointer>

namespace lp {

class TDBEditData : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEditData(QWidget* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);
    const QString& dataField() const { return m_dataField; }
    void setDataField(const QString& fieldName);
    // The bound field of the open dataset; null when there is none.
    Field* field() const;

    // True when the text was typed since the field's value was shown.
    bool modified() const { return m_modified; }
    // Writes the typed text to the field. Raises DatabaseError when it does not convert.
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool editing() const;
    void showFieldValue();
    bool writeShowingError();

    QPointer<DataSet> m_dataSet;
    QString m_dataField;
    bool m_modified = false;
};

} // namespace lp
