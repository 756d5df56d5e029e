/*
 * Converts column values between QVariant and the form SQLite keeps. storageOf reduces a column's
 * kind to a storage class, and declaredType, bindValue and columnValue all branch on that class,
 * so a column is declared, written and read in one agreed form. On the way in, bindValue
 * normalises the value or throws LocalTableError; on the way out, columnValue passes integers to
 * integerValue and ISO texts to the stored... readers.
 */
#include "platform/LocalTableValues.h"

#include "platform/Conversions.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <QDateTime>
#include <QTime>
#include <sqlite3.h>

namespace lp::localvalues {

namespace {

// Writing and reading share these formats, so changing one makes texts already in a file come back
// as invalid dates or times. With the year first and fixed widths, comparing the texts also orders
// them by time.
const QString IsoDate = QStringLiteral("yyyy-MM-dd");
const QString IsoTime = QStringLiteral("HH:mm:ss.zzz");
const QString IsoDateTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

} // namespace

// A kind without a case here is kept as text, and that choice reaches the declared type, binding
// and reading together.
Storage storageOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Boolean:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
        return Storage::Integer;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return Storage::Real;
    case FieldKind::Date: return Storage::Date;
    case FieldKind::Time: return Storage::Time;
    case FieldKind::DateTime: return Storage::DateTime;
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return Storage::Bytes;
    default:
        return Storage::Text;
    }
}

