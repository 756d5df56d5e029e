#pragma once
// The dataset of the data-access layer: an ordered set of records with fields, a current record,
// buffered scrolling that fetches records only as they are needed, bookmarks, locate, a record
// filter and editing. Query, Table and MemoryTable derive from it.

#include "platform/db/Field.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <functional>
#include <limits>
#include <unordered_map>
#include <memory>
#include <vector>

namespace lp {

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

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
    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const { return m_fields.at(index).get(); }
    Field* findField(const QString& name) const;   // names compare without regard to case
    Field* fieldByName(const QString& name) const; // raises DatabaseError when missing
    QStringList fieldNames() const;
    int indexOf(const Field* field) const;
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
    int fetchedRecordCount() const;      // records read so far
    bool allFetched() const { return m_allFetched; }
    // Reads up to count more records; returns how many came. A failed read raises once and ends
    // the reading: the records read so far stay, allFetched() becomes true.
    int fetchMore(int count);

    // Value of any record already read, by position (from 0) and field index, without moving.
    QVariant valueAt(int position, int fieldIndex) const;
    QString displayTextAt(int position, int fieldIndex) const;
    bool isNullAt(int position, int fieldIndex) const;

    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);   // stays put when the bookmark is no longer there

    // While disabled, views are not told of moves and changes; enabling tells them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    std::function<bool(DataSet&)> onFilterRecord;
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered);
    void refilter();

    // Editing. Post writes through the dataset's own means (update statements of a query, the
    // rows of an in-memory table); a failure leaves the dataset in its edit state.
    virtual bool canModify() const;
    void edit();
    void append();
    void insert() { append(); }
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();   // posts a pending edit

    QVariant currentValue(int fieldNo) const;
    void setCurrentValue(int fieldNo, const QVariant& value);
    QVariant oldValue(int fieldNo) const;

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
    // A fetched value's text as the field's textOf would make it, written into out, where the
    // dataset can make it without the value (false otherwise); kind is the field's.
    virtual bool fetchedText(int row, int fieldNo, FieldKind kind, QString& out) const { return false; }
    // Cheaper than the value itself for blobs, whose contents stay on the server until read.
    virtual bool fetchedIsNull(int row, int fieldNo) const { return fetchedValue(row, fieldNo).isNull(); }
    virtual void internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues);
    virtual void internalDelete(const QVariantList& values);

    Field* addField(const QString& name, FieldKind kind, int size);
    void clearFields();
    int fieldSlotCount() const { return int(m_fieldsByNo.size()); }
    Field* fieldByNo(int fieldNo) const { return m_fieldsByNo.at(fieldNo); }

    // Storage rows: fetched rows are 0..n-1, rows added here are negative.
    using RowId = qint64;
    // Adds a row before the record at that position (at the end when -1); returns the new row's
    // position, -1 when the filter hides it.
    int addOwnRow(const QVariantList& values, int atPosition = -1);
    virtual void initNewRecord(QVariantList& values) {}
    QVariant storedValue(RowId row, int fieldNo) const;
    QVariantList storedValues(RowId row) const;
    void setStoredValues(RowId row, const QVariantList& values);
    std::vector<RowId>& naturalOrder() { return m_all; }
    void rebuildVisibleOrder();
    void resetRows();
    void notifyLayout();
    RowId currentRow() const;
    void setCurrentPosition(int position);
    int currentPosition() const { return m_position; }
    bool ensureFetched(int position);    // true when that position exists

private:
    void closeNow();
    bool accepts(RowId row);
    bool fetchOne(bool notify);
    void emitOrDefer(const std::function<void()>& signal);
    void fetchAll();
    int fetchWhile(const std::function<bool(int)>& more);
    int visibleCount() const { return int(m_filtered ? m_visible.size() : m_all.size()); }
    RowId visibleRow(int position) const { return m_filtered ? m_visible[size_t(position)] : m_all[size_t(position)]; }
    void setState(DataSetState state);
    void scrolled();

    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;   // display order
    std::vector<Field*> m_fieldsByNo;
    std::vector<RowId> m_all;                        // natural order of every stored row
    std::vector<RowId> m_visible;                    // filtered order, when filtered
    std::vector<QVariantList> m_ownRows;             // rows added or changed here
    std::unordered_map<RowId, qint64> m_changedFetched; // fetched row -> own row index
    RowId m_filterRow = 0;                           // the record a filter is looking at
    bool m_inFilter = false;
    int m_fetched = 0;
    bool m_allFetched = false;
    int m_position = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_filtered = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    QVariantList m_editBuffer;
    QVariantList m_oldValues;
    int m_insertPosition = -1;
    // A position of the list whose values are the stored ones: in range, not the record being edited.
    bool isStoredRow(int position) const;
    // Such a row as it was fetched: not changed since.
    bool isFetchedAsRead(int position) const;
    // displayTextAt() of the cells that are not a fetched row's plain value.
    QString otherDisplayText(int position, int fieldIndex) const;
    // The cell line of each text blob shown so far, by row and field number.
    qint64 memoKey(RowId row, int fieldNo) const { return row * 4096 + fieldNo; }
    mutable std::unordered_map<qint64, QString> m_memoLines;
    friend class Field;
};

} // namespace lp
