/*
 * Works out where a row's values lie and reads them back. describe() computes two sets of offsets
 * from one descriptor: an aligned record for the client library to fill, and a packed one for
 * keeping rows. A row passes through point() before fetching, then compactSize() and compact() if
 * it is kept; decode() and decodeCompact() only locate a value in their own form and share value()
 * for the conversion. All of them rely on the columns of the last describe(), so a record must not
 * outlive a change of columns.
 */
#include "platform/db/FbRecordLayout.h"

#include "platform/CodePage.h"
#include "platform/db/FbBlobs.h"
#include "platform/db/FbSqlda.h"

#include <QDateTime>

namespace lp {

namespace {
// The results must be powers of two, because describe() rounds offsets up with a bit mask. A
// timestamp needs only 4, being two 4-byte halves.
int alignmentOf(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING: case SQL_SHORT: return 2;
    case SQL_TEXT: case SQL_BOOLEAN: return 1;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: return 4;
    default: return 8;
    }
}

// Whole-number types with a scale are decimals: SQL_LONG at scale -2 is a BCD, at scale 0 an
// Integer.
FieldKind kindOf(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING: case SQL_TEXT: return FieldKind::String;
    case SQL_SHORT: return v.sqlscale == 0 ? FieldKind::SmallInt : FieldKind::BCD;
    case SQL_LONG: return v.sqlscale == 0 ? FieldKind::Integer : FieldKind::BCD;
    case SQL_INT64: return v.sqlscale == 0 ? FieldKind::LargeInt : FieldKind::BCD;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return FieldKind::Float;
    case SQL_TYPE_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: return FieldKind::Time;
    case SQL_TIMESTAMP: return FieldKind::DateTime;
    case SQL_BLOB: return v.sqlsubtype == 1 ? FieldKind::Memo : FieldKind::Blob;
    case SQL_BOOLEAN: return FieldKind::Boolean;
    default: return FieldKind::Unknown;
    }
}

QString nameOf(const char* text, short length) { return lp::fromWin1252(text, length); }
} // namespace

void FbRecordLayout::describe(const XSQLDA& out)
{
    m_columns.clear();
    m_recordSize = 0;
    for (int i = 0; i < out.sqld; ++i) {
        const XSQLVAR& v = out.sqlvar[i];
        FbColumn c;
        c.name = nameOf(v.aliasname, v.aliasname_length);
        c.relation = nameOf(v.relname, v.relname_length);
        c.sqlName = nameOf(v.sqlname, v.sqlname_length);
        c.type = short(v.sqltype & ~1);
        c.scale = v.sqlscale;
        c.subType = v.sqlsubtype;
        c.length = v.sqllen;
        c.nullable = v.sqltype & 1;
        c.kind = kindOf(v);
        // For a text the declared length in bytes, for a decimal its digits after the point: scale
        // -2 gives 2.
        c.size = c.kind == FieldKind::String ? v.sqllen : (c.kind == FieldKind::BCD ? -v.sqlscale : 0);
        // Each value at its natural alignment; the null flags together after the values.
        const int align = alignmentOf(v);
        // Rounds up to the next multiple of align: an INTEGER after a SMALLINT starts at (2 + 3) &
        // ~3 = 4.
        m_recordSize = (m_recordSize + align - 1) & ~(align - 1);
        c.offset = m_recordSize;
        m_recordSize += fb::storageSize(v);
        m_columns.push_back(c);
    }
    // The flags are shorts and need an even address, which a CHAR(3) at the end would not leave.
    m_recordSize = (m_recordSize + 1) & ~1;
    for (FbColumn& c : m_columns) {
        c.nullOffset = m_recordSize;
        m_recordSize += 2;
    }
    m_recordSize = (m_recordSize + 7) & ~7;

    // The compact layout: null bits, then each column's slot in order (a VARCHAR's slot is its
    // length), then the VARCHAR texts.
    m_varying.clear();
    m_varyingLengths.clear();
    // One bit per column, rounded up to whole bytes. An INTEGER and a VARCHAR(10) take 1 byte of
    // bits, 4 for the number at offset 1 and 2 for the length at offset 5, so the fixed part is 7
    // bytes.
    m_compactFixed = (int(m_columns.size()) + 7) / 8;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        FbColumn& c = m_columns[i];
        c.compactOffset = m_compactFixed;
        if (c.type == SQL_VARYING) {
            // The index tells varyingCompact() how many earlier texts to step over, and
            // m_varyingLengths where to find their lengths.
            c.varyingIndex = int(m_varying.size());
            m_varying.push_back(int(i));
            m_varyingLengths.push_back(c.compactOffset);
            m_compactFixed += 2;
        } else {
            m_compactFixed += fb::storageSize(out.sqlvar[i]);
        }
    }
}

// The descriptor must have the columns last described, and record at least recordSize() bytes. The
// null flag is pointed at for columns that cannot be NULL too.
void FbRecordLayout::point(XSQLDA& out, char* record) const
{
    for (int i = 0; i < out.sqld; ++i) {
        out.sqlvar[i].sqldata = record + m_columns[i].offset;
        out.sqlvar[i].sqlind = reinterpret_cast<short*>(record + m_columns[i].nullOffset);
    }
}

