#pragma once
// Edit, memo and check boxes bound to a field of a dataset: they show the field of the current
// record, follow every move of the dataset and, while the dataset is being edited, write what the
// user types back into the field.

#include "platform/db/DataSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace lp {

class DataSet;
class Field;

// The binding shared by the boxes: which dataset and field, and when to show it again.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }
    void setDataField(const QString& name);
    const QString& dataField() const { return m_fieldName; }
    Field* field() const;          // null when the dataset is closed or has no such field
    bool editing() const;          // the dataset is in edit or insert state

signals:
    void changed();                // the value to show may have changed

private:
    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    FieldLink& link() { return m_link; }
    void setDataSet(DataSet* dataSet) { m_link.setDataSet(dataSet); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    // Writes the text into the field now (it is written when editing finishes otherwise).
    void updateRecord();

protected:
    virtual QString textOfField(const Field& field) const;

private:
    void showField();
    FieldLink m_link;
    bool m_showing = false;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void setDataSet(DataSet* dataSet) { m_link.setDataSet(dataSet); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    void updateRecord();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    FieldLink m_link;
    bool m_showing = false;
};

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
    void setDataSet(DataSet* dataSet) { m_link.setDataSet(dataSet); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    // Values stored for ticked and not ticked; any other value shows an empty box.
    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");
    bool readOnly = false;

protected:
    void nextCheckState() override;

private:
    void showField();
    FieldLink m_link;
};

} // namespace lp
