/*
 * Keeps an ordered list of records over a source that derived classes read one row at a time, with
 * a current position, a filter, editing and change signals. Rows are known by ids: m_all holds
 * every row read or added, m_visible those that pass the filter, and positions index whichever of
 * the two is in use. Moves first post a pending edit, then read only as many rows as they need.
 * Values being edited live in a buffer and reach the stored rows after internalPost succeeds.
 * Signals to views go through a counter that can hold them back, while the event functions are
 * called regardless.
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
        try {
            internalClose();
        } catch (...) {
        }
        resetRows();
        clearFields();
        throw;
    }
    // The state has to change before the first read, since fetchOne reads nothing while the
    // dataset is inactive.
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

// Both steps are tried whatever happens, and the error of the earlier one is kept, since it is the
// likelier cause of the later one.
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
            // Set directly, without stateChanged: an exception from a slot here would leave this
            // noexcept function and end the program.
            m_state = DataSetState::Inactive;
        }
    }
    return first;
}

// Shared by close and closeAnyway. If internalClose raises, the list is still emptied and views
// are told before the error goes on, but afterClose is not called. Fields are destroyed before
// closed() is sent, so slots must not use Field pointers they kept.
void DataSet::closeNow()
{
    m_editBuffer.clear();
    m_oldValues.clear();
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
    // Stored before the signal goes out, so slots that ask for the state see the new one.
    m_state = state;
    emit stateChanged(state);
}

// Forgets the rows but leaves m_filtered alone, so a filter switched on stays on across close and
// open. Row numbering restarts from 0.
void DataSet::resetRows()
{
    m_memoLines.clear();
    m_all.clear();
    m_visible.clear();
    m_ownRows.clear();
    m_changedFetched.clear();
    m_fetched = 0;
    m_allFetched = false;
    m_position = -1;
    m_eof = m_bof = true;
}

// --- fields ------------------------------------------------------------------------------------

Field* DataSet::addField(const QString& name, FieldKind kind, int size)
{
    // The field number is the creation order and never changes afterwards; stored values are
    // indexed by it, so moving a field on display needs no change to the rows.
    auto field = std::make_unique<Field>(this, int(m_fieldsByNo.size()), name, kind, size);
    m_fieldsByNo.push_back(field.get());
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

void DataSet::clearFields()
{
    // The plain pointers go first, as they point into the objects that m_fields owns.
    m_fieldsByNo.clear();
    m_fields.clear();
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return f;
    throw DatabaseError(QStringLiteral("Campo '%1' non trovato").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->fieldName();
    return names;
}

int DataSet::indexOf(const Field* field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == field)
            return int(i);
    return -1;
}

void DataSet::moveField(Field* field, int position)
{
    const int from = indexOf(field);
    if (from < 0)
        return;
    // The position is the final index. With A B C D, moving A to 2 leaves B C D after the erase
    // and gives B C A D.
    position = std::clamp(position, 0, fieldCount() - 1);
    if (from == position)
        return;
    auto owned = std::move(m_fields[from]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + position, std::move(owned));
    notifyLayout();
}

// --- rows --------------------------------------------------------------------------------------


DataSet::RowId DataSet::currentRow() const
{
    // While a filter runs, the current row is the one under test. Without a current record the
    // result is 0, which is also the id of the first fetched row, so callers must know that a
    // record exists.
    if (m_inFilter)
        return m_filterRow;
    return m_position >= 0 && m_position < visibleCount() ? visibleRow(m_position) : 0;
}

// Runs the filter with m_inFilter set, which makes currentValue read the row under test without
// moving the position. The flag must be cleared on an exception too, or later reads would keep
// returning that row's values.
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

// Reads one row from the source. True means that a row came, even if the filter hides it, so loops
// in fetchWhile go on past hidden rows.
bool DataSet::fetchOne(bool notify)
{
    if (m_allFetched || !active())
        return false;
    bool fetched = false;
    try {
        fetched = fetchRow();
    } catch (...) {
        // A cursor that failed gives nothing more: the records read so far stay, and no view
        // asks again for what cannot come.
        m_allFetched = true;
        throw;
    }
    if (!fetched) {
        m_allFetched = true;
        return false;
    }
    const RowId row = m_fetched++;
    // Hidden rows are kept here too: the numbering follows the source, and switching the filter
    // off shows them without reading again.
    m_all.push_back(row);
    if (m_filtered) {
        if (!accepts(row))
            return true;
        m_visible.push_back(row);
    }
    if (notify) {
        if (m_disableCount > 0)
            m_pendingNotify = true;
        else
            emit recordsFetched(visibleCount() - 1, 1);
    }
    return true;
}

// The condition is tested before each read, with the number of rows read so far in this call, so
// no row is read beyond what is asked. The result counts visible rows only.
int DataSet::fetchWhile(const std::function<bool(int)>& more)
{
    // Views hear of the records read in one go, however many they were, and also of those read
    // before a failed read.
    const int before = visibleCount();
    auto announce = [this, before] {
        if (const int added = visibleCount() - before; added > 0)
            emitOrDefer([this, before, added] { emit recordsFetched(before, added); });
    };
    try {
        for (int i = 0; more(i) && fetchOne(false); ++i) {
        }
    } catch (...) {
        announce();
        throw;
    }
    announce();
    return visibleCount() - before;
}

// Reads until the position exists or the source ends. With 2 visible rows, position 4 reads until
// there are 5; a negative position reads nothing and gives false.
bool DataSet::ensureFetched(int position)
{
    fetchWhile([this, position](int) { return visibleCount() <= position; });
    return position >= 0 && position < visibleCount();
}

// The limit counts rows read, hidden ones included: with a filter, 100 rows read of which 30 pass
// return 30.
int DataSet::fetchMore(int count)
{
    return fetchWhile([count](int i) { return i < count; });
}

void DataSet::fetchAll()
{
    fetchWhile([](int) { return true; });
}

int DataSet::fetchedRecordCount() const { return visibleCount(); }

// A value comes from one of three places: an added row, the changed copy of a fetched row, or the
// source itself. Id -1 is m_ownRows[0], id -3 is m_ownRows[2].
QVariant DataSet::storedValue(RowId row, int fieldNo) const
{
    if (row < 0) {
        const QVariantList& values = m_ownRows[size_t(-1 - row)];
        return fieldNo < values.size() ? values[fieldNo] : QVariant();
    }
    if (!m_changedFetched.empty()) {
        auto it = m_changedFetched.find(row);
        if (it != m_changedFetched.end())
            return m_ownRows[size_t(it->second)].value(fieldNo);
    }
    return fetchedValue(int(row), fieldNo);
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
    // The cached memo lines of this row were made from the old values, so they must go before new
    // ones are stored.
    for (int i = 0; i < fieldSlotCount(); ++i)
        m_memoLines.erase(memoKey(row, i));
    if (row < 0) {
        m_ownRows[size_t(-1 - row)] = values;
        return;
    }
    auto it = m_changedFetched.find(row);
    if (it != m_changedFetched.end()) {
        m_ownRows[size_t(it->second)] = values;
        return;
    }
    // A fetched row cannot be written in the source, so its first change takes a slot in m_ownRows
    // and later changes reuse it.
    m_ownRows.push_back(values);
    m_changedFetched.emplace(row, qint64(m_ownRows.size() - 1));
}

int DataSet::addOwnRow(const QVariantList& values, int atPosition)
{
    m_ownRows.push_back(values);
    // Changed and added rows share m_ownRows. If fetched row 5 was changed first it holds slot 0,
    // and the next added row gets slot 1 and id -2. Slots must never be removed or reordered, or
    // these ids would point elsewhere.
    const RowId id = -qint64(m_ownRows.size());
    if (atPosition < 0 || atPosition >= visibleCount()) {
        m_all.push_back(id);
        if (!m_filtered)
            return int(m_all.size() - 1);
        // A row that the filter rejects is still stored in m_all, and appears once the filter is
        // off.
        if (!accepts(id))
            return -1;
        m_visible.push_back(id);
        return int(m_visible.size() - 1);
    }
    const RowId before = visibleRow(atPosition);
    // The position refers to the visible list, so the place in the full order is found through the
    // id of the row now standing there.
    m_all.insert(std::find(m_all.begin(), m_all.end(), before), id);
    if (!m_filtered)
        return atPosition;
    if (!accepts(id))
        return -1;
    m_visible.insert(m_visible.begin() + atPosition, id);
    return atPosition;
}

// Tests again only the rows already read, in natural order. Without a filter m_visible stays
// empty, because positions then index m_all.
void DataSet::rebuildVisibleOrder()
{
    m_visible.clear();
    if (!m_filtered)
        return;
    for (RowId row : m_all)
        if (accepts(row))
            m_visible.push_back(row);
}

QVariant DataSet::valueAt(int position, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || position < 0 || position >= visibleCount())
        return QVariant();
    const int fieldNo = m_fields[fieldIndex]->fieldNo();
    // Only Edit shows the buffer here. During Insert the new record has no position yet, so each
    // position still gives its stored value.
    if (position == m_position && m_state == DataSetState::Edit)
        return m_editBuffer.value(fieldNo);
    return storedValue(visibleRow(position), fieldNo);
}

QString DataSet::displayTextAt(int position, int fieldIndex) const
{
    // Most cells: a fetched row's plain value, as read and not being edited, its text straight
    // from the stored bytes.
    if (fieldIndex >= 0 && fieldIndex < fieldCount() && isFetchedAsRead(position)) {
        const Field* f = m_fields[size_t(fieldIndex)].get();
        const FieldKind kind = f->kind();
        if (!isBlobKind(kind) && f->displayFormat.isEmpty()) {
            QString text;
            // A dataset that cannot make the text directly returns false, and the general path
            // below takes over.
            if (fetchedText(int(visibleRow(position)), f->fieldNo(), kind, text))
                return text;
        }
    }
    return otherDisplayText(position, fieldIndex);
}

bool DataSet::isStoredRow(int position) const
{
    return position >= 0 && position < visibleCount() && !(position == m_position && m_state == DataSetState::Edit);
}

bool DataSet::isFetchedAsRead(int position) const
{
    if (!isStoredRow(position))
        return false;
    const RowId row = visibleRow(position);
    return row >= 0 && (m_changedFetched.empty() || m_changedFetched.find(row) == m_changedFetched.end());
}

QString DataSet::otherDisplayText(int position, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    const Field* f = m_fields[size_t(fieldIndex)].get();
    const FieldKind kind = f->kind();
    // A binary blob shows its kind: no need to read it.
    if (isBlobKind(kind) && kind != FieldKind::Memo)
        return f->displayTextOf(isNullAt(position, fieldIndex) ? QVariant() : QVariant(QStringLiteral(" ")));
    // A text blob is read from the server once for its line in a cell, not at every paint.
    if (kind == FieldKind::Memo && isStoredRow(position)) {
        if (isNullAt(position, fieldIndex))
            return QString();
        // The key packs row and field into one number: row 3, field 2 gives 3 * 4096 + 2 = 12290.
        // Field numbers must stay below 4096 to keep the keys distinct.
        const qint64 key = memoKey(visibleRow(position), f->fieldNo());
        if (auto it = m_memoLines.find(key); it != m_memoLines.end())
            return it->second;
        QString line = f->displayTextOf(valueAt(position, fieldIndex));
        m_memoLines.emplace(key, line);
        return line;
    }
    return f->displayTextOf(valueAt(position, fieldIndex));
}

bool DataSet::isNullAt(int position, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || position < 0 || position >= visibleCount())
        return true;
    const int fieldNo = m_fields[fieldIndex]->fieldNo();
    if (position == m_position && m_state == DataSetState::Edit)
        return m_editBuffer.value(fieldNo).isNull();
    const RowId row = visibleRow(position);
    // Only rows still as fetched may ask the source; for added or changed ones it has no value or
    // an outdated one.
    if (row < 0 || m_changedFetched.count(row))
        return storedValue(row, fieldNo).isNull();
    return fetchedIsNull(int(row), fieldNo);
}

// --- navigation --------------------------------------------------------------------------------

void DataSet::setCurrentPosition(int position)
{
    m_position = position;
    scrolled();
}

// Disabled controls hold back the signal but not afterScroll, which runs at each call while the
// dataset is active, even if the position is the same.
void DataSet::scrolled()
{
    emitOrDefer([this] { emit currentChanged(m_position); });
    if (afterScroll && active())
        afterScroll(*this);
}

void DataSet::first()
{
    // If posting raises, the move stops here and the edit stays open. The other moves start the
    // same way.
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

// Being on the last record does not set eof; only a failed step beyond it does. With two records,
// the first call goes from 0 to 1 with eof false, the second stays on 1 and sets eof, so a loop
// until eof visits both.
void DataSet::next()
{
    checkBrowseMode();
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

// Returns the distance really covered, cut at either end. From position 3 of 5 records, a distance
// of 4 aims at 7, finds the end, settles on 4, sets eof and returns 1.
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

// A record being inserted counts as content. Otherwise one visible row is enough to answer, so at
// most the rows up to it are read.
bool DataSet::isEmpty()
{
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
    // A number out of range leaves position and flags alone, though looking for it may have read
    // every row.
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

// Searches from the first record, not from the current one, reading rows as it goes. Without a
// match the position stays, but by then all rows have been read. An unknown field name raises.
bool DataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    std::vector<Field*> fields;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(fieldByName(name.trimmed()));
    // Surplus values are ignored, while too few make the search fail.
    if (fields.empty() || int(fields.size()) > values.size())
        return false;
    QVariantList targets;
    for (size_t i = 0; i < fields.size(); ++i) {
        try {
            // Targets are converted once, before the scan, so that each row needs only a
            // comparison. Text fields take the value's text as it is.
            if (isTextKind(fields[i]->kind()))
                targets << (values[i].isNull() ? QVariant() : QVariant(values[i].toString()));
            else
                targets << fields[i]->convert(values[i]);
        } catch (const DatabaseError&) {
            return false;   // a value the field cannot hold matches no record
        }
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int pos = 0; ensureFetched(pos); ++pos) {
        const RowId row = visibleRow(pos);
        bool match = true;
        for (size_t i = 0; i < fields.size() && match; ++i) {
            const QVariant v = storedValue(row, fields[i]->fieldNo());
            const QVariant& t = targets[int(i)];
            if (t.isNull() || v.isNull()) {
                // Null matches only null, also with partialKey.
                match = t.isNull() && v.isNull();
            } else if (isTextKind(fields[i]->kind())) {
                const QString s = v.toString(), k = t.toString();
                match = options.partialKey ? s.startsWith(k, cs) : s.compare(k, cs) == 0;
            } else if (isNumericKind(fields[i]->kind())) {
                // Compared as doubles, so an integer 5 matches a stored 5.0.
                match = v.toDouble() == t.toDouble();
            } else {
                match = v == t;
            }
        }
        if (match) {
            m_bof = m_eof = false;
            setCurrentPosition(pos);
            return true;
        }
    }
    return false;
}

// The bookmark is the row id, so it survives changes of order and filter. Ids are given anew at
// each open, so it must not be kept across a close.
DataSet::Bookmark DataSet::bookmark() const
{
    return m_position >= 0 && m_position < visibleCount() ? visibleRow(m_position) : NoBookmark;
}

bool DataSet::bookmarkValid(Bookmark bookmark) const
{
    if (bookmark == NoBookmark)
        return false;
    const auto& order = m_filtered ? m_visible : m_all;
    return std::find(order.begin(), order.end(), bookmark) != order.end();
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    const auto& order = m_filtered ? m_visible : m_all;
    // Only rows already read are searched; nothing is fetched to find a bookmark.
    auto it = std::find(order.begin(), order.end(), bookmark);
    if (it == order.end())
        return;
    m_bof = m_eof = false;
    setCurrentPosition(int(it - order.begin()));
}

// --- display updates ---------------------------------------------------------------------------

void DataSet::emitOrDefer(const std::function<void()>& signal)
{
    // A held-back signal is not queued, only noted; enableControls makes up for all of them with
    // one full refresh.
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

// Calls nest: after two disableControls only the second enableControls tells the views. A call
// without a matching disable does nothing.
void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingNotify) {
        // Cleared before the signals, so a slot that disables and enables controls again does not
        // cause a second refresh.
        m_pendingNotify = false;
        emit layoutChanged();
        emit currentChanged(m_position);
    }
}

// --- filter ------------------------------------------------------------------------------------

void DataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (active())
        refilter();
}

void DataSet::refilter()
{
    checkBrowseMode();
    rebuildVisibleOrder();
    // Perhaps none of the rows read so far passes, so reading goes on until one does or the source
    // ends.
    ensureFetched(0);
    m_bof = true;
    m_eof = visibleCount() == 0;
    m_position = m_eof ? -1 : 0;
    notifyLayout();
    scrolled();
}

// --- editing -----------------------------------------------------------------------------------

bool DataSet::canModify() const { return false; }

// Default for read-only datasets. A derived class that returns true from canModify must override
// this and internalDelete.
void DataSet::internalPost(bool, const QVariantList&, const QVariantList&)
{
    throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
}

void DataSet::internalDelete(const QVariantList&)
{
    throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
}

void DataSet::edit()
{
    // An edit already under way goes on with its buffer untouched.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (!active())
        throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco chiuso"));
    if (!canModify())
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    // With no record to change, editing starts a new one instead.
    if (isEmpty()) {
        append();
        return;
    }
    // Two copies are taken: the buffer receives the changes, the old values stay as they were for
    // internalPost and oldValue.
    m_oldValues = storedValues(currentRow());
    m_editBuffer = m_oldValues;
    setState(DataSetState::Edit);
}

void DataSet::append()
{
    if (!active())
        throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco chiuso"));
    checkBrowseMode();
    if (!canModify())
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    // The remaining rows are read first, so that the new one is added after them and not among
    // them.
    fetchAll();
    m_editBuffer = QVariantList();
    for (int i = 0; i < fieldSlotCount(); ++i)
        m_editBuffer << QVariant();
    // Copied before the defaults are filled in, so every old value of a new record is null.
    m_oldValues = m_editBuffer;
    initNewRecord(m_editBuffer);
    m_insertPosition = -1;
    setState(DataSetState::Insert);
    // Called once the state is Insert, because setCurrentValue raises outside an edit.
    if (onNewRecord)
        onNewRecord(*this);
}

void DataSet::post()
{
    emit updateRecordRequested();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    const bool inserting = m_state == DataSetState::Insert;
    // Comes before any change to the list: if it raises, state and buffers are intact and the user
    // can correct and post again, or cancel.
    internalPost(inserting, m_editBuffer, m_oldValues);
    if (inserting) {
        const int position = addOwnRow(m_editBuffer, m_insertPosition);
        setState(DataSetState::Browse);
        // If the filter hides the new record, it is stored but the position does not move and no
        // insertion is announced.
        if (position >= 0) {
            emitOrDefer([this, position] { emit recordsInserted(position, 1); });
            m_bof = m_eof = false;
            setCurrentPosition(position);
        }
    } else {
        setStoredValues(currentRow(), m_editBuffer);
        // The state must leave Edit before the signal, so that views asking for the values get the
        // stored ones.
        setState(DataSetState::Browse);
        emitOrDefer([this] { emit recordChanged(m_position); });
    }
    m_editBuffer.clear();
    m_oldValues.clear();
    if (afterPost)
        afterPost(*this);
}

// Nothing was written to the rows yet, so dropping the buffers is enough. The position did not
// change during the edit, so the former record is current again.
void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    m_editBuffer.clear();
    m_oldValues.clear();
    setState(DataSetState::Browse);
    emitOrDefer([this] { emit recordChanged(m_position); });
    scrolled();
}

void DataSet::deleteRecord()
{
    if (!active())
        throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco chiuso"));
    // A record never posted exists only in the buffer, so dropping it is the whole deletion.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    if (isEmpty() || m_position < 0)
        throw DatabaseError(QStringLiteral("Operazione non consentita su un elenco vuoto"));
    if (!canModify())
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    if (beforeDelete)
        beforeDelete(*this);
    const RowId row = currentRow();
    // The source deletes first: if it raises, the record stays in the list.
    internalDelete(storedValues(row));
    // Only the id is removed. The values of an added row remain in m_ownRows, where the other ids
    // depend on their slots.
    std::erase(m_all, row);
    if (m_filtered)
        std::erase(m_visible, row);
    const int removedAt = m_position;
    // The following record moves into the freed position; if it was not read yet, it is read now.
    ensureFetched(m_position);
    // Deleting the last of 3 records, position 2, goes back to 1; deleting the only one gives -1,
    // no current record.
    if (m_position >= visibleCount())
        m_position = visibleCount() - 1;
    m_eof = visibleCount() == 0;
    emitOrDefer([this, removedAt] { emit recordsRemoved(removedAt, 1); });
    scrolled();
    if (afterDelete)
        afterDelete(*this);
}

void DataSet::checkBrowseMode()
{
    // Sent before the state is tested, because a control writing its text now may change the
    // state.
    emit updateRecordRequested();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
}

QVariant DataSet::currentValue(int fieldNo) const
{
    // The filter comes first: addOwnRow tests a new row while the state is still Insert, and the
    // row's own values must be read, not the buffer.
    if (m_inFilter)
        return storedValue(m_filterRow, fieldNo);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_editBuffer.value(fieldNo);
    if (m_position < 0 || m_position >= visibleCount())
        return QVariant();
    return storedValue(visibleRow(m_position), fieldNo);
}

void DataSet::setCurrentValue(int fieldNo, const QVariant& value)
{
    // The buffer has its slots only during an edit, so writing at any other time is refused.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DatabaseError(QStringLiteral("L'elenco non è in modifica o inserimento"));
    m_editBuffer[fieldNo] = value;
    emitOrDefer([this, fieldNo] { emit fieldValueChanged(m_fieldsByNo[fieldNo]); });
}

// Outside an edit there are no old values, and the current value is returned instead.
QVariant DataSet::oldValue(int fieldNo) const { return m_oldValues.value(fieldNo, currentValue(fieldNo)); }

} // namespace lp
