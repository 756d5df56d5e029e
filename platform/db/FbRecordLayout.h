#pragma once
// The columns of a prepared statement and where their values lie: in a fetched record, the
// buffer the client library writes a row into (each value at its natural alignment, the null
// flags after the values), and in a compact record, what a buffered row keeps of it (null flags
// as bits, each value at its binary size without padding, a VARCHAR at its actual length).

#include "platform/db/Field.h"

#include <ibase.h>

#include <QString>
#include <QVariant>
#include <cstring>
#include <utility>
#include <vector>

namespace lp {

class FbBlobs;

struct FbColumn {
    QString name;       // alias
    QString relation;
    QString sqlName;
    short type = 0;     // SQL_* without the null bit
    short scale = 0;
    short subType = 0;
    short length = 0;
    bool nullable = false;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
    int offset = 0;
    int nullOffset = 0;
    int compactOffset = 0;   // in a compact record: the value, or the length of a VARCHAR
    int varyingIndex = -1;   // a VARCHAR's place among the VARCHAR columns
};

class FbRecordLayout {
public:
    // Lays out the columns the descriptor describes.
    void describe(const XSQLDA& out);
    const std::vector<FbColumn>& columns() const { return m_columns; }
    int recordSize() const { return m_recordSize; }
    // Points the descriptor's variables into record, for the client library to fill.
    void point(XSQLDA& out, char* record) const;

    bool isNull(const char* record, int column) const
    {
        const FbColumn& c = m_columns[size_t(column)];
        if (!c.nullable)
            return false;
        short indicator;
        std::memcpy(&indicator, record + c.nullOffset, 2);
        return indicator == -1;
    }
    // A value of a fetched record; a blob is read through blobs.
    QVariant decode(const char* record, int column, const FbBlobs& blobs) const;

    int compactSize(const char* record) const;
    void compact(const char* record, char* out) const;
    bool isNullCompact(const char* compact, int column) const
    {
        return (static_cast<unsigned char>(compact[column >> 3]) >> (column & 7)) & 1;
    }
    QVariant decodeCompact(const char* compact, int column, const FbBlobs& blobs) const;
    // Where a VARCHAR column's text starts in a compact record, and its length.
    std::pair<const char*, int> varyingCompact(const char* compact, const FbColumn& c) const
    {
        // The texts follow the fixed slots in column order, each at its length.
        const char* text = compact + m_compactFixed;
        for (int j = 0; j < c.varyingIndex; ++j) {
            short before;
            std::memcpy(&before, compact + m_varyingLengths[size_t(j)], 2);
            text += before;
        }
        short length;
        std::memcpy(&length, compact + c.compactOffset, 2);
        return {text, length};
    }

private:
    QVariant value(const FbColumn& c, const char* p, const char* text, int textLength, const FbBlobs& blobs) const;

    std::vector<FbColumn> m_columns;
    int m_recordSize = 0;
    int m_compactFixed = 0;             // null bits and the fixed slots
    std::vector<int> m_varying;         // the VARCHAR columns, in order
    std::vector<int> m_varyingLengths;  // where their lengths are in a compact record
};

} // namespace lp
