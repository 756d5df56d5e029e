#pragma once
// The dataset of the data-access layer: an ordered set of records with fields, a current record,
// buffered scrolling that fetches records only as they are needed, bookmarks, locate, a record
// filter and editing. Query, Table and MemoryTable derive from it.

#include "platform/db/Field.h"
#include "platform/db/FieldList.h"
#include "platform/db/LocateKey.h"
#include "platform/db/RecordEditing.h"
#include "platform/db/RecordFetching.h"
#include "platform/db/StoredCells.h"
#include "platform/db/StoredRows.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <functional>
#include <limits>
#include <vector>

namespace lp {

enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(DataSet&)>;
    using Bookmark = qint64;
    static constexpr Bookmark NoBookmark = std::numeric_limits<qint64>::min();

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Events, chained by whoever sets one: keep the previous function and call it from the new.
    Event beforeOpen, afterOpen, beforeClose, afterClose, afterScroll;
    Event beforePost, afterPost, beforeDelete, afterDelete, onNewRecord;

    // A failure while the first records are read leaves the dataset closed and raises.
    void open();
    // A before-close handler that raises keeps the dataset open.
    void close();
    // Closes even when the before-close handler raises; returns the first error, if any.
    std::exception_ptr closeAnyway() noexcept;
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    DataSetState state() const { return m_state; }

    // Fields, in their display order.
    int fieldCount() const { return m_fields.count(); }
    Field* field(int index) const { return m_fields.at(index); }
    Field* findField(const QString& name) const { return m_fields.find(name); }   // regardless of case
    Field* fieldByName(const QString& name) const; // raises DatabaseError when missing
    QStringList fieldNames() const { return m_fields.names(); }
    int indexOf(const Field* field) const { return m_fields.indexOf(field); }
    void moveField(Field* field, int position);

    // Navigation over the records that pass the filter.
    void first();
    void last();      // fetches every record
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recNo() const;                   // 1-based; 0 when there is no current record
    void setRecNo(int recNo);
    int recordCount();                   // fetches every record
    int fetchedRecordCount() const { return visibleCount(); }   // records read so far
    bool allFetched() const { return m_fetching.allFetched(); }
    // Reads up to count more records; returns how many came. A failed read raises once and ends
    // the reading: the records read so far stay, allFetched() becomes true.
    int fetchMore(int count) { return m_fetching.fetchMore(count); }

    // Value of any record already read, by position (from 0) and field index, without moving.
    QVariant valueAt(int position, int fieldIndex) const { return m_cells.value(position, fieldIndex); }
    QString displayTextAt(int position, int fieldIndex) const { return m_cells.displayText(position, fieldIndex); }
    bool isNullAt(int position, int fieldIndex) const { return m_cells.isNull(position, fieldIndex); }

    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);   // stays put when the bookmark is no longer there

    // While disabled, views are not told of moves and changes; enabling tells them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    std::function<bool(DataSet&)> onFilterRecord;
    bool filtered() const { return m_rows.filtered(); }
    void setFiltered(bool filtered);
    void refilter();

    // Editing. Post writes through the dataset's own means (update statements of a query, the
    // rows of an in-memory table); a failure leaves the dataset in its edit state.
    virtual bool canModify() const;
    void edit() { m_editing.edit(); }
    void append() { m_editing.append(); }
    void insert() { append(); }
    void post() { m_editing.post(); }
    void cancel() { m_editing.cancel(); }
    void deleteRecord() { m_editing.deleteRecord(); }
    void checkBrowseMode();   // posts a pending edit

    QVariant currentValue(int fieldNo) const;
    // The current record's text of a field (Field::asString): a fetched row's plain value made
    // from its stored bytes, any other value through the field's textOf.
    QString currentText(const Field& field) const;
    void setCurrentValue(int fieldNo, const QVariant& value);
    QVariant oldValue(int fieldNo) const { return m_editing.oldValue(fieldNo, currentValue(fieldNo)); }

signals:
    void opened();
    void closed();
    void layoutChanged();            // fields or records changed as a whole
    void recordsFetched(int first, int count);
    void recordsRemoved(int first, int count);
    void recordsInserted(int first, int count);
    void recordChanged(int position);
    void currentChanged(int position);
    void stateChanged(lp::DataSetState state);
    void fieldValueChanged(lp::Field* field);   // a value of the record being edited
    // Sent before a pending edit is posted or looked for: a control that still holds typed text
    // writes it into the record now.
    void updateRecordRequested();

protected:
    // What a kind of dataset supplies.
    virtual void internalOpen() = 0;                   // defines the fields with addField
    virtual void internalClose() = 0;
    virtual bool fetchRow() { return false; }          // appends one fetched row; false at the end
    virtual QVariant fetchedValue(int row, int fieldNo) const { return {}; }
    // A fetched value's text as the field's textOf would make it (a decimal's from its stored
    // digits, exactly), written into out, where the dataset can make it without the value (false
    // otherwise); kind is the field's.
    virtual bool fetchedText(int row, int fieldNo, FieldKind kind, QString& out) const { return false; }
    // Cheaper than the value itself for blobs, whose contents stay on the server until read.
    virtual bool fetchedIsNull(int row, int fieldNo) const { return fetchedValue(row, fieldNo).isNull(); }
    virtual void internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues);
    virtual void internalDelete(const QVariantList& values);

    Field* addField(const QString& name, FieldKind kind, int size);
    void clearFields();
    int fieldSlotCount() const { return m_fields.slotCount(); }
    Field* fieldByNo(int fieldNo) const { return m_fields.byNo(fieldNo); }

    // Storage rows: fetched rows are 0..n-1, rows added here are negative.
    using RowId = StoredRows::RowId;
    // Adds a row before the record at that position (at the end when -1); returns the new row's
    // position, -1 when the filter hides it.
    int addOwnRow(const QVariantList& values, int atPosition = -1);
    virtual void initNewRecord(QVariantList& values) {}
    QVariant storedValue(RowId row, int fieldNo) const
    {
        if (const QVariantList* own = m_rows.ownValues(row))
            return own->value(fieldNo);
        return fetchedValue(int(row), fieldNo);
    }
    QVariantList storedValues(RowId row) const;
    void setStoredValues(RowId row, const QVariantList& values);
    std::vector<RowId>& naturalOrder() { return m_rows.natural(); }
    void rebuildVisibleOrder();
    void resetRows();
    void notifyLayout();
    RowId currentRow() const;
    void setCurrentPosition(int position);
    int currentPosition() const { return m_position; }
    bool ensureFetched(int position) { return m_fetching.ensureFetched(position); }   // true when it exists

private:
    void closeNow();
    bool accepts(RowId row);
    void emitOrDefer(const std::function<void()>& signal);
    void fetchAll() { m_fetching.fetchAll(); }
    int visibleCount() const { return m_rows.count(); }
    RowId visibleRow(int position) const { return m_rows.at(position); }
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void setState(DataSetState state);
    void scrolled();

    DataSetState m_state = DataSetState::Inactive;
    FieldList m_fields;
    StoredRows m_rows;
    RowId m_filterRow = 0;                           // the record a filter is looking at
    bool m_inFilter = false;
    int m_position = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    RecordFetching m_fetching{*this};
    RecordEditing m_editing{*this};
    StoredCells m_cells{*this};
    friend class Field;
    friend class RecordEditing;
    friend class RecordFetching;
    friend class StoredCells;
};

} // namespace lp
