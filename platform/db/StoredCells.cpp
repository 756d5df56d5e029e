/*
 * Answers what a cell holds at a given position without moving the dataset's cursor. The row in
 * Edit state is answered from the values being edited, other rows from their stored values. Text
 * first tries the stored bytes through fetchedText() and otherwise goes through
 * otherDisplayText(), which keeps the lines of text blobs. Those kept lines do not follow changes
 * by themselves: forget() or clear() has to be called when values change.
 */
#include "platform/db/StoredCells.h"

#include "platform/db/DataSet.h"

namespace lp {

QVariant StoredCells::value(int position, int fieldIndex) const
{
    const DataSet& d = m_dataSet;
    if (fieldIndex < 0 || fieldIndex >= d.fieldCount() || position < 0 || position >= d.visibleCount())
        return QVariant();
    const int fieldNo = d.m_fields[fieldIndex]->fieldNo();
    // Only Edit is tested, because a record being inserted gets a stored row, and so a position,
    // only when it is posted.
    if (position == d.m_position && d.m_state == DataSetState::Edit)
        return d.m_editing.value(fieldNo);
    return d.storedValue(d.visibleRow(position), fieldNo);
}

QString StoredCells::displayText(int position, int fieldIndex) const
{
    const DataSet& d = m_dataSet;
    // Most cells: a fetched row's plain value, as read and not being edited, its text straight
    // from the stored bytes.
    if (fieldIndex >= 0 && fieldIndex < d.fieldCount() && isFetchedAsRead(position)) {
        const Field* f = d.m_fields[fieldIndex];
        const FieldKind kind = f->kind();
        // Blobs and fields with a display format need more than the row's plain bytes, so they
        // take the general path, as does a cell for which fetchedText() returns false.
        if (!isBlobKind(kind) && f->displayFormat.isEmpty()) {
            QString text;
            if (d.fetchedText(int(d.visibleRow(position)), f->fieldNo(), kind, text))
                return text;
        }
    }
    return otherDisplayText(position, fieldIndex);
}

bool StoredCells::isStoredRow(int position) const
{
    const DataSet& d = m_dataSet;
    return position >= 0 && position < d.visibleCount() && !(position == d.m_position && d.m_state == DataSetState::Edit);
}

bool StoredCells::isFetchedAsRead(int position) const
{
    const DataSet& d = m_dataSet;
    // The range test comes first, so visibleRow() is asked only for a position that exists.
    if (!isStoredRow(position))
        return false;
    return d.m_rows.asFetched(d.visibleRow(position));
}

QString StoredCells::otherDisplayText(int position, int fieldIndex) const
{
    const DataSet& d = m_dataSet;
    if (fieldIndex < 0 || fieldIndex >= d.fieldCount())
        return QString();
    const Field* f = d.m_fields[fieldIndex];
    const FieldKind kind = f->kind();
    // A binary blob shows its kind: no need to read it.
    if (isBlobKind(kind) && kind != FieldKind::Memo)
        return f->displayTextOf(isNull(position, fieldIndex) ? QVariant() : QVariant(QStringLiteral(" ")));
    // A text blob is read from the server once for its line in a cell, not at every paint.
    if (kind == FieldKind::Memo && isStoredRow(position)) {
        // Testing for null first avoids reading a blob that has nothing to show.
        if (isNull(position, fieldIndex))
            return QString();
        // Row 2, field 5 gives 2 * 4096 + 5 = 8197. Keys stay distinct, also for negative row ids,
        // as long as field numbers are between 0 and 4095.
        const qint64 key = memoKey(d.visibleRow(position), f->fieldNo());
        if (auto it = m_memoLines.find(key); it != m_memoLines.end())
            return it->second;
        QString line = f->displayTextOf(value(position, fieldIndex));
        m_memoLines.emplace(key, line);
        return line;
    }
    return f->displayTextOf(value(position, fieldIndex));
}

bool StoredCells::isNull(int position, int fieldIndex) const
{
    const DataSet& d = m_dataSet;
    if (fieldIndex < 0 || fieldIndex >= d.fieldCount() || position < 0 || position >= d.visibleCount())
        return true;
    const int fieldNo = d.m_fields[fieldIndex]->fieldNo();
    if (position == d.m_position && d.m_state == DataSetState::Edit)
        return d.m_editing.value(fieldNo).isNull();
    const DataSet::RowId row = d.visibleRow(position);
    // An added or changed row has its current values kept locally, and a negative id is no index
    // into the fetched records.
    if (!d.m_rows.asFetched(row))
        return d.storedValue(row, fieldNo).isNull();
    return d.fetchedIsNull(int(row), fieldNo);
}

void StoredCells::forget(qint64 row, int fieldSlots)
{
    // Every slot is tried, whatever its kind, since erasing a key that is not there does nothing.
    for (int i = 0; i < fieldSlots; ++i)
        m_memoLines.erase(memoKey(row, i));
}

} // namespace lp
