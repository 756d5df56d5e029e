#pragma once
// The cells of a dataset's records already read, by position and field index, as views show
// them without moving the dataset: the record being edited shows its edited values, a fetched
// row's plain value has its text made from the stored bytes, and a text blob's line in a cell is
// read from the server once.

#include <QString>
#include <QVariant>
#include <unordered_map>

namespace lp {

class DataSet;

class StoredCells {
public:
    explicit StoredCells(const DataSet& dataSet) : m_dataSet(dataSet) {}

    // Out of range: a null value, an empty text.
    QVariant value(int position, int fieldIndex) const;
    QString displayText(int position, int fieldIndex) const;
    // Cheaper than the value for blobs, whose contents stay on the server until read.
    bool isNull(int position, int fieldIndex) const;

    // The row's values changed: the lines kept of its text blobs are stale.
    void forget(qint64 row, int fieldSlots);
    void clear() { m_memoLines.clear(); }

private:
    // A position of the list whose values are the stored ones: in range, not the record being edited.
    bool isStoredRow(int position) const;
    // Such a row as it was fetched: not changed since.
    bool isFetchedAsRead(int position) const;
    // displayText() of the cells that are not a fetched row's plain value.
    QString otherDisplayText(int position, int fieldIndex) const;
    // The cell line of each text blob shown so far, by row and field number.
    static qint64 memoKey(qint64 row, int fieldNo) { return row * 4096 + fieldNo; }

    const DataSet& m_dataSet;
    mutable std::unordered_map<qint64, QString> m_memoLines;
};

} // namespace lp
