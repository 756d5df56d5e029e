#pragma once
// The rows of a local work table held in memory, read from the table's file at once: each value
// given back exactly as LocalTable gives it back, as compactly as the values allow, for a list
// that shows a work table's rows once the table is let go.
//
// A row is one record in blocks: its null bits, a fixed slot for each number, date and time, a
// length for each text, then the texts, one byte a character when every character fits in one
// and two otherwise. A date or a time that no slot can hold is kept aside as its value.

#include "platform/LocalTable.h"
#include "platform/db/RowArena.h"

#include <QVariant>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace lp {

class LocalTableRows {
public:
    LocalTableRows() = default;
    explicit LocalTableRows(std::vector<LocalColumn> columns);

    const std::vector<LocalColumn>& columns() const { return m_columns; }
    int rowCount() const { return m_rows.count(); }

    // Out of range: an empty value.
    bool isNull(int row, int column) const;
    // The value as LocalTable::forEachRow gives it.
    QVariant value(int row, int column) const;
    // The order of two rows' values of a column, neither of them empty, as QVariant::compare
    // orders the values themselves: -1, 0 or 1 (0 also for values without an order).
    int compare(int rowA, int rowB, int column) const;

    // Appends the statement's current row: one result column for each of the table's columns,
    // in their order, read as LocalTable reads them.
    void appendStatementRow(sqlite3_stmt* statement);

private:
    // How a column's values lie in a record.
    enum class Form : std::uint8_t { Int32, Int64, Bool, Real, Date, Time, Text, Bytes, DateTimeText };
    struct Slot {
        Form form = Form::Text;
        int offset = 0;       // of the value, or of a text's length
        int textIndex = -1;   // a text's place among the row's texts
    };
    // A text of a record: its bytes, and whether they are two a character.
    struct TextEntry {
        const char* data = nullptr;
        qsizetype units = 0;
        bool wide = false;
    };
    static constexpr std::int32_t kDateAside = INT32_MIN;
    static constexpr std::int32_t kTimeAside = -1;

    TextEntry textAt(const char* record, const Slot& slot) const;
    static int entryBytes(std::uint16_t length, const char* entry);
    void writeText(int column, const void* data, qsizetype units, bool wide);
    void writeStatementText(sqlite3_stmt* statement, int column);
    void keepAside(int column, QVariant value);
    QVariant asideValue(int row, int column) const;
    qint64 asideKey(qint64 row, int column) const { return row * qint64(m_columns.size()) + column; }

    std::vector<LocalColumn> m_columns;
    std::vector<Slot> m_slots;
    std::vector<int> m_textSlots;       // where each text's length lies, in the row's text order
    int m_fixedSize = 0;                // null bits and the fixed slots
    RowArena m_rows;
    std::unordered_map<qint64, QVariant> m_aside;
    std::vector<char> m_building;       // the record being appended
};

} // namespace lp
