/*
 * Presents the fetched records of a dataset as a table and keeps the view in step with them.
 * Dataset signals arrive through connectDataSet and end as row insertions, removals, dataChanged
 * or a full resync; edits go the other way through setData. m_rows and m_fields are the counts
 * last announced to the view, so they change only between matching begin and end calls. Column
 * looks are indexed by fieldNo, not by display position, so a field that keeps its number keeps
 * its look wherever it is shown.
 */
#include "platform/DBGridModel.h"

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

#include <exception>

namespace lp {

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DBGridModel::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    // A null dataset connects nothing, but resync still runs, empties the table and emits reset.
    connectDataSet();
    resync(true);
}

void DBGridModel::connectDataSet()
{
    DataSet* ds = m_dataSet;
    if (!ds)
        return;
    // Opening and closing take the column looks afresh, while a layout change keeps the present
    // ones as long as the number of fields is the same.
    m_connections << connect(ds, &DataSet::opened, this, [this] { resync(true); })
                  << connect(ds, &DataSet::closed, this, [this] { resync(true); })
                  << connect(ds, &DataSet::layoutChanged, this, [this] { resync(false); })
                  << connect(ds, &DataSet::recordsFetched, this, &DBGridModel::rowsAdded)
                  << connect(ds, &DataSet::recordsInserted, this, &DBGridModel::rowsAdded)
                  << connect(ds, &DataSet::recordsRemoved, this, &DBGridModel::rowsRemoved)
                  << connect(ds, &DataSet::recordChanged, this,
                             [this](int row) {
                                 // Rows not yet announced to the view are ignored. The last column
                                 // is m_fields, not m_fields - 1, because column 0 is the
                                 // indicator.
                                 if (row >= 0 && row < m_rows)
                                     emit dataChanged(index(row, 0), index(row, m_fields));
                             })
                  << connect(ds, &DataSet::currentChanged, this, &DBGridModel::currentMoved)
                  << connect(ds, &DataSet::stateChanged, this,
                             [this] { currentMoved(currentRowOfDataSet()); })
                  << connect(ds, &QObject::destroyed, this, [this] {
                         // Qt clears the QPointer before it emits destroyed, so resync finds no
                         // dataset and empties the table. The connections end with their sender;
                         // only the list is left to clear.
                         m_connections.clear();
                         resync(true);
                     });
}

int DBGridModel::currentRowOfDataSet() const
{
    if (!m_dataSet || !m_dataSet->active())
        return -1;
    // Record numbers count from 1 and rows from 0: record 5 is row 4.
    return m_dataSet->recNo() - 1;
}

void DBGridModel::resync(bool newColumns)
{
    beginResetModel();
    DataSet* ds = m_dataSet;
    const bool active = ds && ds->active();
    m_fields = active ? ds->fieldCount() : 0;
    m_rows = active ? ds->fetchedRecordCount() : 0;
    // Otherwise m_props stays as it is, with widths, titles and colours changed since the columns
    // were made.
    if (newColumns || int(m_props.size()) != m_fields) {
        // The looks of new columns are worked out once for a set of fields: a list that opens
        // again with the same fields takes them as they were worked out.
        QStringList key;
        // The key is built in fieldNo order, so the same fields shown in another order give the
        // same key and reuse m_defaults.
        for (int n = 0; n < m_fields; ++n)
            for (int i = 0; i < m_fields; ++i)
                if (const Field* f = ds->field(i); f->fieldNo() == n)
                    key << f->fieldName() + QLatin1Char('|') + QString::number(int(f->kind())) + QLatin1Char('|') +
                               QString::number(f->size()) + QLatin1Char('|') + f->displayLabel() + QLatin1Char('|') +
                               QString::number(f->displayWidth());
        if (key != m_defaultsKey || int(m_defaults.size()) != m_fields) {
            // The vector is indexed by fieldNo without a check below, so field numbers must lie in
            // 0 to m_fields - 1. Without columnDefaults the struct's own defaults stand.
            m_defaults.assign(size_t(m_fields), DBGridColumnProps());
            for (int i = 0; i < m_fields; ++i) {
                const Field* f = ds->field(i);
                if (columnDefaults)
                    m_defaults[size_t(f->fieldNo())] = columnDefaults(*f);
            }
            m_defaultsKey = key;
        }
        // A copy, so that changes made through props() do not reach the kept defaults.
        m_props = m_defaults;
    }
    m_indicatorRow = currentRowOfDataSet();
    endResetModel();
    // Sent after endResetModel, when listeners can already read the new counts and looks.
    emit reset();
}

