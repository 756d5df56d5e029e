/*
 * Holds the rows of a table packed in memory, one block of bytes each: null bits, then a fixed
 * slot for each column, then the texts one after another. The constructor works out the slots from
 * the columns, and appendStatementRow() builds each record in m_building before storing it.
 * value() and compare() read the records through the same slots, so writing and reading must agree
 * on the layout. Dates and times that do not fit their slot are marked there and kept in m_aside
 * under row and column.
 */
#include "platform/LocalTableRows.h"

#include "platform/LocalTableValues.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <sqlite3.h>

namespace lp {

using localvalues::Storage;

namespace {

// A text's length slot: up to 0x7FFF one-byte characters, or 0x8000 plus up to 0x7FFE two-byte
// characters; longer texts have kLongText in the slot and their length, with 0x80000000 for
// two-byte characters, in the four bytes before the characters.
constexpr std::uint16_t kWideText = 0x8000;
// No ordinary length reaches this value: the highest is 0x8000 + 0x7FFE = 0xFFFE.
constexpr std::uint16_t kLongText = 0xFFFF;
constexpr std::uint32_t kLongWide = 0x80000000u;

// Slots follow each other without padding, so a four-byte number may start at offset 1. Copying
// the bytes is valid at any address, where reading through a cast pointer is not.
template <typename T>
T readAt(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void writeAt(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// True for zero bytes, in which case the pointer is not read.
bool allAscii(const unsigned char* text, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

// Qt's compare functions promise only the sign of their result; this brings it to the -1, 0, 1
// that ordered() gives.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

template <typename T>
int ordered(T a, T b)
{
    // Only "less than" is asked, both ways, so a NaN, which is neither, comes out equal to
    // everything.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The same order QVariant::compare gives; unordered values count as equal.
int orderOfValues(const QVariant& a, const QVariant& b)
{
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

LocalTableRows::LocalTableRows(std::vector<LocalColumn> columns) : m_columns(std::move(columns))
{
    // One null bit a column, rounded up to whole bytes: 8 columns need 1 byte, 9 need 2. For an
    // Int32, a Text and a Bool the slots then start at 1, 5 and 7, and m_fixedSize ends at 8.
    m_fixedSize = int((m_columns.size() + 7) / 8);
    for (const LocalColumn& c : m_columns) {
        Slot s;
        switch (localvalues::storageOf(c.kind)) {
        case Storage::Integer:
            s.form = c.kind == FieldKind::Boolean ? Form::Bool
                     : (c.kind == FieldKind::LargeInt || c.kind == FieldKind::AutoInc) ? Form::Int64
                                                                                        : Form::Int32;
            break;
        case Storage::Real: s.form = Form::Real; break;
        case Storage::Date: s.form = Form::Date; break;
        case Storage::Time: s.form = Form::Time; break;
        case Storage::DateTime: s.form = Form::DateTimeText; break;
        case Storage::Bytes: s.form = Form::Bytes; break;
        case Storage::Text: s.form = Form::Text; break;
        }
        s.offset = m_fixedSize;
        switch (s.form) {
        case Form::Bool: m_fixedSize += 1; break;
        case Form::Int32:
        case Form::Date:
        case Form::Time: m_fixedSize += 4; break;
        case Form::Int64:
        case Form::Real: m_fixedSize += 8; break;
        case Form::Text:
        case Form::Bytes:
        case Form::DateTimeText:
            // textIndex is the column's place among the variable-length ones, and m_textSlots
            // lists where their lengths lie. textAt() needs both to skip the entries before its
            // own.
            s.textIndex = int(m_textSlots.size());
            m_textSlots.push_back(s.offset);
            m_fixedSize += 2;
            break;
        }
        m_slots.push_back(s);
    }
}

// --- reading -----------------------------------------------------------------------------------

bool LocalTableRows::isNull(int row, int column) const
{
    // A place outside the table counts as null. value() relies on this as its only range check.
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(m_columns.size()))
        return true;
    // Column 10 has its bit in byte 10 >> 3 = 1, at position 10 & 7 = 2.
    const unsigned char bits = static_cast<unsigned char>(m_rows.record(row)[column >> 3]);
    return (bits >> (column & 7)) & 1;
}

int LocalTableRows::entryBytes(std::uint16_t length, const char* entry)
{
    // Must be tested before kWideText, since 0xFFFF is above that limit too. A slot of 5 means 5
    // bytes, 0x8003 means 3 two-byte characters in 6 bytes, and a long one-byte text of 40000
    // characters takes 40004 with its header.
    if (length == kLongText) {
        const std::uint32_t header = readAt<std::uint32_t>(entry);
        const qsizetype units = qsizetype(header & ~kLongWide);
        return int(4 + units * ((header & kLongWide) ? 2 : 1));
    }
    if (length >= kWideText)
        return 2 * (length - kWideText);
    return length;
}

LocalTableRows::TextEntry LocalTableRows::textAt(const char* record, const Slot& slot) const
{
    // The texts follow the fixed slots in column order, each at its length.
    const char* entry = record + m_fixedSize;
    // Reaching a text means stepping over those before it, so later text columns cost more to
    // read. After texts of 2 one-byte and 3 two-byte characters, the third starts 8 bytes past the
    // fixed part. A null has a zero slot and takes no room.
    for (int j = 0; j < slot.textIndex; ++j)
        entry += entryBytes(readAt<std::uint16_t>(record + m_textSlots[size_t(j)]), entry);
    const std::uint16_t length = readAt<std::uint16_t>(record + slot.offset);
    if (length == kLongText) {
        const std::uint32_t header = readAt<std::uint32_t>(entry);
        return {entry + 4, qsizetype(header & ~kLongWide), (header & kLongWide) != 0};
    }
    if (length >= kWideText)
        return {entry, qsizetype(length - kWideText), true};
    return {entry, qsizetype(length), false};
}

namespace {
// One-byte characters are Latin-1, whose codes equal the first 256 of Unicode. Two-byte ones are
// copied as bytes, because they may start at an odd address.
QString stringOf(const char* data, qsizetype units, bool wide)
{
    if (!wide)
        return QString::fromLatin1(data, units);
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(units) * 2);
    return text;
}
} // namespace

QVariant LocalTableRows::value(int row, int column) const
{
    if (isNull(row, column))
        return QVariant();
    const char* record = m_rows.record(row);
    const Slot& s = m_slots[size_t(column)];
    const LocalColumn& c = m_columns[size_t(column)];
    const char* p = record + s.offset;
    switch (s.form) {
    case Form::Int32: return localvalues::integerValue(c, readAt<std::int32_t>(p));
    case Form::Int64: return localvalues::integerValue(c, readAt<std::int64_t>(p));
    case Form::Bool: return localvalues::integerValue(c, readAt<std::uint8_t>(p));
    case Form::Real: return readAt<double>(p);
    case Form::Date: {
        const std::int32_t day = readAt<std::int32_t>(p);
        // The marker says that the date did not fit the slot, so the value comes from m_aside; the
        // same goes for times below.
        return day == kDateAside ? asideValue(row, column) : QVariant(QDate::fromJulianDay(day));
    }
    case Form::Time: {
        const std::int32_t ms = readAt<std::int32_t>(p);
        return ms == kTimeAside ? asideValue(row, column) : QVariant(QTime::fromMSecsSinceStartOfDay(ms));
    }
    case Form::Text: {
        const TextEntry t = textAt(record, s);
        return stringOf(t.data, t.units, t.wide);
    }
    case Form::DateTimeText: {
        const TextEntry t = textAt(record, s);
        return localvalues::storedDateTime(stringOf(t.data, t.units, t.wide));
    }
    case Form::Bytes: {
        // The store gives no bytes at all for an empty value of bytes.
        const TextEntry t = textAt(record, s);
        return t.units == 0 ? QByteArray() : QByteArray(t.data, t.units);
    }
    }
    return QVariant();
}

QVariant LocalTableRows::asideValue(int row, int column) const
{
    // The key must be built as in keepAside(). A place with nothing kept gives a null QVariant.
    const auto it = m_aside.find(asideKey(row, column));
    return it == m_aside.end() ? QVariant() : it->second;
}

int LocalTableRows::compare(int rowA, int rowB, int column) const
{
    if (column < 0 || column >= int(m_columns.size()) || rowA < 0 || rowB < 0 || rowA >= rowCount()
        || rowB >= rowCount())
        return 0;
    // Null bits are not looked at here: a null number compares as its zeroed slot and a null text
    // as an empty one. A caller that wants nulls placed apart has to ask isNull() first.
    const Slot& s = m_slots[size_t(column)];
    const char* a = m_rows.record(rowA);
    const char* b = m_rows.record(rowB);
    switch (s.form) {
    case Form::Int32: return ordered(readAt<std::int32_t>(a + s.offset), readAt<std::int32_t>(b + s.offset));
    case Form::Int64: return ordered(readAt<std::int64_t>(a + s.offset), readAt<std::int64_t>(b + s.offset));
    case Form::Bool: return ordered(readAt<std::uint8_t>(a + s.offset), readAt<std::uint8_t>(b + s.offset));
    case Form::Real: return ordered(readAt<double>(a + s.offset), readAt<double>(b + s.offset));
    case Form::Date:
    case Form::Time: {
        const std::int32_t x = readAt<std::int32_t>(a + s.offset), y = readAt<std::int32_t>(b + s.offset);
        const std::int32_t aside = s.form == Form::Date ? kDateAside : kTimeAside;
        // A marker is not a day or a time and must not be ordered as a number. Both values are
        // then rebuilt and compared as variants; otherwise the numbers in the slots already run in
        // order of time.
        if (x == aside || y == aside)
            return orderOfValues(value(rowA, column), value(rowB, column));
        return ordered(x, y);
    }
    case Form::Text: {
        const TextEntry x = textAt(a, s), y = textAt(b, s);
        // Two one-byte texts are compared where they lie, without building strings.
        if (!x.wide && !y.wide)
            return sign(QLatin1StringView(x.data, x.units).compare(QLatin1StringView(y.data, y.units)));
        // Texts with characters past one byte are rare: compared as the strings they are.
        return sign(stringOf(x.data, x.units, x.wide).compare(stringOf(y.data, y.units, y.wide)));
    }
    case Form::Bytes: {
        const TextEntry x = textAt(a, s), y = textAt(b, s);
        return sign(QByteArrayView(x.data, x.units).compare(QByteArrayView(y.data, y.units)));
    }
    // Kept as text but ordered as the date-times the text stands for, so both are converted at
    // each comparison.
    case Form::DateTimeText: return orderOfValues(value(rowA, column), value(rowB, column));
    }
    return 0;
}

// --- filling -----------------------------------------------------------------------------------

void LocalTableRows::writeText(int column, const void* data, qsizetype units, bool wide)
{
    // Must be called in column order, because entries are appended to the end and textAt() finds
    // them by counting through the slots.
    const Slot& s = m_slots[size_t(column)];
    const size_t bytes = size_t(units) * (wide ? 2 : 1);
    // One-byte texts stay short up to 32767 characters. Two-byte ones stop at 0xFFFF - 1 - 0x8000
    // = 32766, since one more would give the value of kLongText.
    const bool longText = wide ? units > kLongText - 1 - kWideText : units >= kWideText;
    const size_t at = m_building.size();
    m_building.resize(at + (longText ? 4 : 0) + bytes);
    // Taken after the resize, which may move the buffer and invalidate earlier pointers into it.
    char* entry = m_building.data() + at;
    if (longText) {
        writeAt<std::uint16_t>(m_building.data() + s.offset, kLongText);
        writeAt<std::uint32_t>(entry, std::uint32_t(units) | (wide ? kLongWide : 0u));
        entry += 4;
    } else {
        // A two-byte text of 3 characters stores 0x8003, a one-byte text of 5 stores 5.
        writeAt<std::uint16_t>(m_building.data() + s.offset, std::uint16_t(wide ? kWideText + units : units));
    }
    // An empty value may come with a null pointer, which memcpy must not be given even for no
    // bytes.
    if (bytes > 0)
        std::memcpy(entry, data, bytes);
}

// The column's text as LocalTable reads it (the store's UTF-16 form), kept one byte a character
// when every character fits.
void LocalTableRows::writeStatementText(sqlite3_stmt* statement, int column)
{
    const auto* utf8 = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    // ASCII is the same in UTF-8 and Latin-1, so the store's bytes are kept as they are and the
    // conversion to UTF-16 is skipped.
    if (allAscii(utf8, bytes)) {
        writeText(column, utf8, bytes, false);
        return;
    }
    // This conversion may invalidate the utf8 pointer, which is not used again. The length is
    // asked afterwards, so that it counts the converted form.
    const auto* utf16 = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    const qsizetype units = sqlite3_column_bytes16(statement, column) / 2;
    // "Città" is not ASCII, but its à is 0xE0 and the text fits in 5 bytes. A single euro sign,
    // 0x20AC, makes the whole text two bytes a character.
    if (std::all_of(utf16, utf16 + units, [](char16_t u) { return u < 0x100; })) {
        QByteArray narrow(units, Qt::Uninitialized);
        std::transform(utf16, utf16 + units, narrow.data(), [](char16_t u) { return char(u); });
        writeText(column, narrow.constData(), units, false);
        return;
    }
    writeText(column, utf16, units, true);
}

void LocalTableRows::keepAside(int column, QVariant value)
{
    // The row being built is not committed yet, so rowCount() is the index it will get. Assigning
    // over an existing entry keeps one value for each place.
    m_aside.insert_or_assign(asideKey(rowCount(), column), std::move(value));
}

void LocalTableRows::appendStatementRow(sqlite3_stmt* statement)
{
    // The statement must stand on a row, with its columns in the order of m_columns. Zeroing the
    // fixed part clears the null bits and leaves nulls with a zero slot, which textAt() depends
    // on.
    m_building.assign(size_t(m_fixedSize), '\0');
    for (int i = 0; i < int(m_columns.size()); ++i) {
        // Asked before any value is fetched, as SQLite leaves the type undefined once a conversion
        // has taken place.
        if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
            m_building[size_t(i >> 3)] = char(static_cast<unsigned char>(m_building[size_t(i >> 3)]) | (1u << (i & 7)));
            continue;
        }
        const Slot& s = m_slots[size_t(i)];
        // Found again for each column, because writeText() grows m_building and may move it.
        char* p = m_building.data() + s.offset;
        switch (s.form) {
        case Form::Int32: writeAt(p, std::int32_t(sqlite3_column_int64(statement, i))); break;
        case Form::Int64: writeAt(p, std::int64_t(sqlite3_column_int64(statement, i))); break;
        case Form::Bool: writeAt(p, std::uint8_t(sqlite3_column_int64(statement, i) != 0)); break;
        case Form::Real: writeAt(p, sqlite3_column_double(statement, i)); break;
        case Form::Date:
        case Form::Time: {
            // The stored text of a date or a time is short and plain: read without a string.
            char16_t wide[32];
            QStringView text;
            const auto* utf8 = sqlite3_column_text(statement, i);
            const int bytes = sqlite3_column_bytes(statement, i);
            // Text that is too long for the buffer or not plain ASCII is read in SQLite's UTF-16
            // form instead. Either way the view is used before the statement moves on.
            if (bytes <= int(std::size(wide)) && allAscii(utf8, bytes)) {
                std::copy(utf8, utf8 + bytes, wide);
                text = QStringView(wide, bytes);
            } else {
                const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(statement, i));
                text = QStringView(data, sqlite3_column_bytes16(statement, i) / 2);
            }
            if (s.form == Form::Date) {
                const QDate date = localvalues::storedDate(text);
                // An invalid date takes the marker itself and so fails the test below, together
                // with days outside the slot's 32 bits. The test is made on 64 bits, before
                // anything is cut.
                const qint64 day = date.isValid() ? date.toJulianDay() : qint64(kDateAside);
                if (day > kDateAside && day <= INT32_MAX) {
                    writeAt(p, std::int32_t(day));
                } else {
                    writeAt(p, kDateAside);
                    keepAside(i, date);
                }
            } else {
                const QTime time = localvalues::storedTime(text);
                // A valid time is at most 86399999 milliseconds into the day, which fits in 32
                // bits, so only invalid times are kept aside.
                writeAt(p, time.isValid() ? std::int32_t(time.msecsSinceStartOfDay()) : kTimeAside);
                if (!time.isValid())
                    keepAside(i, time);
            }
            break;
        }
        case Form::Text:
        case Form::DateTimeText: writeStatementText(statement, i); break;
        case Form::Bytes:
            // Bytes are stored as one-byte units whatever they contain, so the length read back is
            // their number.
            writeText(i, sqlite3_column_blob(statement, i), sqlite3_column_bytes(statement, i), false);
            break;
        }
    }
    // The record's length is known only now that the texts are in, so its place is requested at
    // full size. The row is committed after the copy, and a failure on the way leaves the earlier
    // rows as they were.
    char* record = m_rows.next(int(m_building.size()));
    std::memcpy(record, m_building.data(), m_building.size());
    m_rows.commit();
}

} // namespace lp
