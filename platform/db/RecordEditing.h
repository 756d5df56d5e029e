#pragma once
// The editing of a dataset's records: the record being edited or inserted (its values, the
// values it had, where an inserted record goes) and the operations that start, post, cancel and
// delete, on the dataset it belongs to.

#include <QVariantList>

namespace lp {

class DataSet;

class RecordEditing {
public:
    explicit RecordEditing(DataSet& dataSet) : m_dataSet(dataSet) {}

    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();

    // The record being edited or inserted.
    QVariant value(int fieldNo) const { return m_values.value(fieldNo); }
    void setValue(int fieldNo, const QVariant& value) { m_values[fieldNo] = value; }
    QVariant oldValue(int fieldNo, const QVariant& otherwise) const { return m_oldValues.value(fieldNo, otherwise); }
    void clear()
    {
        m_values.clear();
        m_oldValues.clear();
    }

private:
    DataSet& m_dataSet;
    QVariantList m_values;
    QVariantList m_oldValues;
    int m_insertPosition = -1;
};

} // namespace lp