QVariant FbRecordLayout::decode(const char* record, int column, const FbBlobs& blobs) const
{
    const FbColumn& c = m_columns[size_t(column)];
    if (isNull(record, column))
        return QVariant();
    const char* p = record + c.offset;
    if (c.type == SQL_VARYING) {
        // The buffer holds a two-byte length and then the text; only that many bytes are valid,
        // however long the column is declared.
        short length;
        std::memcpy(&length, p, 2);
        return value(c, p, p + 2, length, blobs);
    }
    return value(c, p, p, c.length, blobs);
}

int FbRecordLayout::compactSize(const char* record) const
{
    // Must agree with what compact() writes, as the caller sizes the buffer by it. With a fixed
    // part of 7 bytes, the text "Anna" makes 11, a NULL text 7.
    int size = m_compactFixed;
    for (int i : m_varying)
        if (!isNull(record, i)) {
            short length;
            std::memcpy(&length, record + m_columns[size_t(i)].offset, 2);
            size += length;
        }
    return size;
}

void FbRecordLayout::compact(const char* record, char* out) const
{
    // Only the null bits need clearing; the slots behind them are all written below.
    std::memset(out, 0, size_t((m_columns.size() + 7) / 8));
    char* text = out + m_compactFixed;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const FbColumn& c = m_columns[i];
        const bool null = isNull(record, int(i));
        // Column 10 is bit 2 of byte 1, the place isNullCompact() looks at.
        if (null)
            out[i >> 3] = char(static_cast<unsigned char>(out[i >> 3]) | (1u << (i & 7)));
        const char* p = record + c.offset;
        if (c.type == SQL_VARYING) {
            // A NULL text is stored with length 0 whatever the record holds, because
            // varyingCompact() adds up the lengths of earlier columns without looking at their
            // null bits.
            short length = 0;
            if (!null)
                std::memcpy(&length, p, 2);
            std::memcpy(out + c.compactOffset, &length, 2);
            std::memcpy(text, p + 2, size_t(length));
            text += length;
        }
    }
    // Fixed slots: each value as fetched, without its padding.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const FbColumn& c = m_columns[i];
        if (c.type == SQL_VARYING)
            continue;
        // The slot ends where the next one begins, or at the end of the fixed part for the last
        // column. This gives back the storageSize() that describe() reserved.
        const int size = (i + 1 < m_columns.size() ? m_columns[i + 1].compactOffset : m_compactFixed) - c.compactOffset;
        char* to = out + c.compactOffset;
        const char* from = record + c.offset;
        switch (size) {   // the usual sizes copied in place
        case 8: std::memcpy(to, from, 8); break;
        case 4: std::memcpy(to, from, 4); break;
        case 2: std::memcpy(to, from, 2); break;
        default: std::memcpy(to, from, size_t(size)); break;
        }
    }
}

QVariant FbRecordLayout::decodeCompact(const char* compact, int column, const FbBlobs& blobs) const
{
    if (isNullCompact(compact, column))
        return QVariant();
    const FbColumn& c = m_columns[size_t(column)];
    const char* p = compact + c.compactOffset;
    if (c.type != SQL_VARYING)
        return value(c, p, p, c.length, blobs);
    const auto [text, length] = varyingCompact(compact, c);
    return value(c, p, text, length, blobs);
}

// p is the value's slot and text the start of its characters, which differ for a VARCHAR. Numbers
// are copied out with memcpy because slots of a compact record are not aligned.
QVariant FbRecordLayout::value(const FbColumn& c, const char* p, const char* text, int textLength, const FbBlobs& blobs) const
{
    auto scaled = [&](qint64 raw) -> QVariant {
        if (c.scale == 0)
            return raw;
        // 1234 at scale -2 gives 12.34, as a double and so not always exact.
        return double(raw) / fb::power10(-c.scale);
    };
    switch (c.type) {
    case SQL_VARYING: case SQL_TEXT: return lp::fromWin1252(text, textLength);
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, 2);
        return c.scale == 0 ? QVariant(int(v)) : scaled(v);
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, 4);
        return c.scale == 0 ? QVariant(int(v)) : scaled(v);
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, p, 8);
        return scaled(v);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, 4);
        return double(v);
    }
    case SQL_DOUBLE: case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, 8);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, p, 4);
        return QDate::fromJulianDay(qint64(v) + fb::kDateOffset);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, p, 4);
        // Tenths of a millisecond are dropped: 15009 becomes 1500 ms.
        return QTime::fromMSecsSinceStartOfDay(int(v / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, p, 8);
        return QDateTime(QDate::fromJulianDay(qint64(v.timestamp_date) + fb::kDateOffset),
                         QTime::fromMSecsSinceStartOfDay(int(v.timestamp_time / 10)));
    }
    case SQL_BOOLEAN: return bool(*p);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // The record holds only the id, so decoding a blob column reads the blob each time.
        const QByteArray bytes = blobs.read(id);
        if (c.subType == 1)
            return lp::fromWin1252(bytes);
        return bytes;
    }
    // Types not handled above, such as arrays, give the same empty value as NULL.
    default: return QVariant();
    }
}

} // namespace lp