namespace {

// The text of a value in the library's conventions.
QString textOf(const QVariant& value)
{
    // Numbers with fractions, dates and times take the library's conversions instead of QVariant's
    // own. The result serves both as the stored text of text columns and as the value quoted by
    // badValue.
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(value.toDouble());
    case QMetaType::QDate:
        return dateToStr(value.toDate());
    case QMetaType::QTime:
        return timeToStr(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeToStr(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// A date of the years 1 to 9999 as its stored text, yyyy-MM-dd, digit by digit (a work table
// holds a date in every row); nullopt for any other date.
std::optional<std::array<char, 10>> isoDateText(const QDate& date)
{
    int y, m, d;
    date.getDate(&y, &m, &d);
    // The year must fit four digits for the fixed ten characters. For 2024 the divisions give 2,
    // 20 % 10 = 0, 202 % 10 = 2 and 4.
    if (!date.isValid() || y < 1 || y > 9999)
        return std::nullopt;
    std::array<char, 10> t{};
    t[0] = char('0' + y / 1000);
    t[1] = char('0' + y / 100 % 10);
    t[2] = char('0' + y / 10 % 10);
    t[3] = char('0' + y % 10);
    t[4] = '-';
    t[5] = char('0' + m / 10);
    t[6] = char('0' + m % 10);
    t[7] = '-';
    t[8] = char('0' + d / 10);
    t[9] = char('0' + d % 10);
    return t;
}

bool isText(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

// Being noreturn, it lets callers use a parsed result straight after the failed case.
[[noreturn]] void badValue(const LocalColumn& column, const QVariant& value)
{
    throw LocalTableError(QStringLiteral("'%1' non è un valore valido per il campo %2")
                              .arg(textOf(value), column.name));
}

} // namespace

// The stored text yyyy-MM-dd read back; any other text goes through the general reading.
QDate storedDate(QStringView text)
{
    // Gives -1 for anything but 0 to 9, so a single sign test over the array rejects a malformed
    // text.
    const auto digit = [&](int i) { return text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1; };
    // The length is tested first because the indexing that follows needs ten characters. Digits
    // that form no real day, as in 2023-02-30, give an invalid QDate.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        const int cifre[] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)};
        if (std::all_of(std::begin(cifre), std::end(cifre), [](int c) { return c >= 0; }))
            return QDate(cifre[0] * 1000 + cifre[1] * 100 + cifre[2] * 10 + cifre[3], cifre[4] * 10 + cifre[5],
                         cifre[6] * 10 + cifre[7]);
    }
    return QDate::fromString(text.toString(), IsoDate);
}

QTime storedTime(QStringView text) { return QTime::fromString(text.toString(), IsoTime); }

QDateTime storedDateTime(QStringView text) { return QDateTime::fromString(text.toString(), IsoDateTime); }

// The kind fixes the type of the QVariant, not just its number: bool, a 64-bit integer, or int for
// the remaining kinds.
QVariant integerValue(const LocalColumn& column, qint64 stored)
{
    if (column.kind == FieldKind::Boolean)
        return stored != 0;
    if (column.kind == FieldKind::LargeInt || column.kind == FieldKind::AutoInc)
        return qlonglong(stored);
    return int(stored);
}

const char* declaredType(FieldKind kind)
{
    switch (storageOf(kind)) {
    case Storage::Integer: return "INTEGER";
    case Storage::Real: return "REAL";
    case Storage::Bytes: return "BLOB";
    default: return "TEXT";   // texts, and dates and times as ISO texts
    }
}

void bindValue(sqlite3_stmt* statement, int slot, const LocalColumn& column, const QVariant& value)
{
    // An empty text means "no value" for a number, date or blob column and becomes NULL, while a
    // text column keeps it as an empty text distinct from NULL.
    const bool empty = value.isNull() || (isText(value) && value.toString().isEmpty()
                                          && storageOf(column.kind) != Storage::Text);
    if (empty) {
        if (column.required)
            throw LocalTableError(QStringLiteral("Il campo %1 deve avere un valore").arg(column.name));
        sqlite3_bind_null(statement, slot);
        return;
    }
    switch (storageOf(column.kind)) {
    case Storage::Text: {
        QString text = textOf(value);
        // A size of 0 sets no limit. The size counts UTF-16 units, the same measure QString::size
        // uses.
        if (column.size > 0 && text.size() > column.size)
            text.truncate(column.size);
        // An empty text in a text column passed the earlier test as a value, so a required column
        // has to refuse it here.
        if (column.required && text.isEmpty())
            throw LocalTableError(QStringLiteral("Il campo %1 deve avere un valore").arg(column.name));
        // The length is in bytes: "abc" gives 6. SQLITE_TRANSIENT makes SQLite copy the text,
        // which is needed because the local string is gone before the statement runs.
        sqlite3_bind_text16(statement, slot, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        return;
    }
    case Storage::Integer: {
        qint64 number;
        if (isText(value)) {
            const auto parsed = strToInt64(value.toString());
            if (!parsed)
                badValue(column, value);
            number = *parsed;
        } else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
            // The cast drops the fraction, so 2.9 is stored as 2 and -2.9 as -2;
            // QVariant::toLongLong would round 2.9 to 3.
            number = qint64(value.toDouble());
        } else {
            bool ok = false;
            number = value.toLongLong(&ok);
            if (!ok)
                badValue(column, value);
        }
        sqlite3_bind_int64(statement, slot, number);
        return;
    }
    case Storage::Real: {
        double number;
        if (isText(value)) {
            const auto parsed = strToFloat(value.toString());
            if (!parsed)
                badValue(column, value);
            number = *parsed;
        } else {
            bool ok = false;
            number = value.toDouble(&ok);
            if (!ok)
                badValue(column, value);
        }
        sqlite3_bind_double(statement, slot, number);
        return;
    }
    case Storage::Date:
    case Storage::Time:
    case Storage::DateTime: {
        const Storage storage = storageOf(column.kind);
        // The common case skips the QDateTime and the format strings. A QDate outside the range of
        // isoDateText falls through to the general path.
        if (storage == Storage::Date && value.metaType().id() == QMetaType::QDate)
            if (const auto testo = isoDateText(value.toDate())) {
                sqlite3_bind_text(statement, slot, testo->data(), int(testo->size()), SQLITE_TRANSIENT);
                return;
            }
        QDateTime moment;
        QTime time;
        // Tells which of the two variables holds the result: time when true, moment otherwise.
        bool timeOnly = false;
        switch (value.metaType().id()) {
        // A bare date stands for its midnight, so it gives 00:00:00.000 in a time column.
        case QMetaType::QDate: moment = QDateTime(value.toDate(), QTime(0, 0)); break;
        case QMetaType::QDateTime: moment = value.toDateTime(); break;
        case QMetaType::QTime: time = value.toTime(); timeOnly = true; break;
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            if (storage == Storage::Time) {
                if (auto t = strToTime(text)) {
                    time = *t;
                    timeOnly = true;
                }
            } else if (auto d = strToDate(text.section(u' ', 0, 0))) {
                QTime at(0, 0);
                // Everything after the first space is the time; without it the moment stays at
                // midnight.
                const QString rest = text.section(u' ', 1).trimmed();
                if (!rest.isEmpty()) {
                    auto t = strToTime(rest);
                    // A readable date with an unreadable time refuses the whole value, even for a
                    // date column, which would drop the time anyway.
                    if (!t)
                        badValue(column, value);
                    at = *t;
                }
                moment = QDateTime(*d, at);
            }
            break;
        }
        default: break;
        }
        // Staying empty is the sign of failure: an unreadable text, a QTime given to a date
        // column, or a type with no case above all end in badValue.
        QString stored;
        if (storage == Storage::Time)
            stored = timeOnly ? time.toString(IsoTime) : moment.time().toString(IsoTime);
        else if (!timeOnly && moment.isValid())
            stored = storage == Storage::Date ? moment.date().toString(IsoDate) : moment.toString(IsoDateTime);
        if (stored.isEmpty())
            badValue(column, value);
        const QByteArray utf8 = stored.toUtf8();
        sqlite3_bind_text(statement, slot, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case Storage::Bytes: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, slot, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int slot, const LocalColumn& column)
{
    // The type is asked before any read, since reading may convert the value in place and a NULL
    // would otherwise read as 0 or an empty text.
    if (sqlite3_column_type(statement, slot) == SQLITE_NULL)
        return {};
    auto text = [&] {
        // The text is fetched before its byte count, so the count belongs to the UTF-16 form: a
        // stored date gives 20 bytes, hence 10 characters. QString copies them, as SQLite's buffer
        // does not outlive the next step.
        const void* data = sqlite3_column_text16(statement, slot);
        const int bytes = sqlite3_column_bytes16(statement, slot);
        return QString(reinterpret_cast<const QChar*>(data), bytes / int(sizeof(QChar)));
    };
    switch (storageOf(column.kind)) {
    case Storage::Text: return text();
    case Storage::Integer: return integerValue(column, sqlite3_column_int64(statement, slot));
    case Storage::Real: return sqlite3_column_double(statement, slot);
    case Storage::Date: return storedDate(text());
    case Storage::Time: return storedTime(text());
    case Storage::DateTime: return storedDateTime(text());
    case Storage::Bytes: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(statement, slot));
        return QByteArray(data, sqlite3_column_bytes(statement, slot));
    }
    }
    return {};
}

} // namespace lp::localvalues
