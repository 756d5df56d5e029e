/*
 * Keeps a current position over an ordered list of row ids and reads rows only as they are needed.
 * A derived class supplies the fields and rows; m_rows holds their order and which of them the
 * filter shows, and positions count within that visible order. A move first posts a pending edit
 * through checkBrowseMode, then finds or fetches its target, sets m_bof and m_eof and ends in
 * scrolled, which tells the views and runs afterScroll. While controls are disabled, the signals
 * for moves, layout and field values are held back and replaced by one pair from enableControls.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DatabaseError.h"

#include <algorithm>

namespace lp {

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// --- opening and closing --------------------------------------------------------------------

void DataSet::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    resetRows();
    clearFields();
    try {
        internalOpen();
    } catch (...) {
        // An error from this clean-up is swallowed, so that the rethrow below carries the one that
        // stopped the opening.
        try {
            internalClose();
        } catch (...) {
        }
        resetRows();
        clearFields();
        throw;
    }
    // Browse is announced before the first record is read, so a listener sees Browse followed by
    // Inactive when that read fails.
    setState(DataSetState::Browse);
    try {
        ensureFetched(0);
    } catch (...) {
        // A list whose first record cannot be read is not open: nothing of it is shown.
        try {
            internalClose();
        } catch (...) {
        }
        resetRows();
        clearFields();
        setState(DataSetState::Inactive);
        throw;
    }
    // An empty list opens at position -1 with m_bof and m_eof both true; any other opens at 0 with
    // only m_bof true.
    m_position = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_position < 0;
    emit opened();
    notifyLayout();
    scrolled();
    if (afterOpen)
        afterOpen(*this);
}

void DataSet::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    closeNow();
}

// Runs the two halves of close in separate try blocks, so a beforeClose that raises does not
// prevent closeNow. When both raise, the error of beforeClose is the one returned.
std::exception_ptr DataSet::closeAnyway() noexcept
{
    if (!active())
        return nullptr;
    std::exception_ptr first;
    try {
        if (beforeClose)
            beforeClose(*this);
    } catch (...) {
        first = std::current_exception();
    }
    try {
        closeNow();
    } catch (...) {
        if (!first)
            first = std::current_exception();
        // Whatever failed, nothing of the list stays behind.
        if (active()) {
            resetRows();
            clearFields();
            // Set directly instead of through setState: a stateChanged slot that raised here would
            // end the program, since this method is noexcept.
            m_state = DataSetState::Inactive;
        }
    }
    return first;
}

// The dataset ends empty and Inactive whether or not internalClose raises. When it does, the
// signals are still sent, but afterClose is skipped and the error goes on to the caller.
void DataSet::closeNow()
{
    m_editing.clear();
    try {
        internalClose();
    } catch (...) {
        resetRows();
        clearFields();
        setState(DataSetState::Inactive);
        emit closed();
        notifyLayout();
        throw;
    }
    resetRows();
    clearFields();
    setState(DataSetState::Inactive);
    emit closed();
    notifyLayout();
    if (afterClose)
        afterClose(*this);
}

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DataSet::resetRows()
{
    m_cells.clear();
    m_rows.clear();
    m_fetching.reset();
    m_position = -1;
    m_eof = m_bof = true;
}

// --- fields ------------------------------------------------------------------------------------

Field* DataSet::addField(const QString& name, FieldKind kind, int size) { return m_fields.add(this, name, kind, size); }

void DataSet::clearFields() { m_fields.clear(); }

Field* DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return f;
    throw DatabaseError(QStringLiteral("Campo '%1' non trovato").arg(name));
}

void DataSet::moveField(Field* field, int position)
{
    if (m_fields.move(field, position))
        notifyLayout();
}

// --- rows --------------------------------------------------------------------------------------

DataSet::RowId DataSet::currentRow() const
{
    if (m_inFilter)
        return m_filterRow;
    return m_position >= 0 && m_position < visibleCount() ? visibleRow(m_position) : 0;
}

// While onFilterRecord runs, currentRow and currentValue answer for the row being judged, so the
// handler reads fields as usual and m_position does not move. The flag is lowered on an exception
// too, otherwise later reads would stay on that row.
bool DataSet::accepts(RowId row)
{
    if (!onFilterRecord)
        return true;
    m_inFilter = true;
    m_filterRow = row;
    bool accepted = false;
    try {
        accepted = onFilterRecord(*this);
    } catch (...) {
        m_inFilter = false;
        throw;
    }
    m_inFilter = false;
    return accepted;
}

QVariantList DataSet::storedValues(RowId row) const
{
    QVariantList values;
    values.reserve(fieldSlotCount());
    for (int i = 0; i < fieldSlotCount(); ++i)
        values << storedValue(row, i);
    return values;
}

void DataSet::setStoredValues(RowId row, const QVariantList& values)
{
    m_cells.forget(row, fieldSlotCount());
    m_rows.setValues(row, values);
}

// With three visible rows, atPosition 1 places the row at 1, while -1 or 3 places it at the end
// and returns 3. The row is stored before the filter judges it, because accepts reads its values
// from m_rows.
int DataSet::addOwnRow(const QVariantList& values, int atPosition)
{
    const bool atEnd = atPosition < 0 || atPosition >= visibleCount();
    const RowId id = m_rows.addOwn(values, atEnd ? -1 : atPosition);
    if (!m_rows.filtered())
        return atEnd ? visibleCount() - 1 : atPosition;
    if (!accepts(id))
        return -1;
    // Taken before show adds the row, so the count itself is the new last position; the unfiltered
    // branch counts after adding and subtracts one.
    const int position = atEnd ? visibleCount() : atPosition;
    m_rows.show(id, position);
    return position;
}

void DataSet::rebuildVisibleOrder()
{
    m_rows.clearFiltered();
    if (!m_rows.filtered())
        return;
    for (RowId row : m_rows.natural())
        if (accepts(row))
            m_rows.show(row);
}

// --- navigation --------------------------------------------------------------------------------

void DataSet::setCurrentPosition(int position)
{
    m_position = position;
    scrolled();
}

// Only the signal waits while controls are disabled; afterScroll runs at once. The active test
// comes after the signal because a slot may have closed the dataset.
void DataSet::scrolled()
{
    emitOrDefer([this] { emit currentChanged(m_position); });
    if (afterScroll && active())
        afterScroll(*this);
}

void DataSet::first()
{
    checkBrowseMode();
    ensureFetched(0);
    m_bof = true;
    m_eof = visibleCount() == 0;
    setCurrentPosition(m_eof ? -1 : 0);
}

void DataSet::last()
{
    checkBrowseMode();
    fetchAll();
    m_eof = true;
    m_bof = visibleCount() == 0;
    setCurrentPosition(visibleCount() - 1);
}

void DataSet::next()
{
    checkBrowseMode();
    // Past the last record the position stays and only the flag changes: with three records, next
    // at position 2 keeps 2 and sets m_eof, which is what ends a loop testing eof.
    if (ensureFetched(m_position + 1)) {
        m_bof = m_eof = false;
        setCurrentPosition(m_position + 1);
    } else {
        m_eof = true;
        m_bof = visibleCount() == 0;
    }
}

void DataSet::prior()
{
    checkBrowseMode();
    if (m_position > 0) {
        m_bof = m_eof = false;
        setCurrentPosition(m_position - 1);
    } else {
        m_bof = true;
        m_eof = visibleCount() == 0;
    }
}

// Returns the distance really moved. With five records and position 3, moveBy(4) aims at 7, stops
// at 4, sets m_eof and returns 1; moveBy(-5) aims at -2, stops at 0, sets m_bof and returns -3.
int DataSet::moveBy(int distance)
{
    checkBrowseMode();
    if (m_position < 0)
        return 0;
    int target = m_position + distance;
    m_bof = m_eof = false;
    if (distance > 0 && !ensureFetched(target)) {
        target = visibleCount() - 1;
        m_eof = true;
    }
    if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const int moved = target - m_position;
    if (moved != 0)
        setCurrentPosition(target);
    return moved;
}

bool DataSet::isEmpty()
{
    // A record being inserted counts, even when the list holds no other.
    if (m_state == DataSetState::Insert)
        return false;
    ensureFetched(0);
    return visibleCount() == 0;
}

int DataSet::recNo() const
{
    if (m_state == DataSetState::Insert)
        return 0;
    return m_position + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    if (ensureFetched(recNo - 1)) {
        m_bof = m_eof = false;
        setCurrentPosition(recNo - 1);
    }
}

int DataSet::recordCount()
{
    if (!active())
        return 0;
    fetchAll();
    return visibleCount();
}

bool DataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    // Names are separated by semicolons and trimmed, so "A; B" looks for A and B; an unknown name
    // raises through fieldByName.
    std::vector<Field*> fields;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(fieldByName(name.trimmed()));
    const LocateKey key(fields, values, options);
    if (!key.valid())
        return false;
    // The search starts at the first visible record, not the current one, and reads on only until
    // a match. A miss does not move the position, but by then every record has been read.
    for (int pos = 0; ensureFetched(pos); ++pos) {
        const RowId row = visibleRow(pos);
        if (key.matches([&](int fieldNo) { return storedValue(row, fieldNo); })) {
            m_bof = m_eof = false;
            setCurrentPosition(pos);
            return true;
        }
    }
    return false;
}

DataSet::Bookmark DataSet::bookmark() const
{
    // A bookmark is the row's id, not its position, so it still finds the row after others are
    // inserted before it.
    return m_position >= 0 && m_position < visibleCount() ? visibleRow(m_position) : NoBookmark;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != NoBookmark && m_rows.positionOf(bookmark) >= 0;
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    const int position = m_rows.positionOf(bookmark);
    if (position < 0)
        return;
    m_bof = m_eof = false;
    setCurrentPosition(position);
}

// --- display updates ---------------------------------------------------------------------------

void DataSet::emitOrDefer(const std::function<void()>& signal)
{
    // Which signal was held back is not remembered; enableControls sends layoutChanged and
    // currentChanged whatever it was.
    if (m_disableCount > 0)
        m_pendingNotify = true;
    else
        signal();
}

void DataSet::notifyLayout()
{
    emitOrDefer([this] { emit layoutChanged(); });
}

void DataSet::disableControls() { ++m_disableCount; }

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest: after two disableControls, only the second enableControls sends the signals, and
    // only if something was held back.
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit layoutChanged();
        emit currentChanged(m_position);
    }
}

// --- filter ------------------------------------------------------------------------------------

void DataSet::setFiltered(bool filtered)
{
    if (m_rows.filtered() == filtered)
        return;
    m_rows.setFiltered(filtered);
    if (active())
        refilter();
}

void DataSet::refilter()
{
    checkBrowseMode();
    rebuildVisibleOrder();
    // The filter may reject every row read so far, so position 0 is asked for before the list is
    // taken as empty.
    ensureFetched(0);
    m_bof = true;
    m_eof = visibleCount() == 0;
    m_position = m_eof ? -1 : 0;
    notifyLayout();
    scrolled();
}

// --- editing -----------------------------------------------------------------------------------

bool DataSet::canModify() const { return false; }

void DataSet::internalPost(bool, const QVariantList&, const QVariantList&)
{
    throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
}

void DataSet::internalDelete(const QVariantList&)
{
    throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
}

void DataSet::checkBrowseMode()
{
    // The state is tested after this signal, so text that a control writes in response is part of
    // what post saves.
    emit updateRecordRequested();
    if (editing())
        post();
}

QVariant DataSet::currentValue(int fieldNo) const
{
    // The filter's row comes before the edit buffer, so a filter that runs during an edit sees the
    // record it is judging and not the one being typed.
    if (m_inFilter)
        return storedValue(m_filterRow, fieldNo);
    if (editing())
        return m_editing.value(fieldNo);
    if (m_position < 0 || m_position >= visibleCount())
        return QVariant();
    return storedValue(visibleRow(m_position), fieldNo);
}

QString DataSet::currentText(const Field& field) const
{
    if (!m_inFilter && !editing() && m_position >= 0 && m_position < visibleCount() && !isBlobKind(field.kind())) {
        const RowId row = visibleRow(m_position);
        QString text;
        // asFetched is tested first: rows added here have negative ids, which are not fetched row
        // numbers, and a row with values of its own must not show the text it was fetched with.
        if (m_rows.asFetched(row) && fetchedText(int(row), field.fieldNo(), field.kind(), text))
            return text;
    }
    return field.textOf(currentValue(field.fieldNo()));
}

void DataSet::setCurrentValue(int fieldNo, const QVariant& value)
{
    if (!editing())
        throw DatabaseError(QStringLiteral("L'elenco non è in modifica o inserimento"));
    m_editing.setValue(fieldNo, value);
    emitOrDefer([this, fieldNo] { emit fieldValueChanged(m_fields.byNo(fieldNo)); });
}

} // namespace lp
