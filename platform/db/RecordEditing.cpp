/*
 * Moves a dataset between its Browse, Edit and Insert states and holds the values being edited
 * apart from the stored rows. edit() and append() fill the two value lists and switch the state;
 * post() passes both lists to internalPost() and then stores the new one, while cancel() drops
 * them. The database write comes before the change to the stored rows, so a write that throws
 * leaves those rows as they were.
 */
#include "platform/db/RecordEditing.h"

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

namespace lp {

namespace {
[[noreturn]] void readOnly() { throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura")); }
[[noreturn]] void closed() { throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco chiuso")); }
} // namespace

void RecordEditing::edit()
{
    DataSet& d = m_dataSet;
    if (d.editing())
        return;
    if (!d.active())
        closed();
    if (!d.canModify())
        readOnly();
    if (d.isEmpty()) {
        append();
        return;
    }
    // setValue() changes only m_values, so m_oldValues keeps what the row held before the edit.
    m_oldValues = d.storedValues(d.currentRow());
    m_values = m_oldValues;
    d.setState(DataSetState::Edit);
}

void RecordEditing::append()
{
    DataSet& d = m_dataSet;
    if (!d.active())
        closed();
    d.checkBrowseMode();
    if (!d.canModify())
        readOnly();
    // The new row goes at the end; rows still unread would otherwise be added after it.
    d.fetchAll();
    m_values = QVariantList();
    // setValue() writes by index, so each field slot needs an entry beforehand.
    for (int i = 0; i < d.fieldSlotCount(); ++i)
        m_values << QVariant();
    m_oldValues = m_values;
    d.initNewRecord(m_values);
    m_insertPosition = -1;
    d.setState(DataSetState::Insert);
    if (d.onNewRecord)
        d.onNewRecord(d);
}

void RecordEditing::post()
{
    DataSet& d = m_dataSet;
    emit d.updateRecordRequested();
    if (!d.editing())
        return;
    if (d.beforePost)
        d.beforePost(d);
    const bool inserting = d.m_state == DataSetState::Insert;
    // A throw here leaves the state and both value lists in place, so the record is still being
    // edited.
    d.internalPost(inserting, m_values, m_oldValues);
    if (inserting) {
        const int position = d.addOwnRow(m_values, m_insertPosition);
        d.setState(DataSetState::Browse);
        if (position >= 0) {
            d.emitOrDefer([&d, position] { emit d.recordsInserted(position, 1); });
            d.m_bof = d.m_eof = false;
            d.setCurrentPosition(position);
        }
    } else {
        d.setStoredValues(d.currentRow(), m_values);
        d.setState(DataSetState::Browse);
        d.emitOrDefer([&d] { emit d.recordChanged(d.m_position); });
    }
    clear();
    if (d.afterPost)
        d.afterPost(d);
}

void RecordEditing::cancel()
{
    DataSet& d = m_dataSet;
    if (!d.editing())
        return;
    clear();
    d.setState(DataSetState::Browse);
    d.emitOrDefer([&d] { emit d.recordChanged(d.m_position); });
    d.scrolled();
}

void RecordEditing::deleteRecord()
{
    DataSet& d = m_dataSet;
    if (!d.active())
        closed();
    // A record being inserted has no stored row yet, so dropping its values is enough.
    if (d.m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (d.m_state == DataSetState::Edit)
        cancel();
    if (d.isEmpty() || d.m_position < 0)
        throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco vuoto"));
    if (!d.canModify())
        readOnly();
    if (d.beforeDelete)
        d.beforeDelete(d);
    const DataSet::RowId row = d.currentRow();
    d.internalDelete(d.storedValues(row));
    d.m_rows.remove(row);
    const int removedAt = d.m_position;
    // The next row moves into the freed position and may still have to be read. Deleting position
    // 4 of 5 with nothing left to read gives a count of 4 and position 3; deleting the only row
    // gives -1.
    d.ensureFetched(d.m_position);
    if (d.m_position >= d.visibleCount())
        d.m_position = d.visibleCount() - 1;
    d.m_eof = d.visibleCount() == 0;
    d.emitOrDefer([&d, removedAt] { emit d.recordsRemoved(removedAt, 1); });
    d.scrolled();
    if (d.afterDelete)
        d.afterDelete(d);
}

} // namespace lp