void DBGridModel::resetColumns()
{
    m_defaultsKey.clear();   // the grid's font or colours may have changed since
    resync(true);
}

void DBGridModel::rowsAdded(int first, int count)
{
    const int total = m_dataSet ? m_dataSet->fetchedRecordCount() : 0;
    // The dataset's total decides, not the count in the signal: records already counted need no
    // second announcement.
    if (total == m_rows)
        return;
    // The announced range explains the whole growth. With 64 rows, first 64, count 64 and a total
    // of 128, rows 64 to 127 are inserted.
    if (total == m_rows + count && first >= 0 && first <= m_rows) {
        beginInsertRows(QModelIndex(), first, first + count - 1);
        m_rows = total;
        endInsertRows();
    } else if (total > m_rows && first >= m_rows) {
        // The total grew at the end by another number than announced, so everything beyond m_rows
        // is added: from 64 rows to a total of 100, rows 64 to 99.
        beginInsertRows(QModelIndex(), m_rows, total - 1);
        m_rows = total;
        endInsertRows();
    } else {
        resync(false);
    }
}

void DBGridModel::rowsRemoved(int first, int count)
{
    const int total = m_dataSet ? m_dataSet->fetchedRecordCount() : 0;
    // With 10 rows, first 3, count 2 and a total of 8, rows 3 and 4 go. If the numbers do not
    // agree, the whole table is read again.
    if (total == m_rows - count && first >= 0 && first + count <= m_rows) {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_rows = total;
        endRemoveRows();
    } else {
        resync(false);
    }
}

void DBGridModel::currentMoved(int position)
{
    const int previous = m_indicatorRow;
    // Set before the signals, since the view reads the indicator's state back through cellData,
    // which compares with this row.
    m_indicatorRow = position;
    if (previous >= 0 && previous < m_rows)
        emit dataChanged(index(previous, 0), index(previous, 0));
    // When only the state changed, the row is the same and the first signal has already repainted
    // it.
    if (position >= 0 && position < m_rows && position != previous)
        emit dataChanged(index(position, 0), index(position, 0));
}

int DBGridModel::fieldColumnCount() const { return m_fields; }

Field* DBGridModel::fieldAt(int fieldIndex) const
{
    // The check against the dataset's own count also turns the indicator column, index -1, into
    // null.
    if (!m_dataSet || fieldIndex < 0 || fieldIndex >= m_dataSet->fieldCount())
        return nullptr;
    return m_dataSet->field(fieldIndex);
}

// Returns a reference into m_props that lasts until the next resync replaces the looks. Writing
// through it tells the view nothing; columnChanged does that.
DBGridColumnProps& DBGridModel::props(int fieldIndex)
{
    Field* f = fieldAt(fieldIndex);
    if (!f || f->fieldNo() >= int(m_props.size()))
        throw DatabaseError(QStringLiteral("Grid index out of range"));
    return m_props[size_t(f->fieldNo())];
}

const DBGridColumnProps& DBGridModel::props(int fieldIndex) const
{
    // The other overload only looks up and changes nothing, so the const can be cast away.
    return const_cast<DBGridModel*>(this)->props(fieldIndex);
}

void DBGridModel::columnChanged(int fieldIndex)
{
    const int column = fieldIndex + 1;
    emit headerDataChanged(Qt::Horizontal, column, column);
    // Without rows the last index would be row -1, so only the header is announced.
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

int DBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DBGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_fields + 1; }

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    // A value that cannot be read (a blob of a connection that is gone) shows nothing: painting
    // never raises.
    try {
        return cellData(index, role);
    } catch (...) {
        return QVariant();
    }
}

QVariant DBGridModel::cellData(const QModelIndex& index, int role) const
{
    DataSet* ds = m_dataSet;
    if (!ds || !ds->active() || !index.isValid() || index.row() >= m_rows)
        return QVariant();
    if (index.column() == 0) {
        if (role == Qt::UserRole)   // the indicator's state
            return index.row() == m_indicatorRow ? int(ds->state()) : -1;
        return QVariant();
    }
    const int fieldIndex = index.column() - 1;
    Field* f = fieldAt(fieldIndex);
    if (!f || f->fieldNo() >= int(m_props.size()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return ds->displayTextAt(index.row(), fieldIndex);
    case Qt::EditRole:
        return f->textOf(ds->valueAt(index.row(), fieldIndex));
    case Qt::TextAlignmentRole:
        return isNumericKind(f->kind()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const ColorValue c = m_props[size_t(f->fieldNo())].color;
        // A cell in the grid's own colour gives no background, leaving it to the view.
        return c == gridColor ? QVariant() : QVariant(toQColor(c));
    }
    default:
        return QVariant();
    }
}

bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    DataSet* ds = m_dataSet;
    if (role != Qt::EditRole || !ds || !ds->active() || index.column() == 0 || index.row() >= m_rows)
        return false;
    Field* f = fieldAt(index.column() - 1);
    if (!f)
        return false;
    bool unchanged = false;
    const bool stored = guarded(nullptr, [&] {
        // setAsString takes no row and writes to the current record, so the dataset must first
        // stand on the edited one.
        if (ds->recNo() - 1 != index.row())
            ds->setRecNo(index.row() + 1);
        // Compares with the same text that EditRole hands to the editor. Leaving an editor without
        // a change therefore does not put the dataset into edit state, and the return leaves only
        // the lambda, so setData can still report success.
        unchanged = f->textOf(ds->valueAt(index.row(), index.column() - 1)) == value.toString();
        if (unchanged)
            return;
        ds->edit();
        f->setAsString(value.toString());
    });
    if (!stored)
        return false;
    if (!unchanged)
        emit dataChanged(index, index);
    return true;
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0 is the indicator and has no title; fields occupy sections 1 to m_fields.
    if (orientation != Qt::Horizontal || section <= 0 || section > m_fields)
        return QVariant();
    const Field* f = fieldAt(section - 1);
    if (!f || f->fieldNo() >= int(m_props.size()))
        return QVariant();
    const DBGridColumnProps& p = m_props[size_t(f->fieldNo())];
    switch (role) {
    case Qt::DisplayRole: return p.title;
    case Qt::BackgroundRole:
        return titleColorIsPlain && titleColorIsPlain(p.titleColor) ? QVariant() : QVariant(toQColor(p.titleColor));
    default: return QVariant();
    }
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() == 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field* f = fieldAt(index.column() - 1);
    // Editing needs the agreement of all three: the grid, the field and the dataset.
    if (!readOnly && f && !f->readOnly && m_dataSet && m_dataSet->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->active() && !m_dataSet->allFetched();
}

void DBGridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The view asks from inside its own scrolling and layout: a failed read ends the reading (the
    // dataset reads no further) and is reported once, by signal, to whoever shows it.
    try {
        // m_rows is not touched here; the new records come in through recordsFetched and
        // rowsAdded.
        m_dataSet->fetchMore(kFetchBatch);
    } catch (const Error& e) {
        emit readFailed(e.message());
    } catch (const std::exception& e) {
        emit readFailed(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace lp
