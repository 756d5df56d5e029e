/*
 * Converts one column's values between stored variants, typed results and text. Reads ask the
 * owning dataset for the current record's value by column number, and the typed getters then
 * coerce whatever the variant holds. Writes run the other way: setAsString() calls setValue(),
 * which passes the value through convert() before handing it to the dataset. textOf() gives the
 * plain text of a value, and displayTextOf() puts display formats and blob placeholders on top of
 * it.
 */
#include "platform/db/Field.h"

#include "platform/Conversions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

#include <cmath>

namespace lp {

// Decides where a value is handled as a double: for number pictures in displayTextOf() and for
// comparison in LocateKey. A kind left out here ignores its picture there and is compared as a
// plain variant.
bool isNumericKind(FieldKind k)
{
    switch (k) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::Word: case FieldKind::Float:
    case FieldKind::Currency: case FieldKind::BCD: case FieldKind::AutoInc: case FieldKind::LargeInt:
        return true;
    default: return false;
    }
}

bool isTextKind(FieldKind k) { return k == FieldKind::String || k == FieldKind::Memo; }
bool isDateKind(FieldKind k) { return k == FieldKind::Date || k == FieldKind::Time || k == FieldKind::DateTime; }

Field::Field(DataSet* dataSet, int fieldNo, QString name, FieldKind kind, int size)
    : m_dataSet(dataSet), m_fieldNo(fieldNo), m_name(std::move(name)), m_kind(kind), m_size(size)
{
}

// The position is looked up in the dataset on each call and changes when columns are moved. Values
// are read by m_fieldNo instead, so reordering columns never changes which value a field shows.
int Field::index() const { return m_dataSet->indexOf(this); }
void Field::setIndex(int position) { m_dataSet->moveField(this, position); }

void Field::setVisible(bool visible)
{
    // Setting the same state again returns early, so the dataset is notified only of real changes.
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_dataSet->notifyLayout();   // held back, like every other change, while display updates are off
}

int Field::displayWidth() const
{
    // Zero or less means that no width was set, so setDisplayWidth(0) brings back the default for
    // the kind.
    if (m_displayWidth > 0)
        return m_displayWidth;
    // The longest text of a value of the kind: a column this wide shows, exports and lists every
    // value whole.
    switch (m_kind) {
    case FieldKind::String: return m_size > 0 ? m_size : 20;
    case FieldKind::SmallInt: return 6;                                // -32768
    case FieldKind::Integer: case FieldKind::AutoInc: return 11;      // -2147483648
    case FieldKind::LargeInt: return 20;                               // -9223372036854775808
    case FieldKind::Float: case FieldKind::Currency: return 22;       // -1,23456789012346E-308
    case FieldKind::BCD: return 21;   // the 19 digits of a 64-bit decimal, its sign and separator
    case FieldKind::DateTime: return 19;                               // 31/12/9999 23:59:59
    default: return 10;                                                // dates, times, booleans
    }
}

QVariant Field::value() const { return m_dataSet->currentValue(m_fieldNo); }

QString Field::textOf(const QVariant& v) const
{
    // Null gives the same empty text as an empty string; callers that must tell them apart need
    // isNull().
    if (v.isNull() || !v.isValid())
        return QString();
    switch (m_kind) {
    case FieldKind::Float: case FieldKind::Currency: case FieldKind::BCD:
        return lp::floatToStr(v.toDouble());
    case FieldKind::Date: return lp::dateToStr(v.toDate());
    case FieldKind::Time: return lp::timeToStr(v.toTime());
    case FieldKind::DateTime: return lp::dateTimeToStr(v.toDateTime());
    case FieldKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Blob: case FieldKind::Graphic:
        // Latin-1 maps each byte to one character, so convert() can turn the text back into the
        // same bytes.
        return QString::fromLatin1(v.toByteArray());
    default:
        // The remaining kinds go by the type the variant really holds, not by the field's kind, so
        // a 64-bit value keeps its full range.
        switch (v.typeId()) {
        case QMetaType::Int: return lp::intToStr(v.toInt());
        case QMetaType::LongLong: return lp::intToStr(v.toLongLong());
        default: return v.toString();
        }
    }
}

// Asks the dataset rather than calling textOf(value()): textOf() takes decimals through a double,
// which holds about 15 to 17 significant digits, fewer than a 19-digit decimal may need.
QString Field::asString() const { return m_dataSet->currentText(*this); }

QString Field::displayTextOf(const QVariant& v) const
{
    switch (m_kind) {
    case FieldKind::Memo: {
        // A text blob shows its first line; the cell cuts it to the column.
        const QString text = v.toString();
        // Either character ends the line, so "one\r\ntwo" shows "one", and a text that begins with
        // a line break shows nothing.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\r' || text[i] == u'\n')
                return text.left(i);
        return text;
    }
    // The letter case tells the user whether there is content: lower case for null, upper case for
    // a stored value. The bytes themselves are not shown.
    case FieldKind::Blob: return v.isNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    case FieldKind::Graphic: return v.isNull() ? QStringLiteral("(graphic)") : QStringLiteral("(GRAPHIC)");
    default: break;
    }
    // Null skips the format, so an empty number shows a blank cell and not a formatted zero. A
    // format set on a kind that is neither numeric nor a date has no effect and falls through to
    // textOf().
    if (!displayFormat.isEmpty() && !v.isNull()) {
        if (isNumericKind(m_kind))
            return lp::formatFloat(displayFormat, v.toDouble());
        if (isDateKind(m_kind))
            return lp::formatDateTime(displayFormat, v.toDateTime().isValid() ? v.toDateTime()
                                                                             : QDateTime(v.toDate(), QTime(0, 0)));
    }
    return textOf(v);
}

qint32 Field::asInteger() const
{
    const QVariant v = value();
    // Null reads as 0, so the result alone cannot tell a missing value from a stored zero.
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        auto n = lp::strToInt(v.toString());
        if (!n)
            throw DatabaseError(QStringLiteral("'%1' non è un valore intero valido").arg(v.toString()));
        return *n;
    }
    // Halves round away from zero: 2.5 reads as 3 and -2.5 as -3.
    if (v.typeId() == QMetaType::Double)
        return qint32(std::llround(v.toDouble()));
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        auto d = lp::strToFloat(v.toString());
        if (!d)
            throw DatabaseError(QStringLiteral("'%1' non è un numero valido").arg(v.toString()));
        return *d;
    }
    // Dates read as serial numbers, which lets numeric code work on date columns. The test is on
    // the variant's type, so it does not depend on the field's kind.
    if (v.typeId() == QMetaType::QDate)
        return lp::dateToSerial(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return lp::dateTimeToSerial(v.toDateTime());
    return v.toDouble();
}

bool Field::asBoolean() const { return value().toBool(); }

QDate Field::asDate() const
{
    const QVariant v = value();
    // The time of day is dropped here; asDateTime() does the reverse and gives a bare date
    // midnight as its time.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// Shared by setValue() and LocateKey, so stored values and search values follow the same rules.
// The outcome is a value fitted to the kind, a null variant, or a DatabaseError; an unknown kind
// returns the value unchanged.
QVariant Field::convert(const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    // Never returns, but is declared to give a QVariant so that it can stand as one arm of the
    // conditional expressions below.
    auto fail = [&](const char* what) -> QVariant {
        throw DatabaseError(QStringLiteral("'%1' non è %2").arg(v.toString(), QString::fromUtf8(what)));
    };
    switch (m_kind) {
    case FieldKind::String: case FieldKind::Memo: {
        // A value that is not text is written as textOf() shows it, so a number put into a text
        // column follows the library's conventions.
        QString s = isText ? text : textOf(v);
        // An empty text stores null, as the suite's databases expect of an emptied box.
        if (isText && text.isEmpty() && m_kind == FieldKind::String)
            return QVariant();
        // Text that is too long is cut without an error: with a size of 5, "ABCDEFG" is stored as
        // "ABCDE".
        if (m_kind == FieldKind::String && m_size > 0 && s.size() > m_size)
            s.truncate(m_size);
        return s;
    }
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::Word: case FieldKind::AutoInc: {
        if (isText) {
            // Spaces alone count as empty and give null, unlike in a String field, which keeps
            // them.
            if (text.trimmed().isEmpty())
                return QVariant();
            auto n = lp::strToInt(text);
            return n ? QVariant(*n) : fail("un valore intero valido");
        }
        bool ok = false;
        const qint64 n = v.typeId() == QMetaType::Double ? std::llround(v.toDouble()) : v.toLongLong(&ok);
        // The check is made in 64 bits before narrowing, so 2147483648 raises an error instead of
        // wrapping to a negative number. fail() throws, so the return below is reached only by
        // values in range.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            fail("un valore intero valido");
        return int(n);
    }
    case FieldKind::LargeInt: {
        if (isText) {
            if (text.trimmed().isEmpty())
                return QVariant();
            auto n = lp::strToInt64(text);
            return n ? QVariant(*n) : fail("un valore intero valido");
        }
        return v.toLongLong();
    }
    case FieldKind::Float: case FieldKind::Currency: case FieldKind::BCD: {
        if (isText) {
            if (text.trimmed().isEmpty())
                return QVariant();
            auto d = lp::strToFloat(text);
            return d ? QVariant(*d) : fail("un numero valido");
        }
        return v.toDouble();
    }
    case FieldKind::Date: case FieldKind::DateTime: {
        if (isText) {
            if (text.trimmed().isEmpty())
                return QVariant();
            // The part before the first space is the date. From "31/12/2024 10:30" this parses
            // "31/12/2024"; a Date field ignores the rest, and a DateTime field reads "10:30" as
            // the time.
            auto d = lp::strToDate(text.section(u' ', 0, 0));
            if (!d)
                return fail("una data valida");
            if (m_kind == FieldKind::Date)
                return *d;
            // Without a space there is no time part and midnight is used. It is wrapped in an
            // optional so that both arms have one type and the check below serves both.
            auto t = text.contains(u' ') ? lp::strToTime(text.section(u' ', 1)) : std::optional<QTime>(QTime(0, 0));
            return t ? QVariant(QDateTime(*d, *t)) : fail("una data valida");
        }
        if (m_kind == FieldKind::Date)
            return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
        return v.typeId() == QMetaType::QDate ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant(v.toDateTime());
    }
    case FieldKind::Time: {
        if (isText) {
            if (text.trimmed().isEmpty())
                return QVariant();
            auto t = lp::strToTime(text);
            return t ? QVariant(*t) : fail("un'ora valida");
        }
        return v.toTime();
    }
    case FieldKind::Boolean: return v.toBool();
    case FieldKind::Blob: case FieldKind::Graphic:
        // The counterpart of textOf() for these kinds: each character up to U+00FF becomes one
        // byte.
        return isText ? QVariant(text.toLatin1()) : QVariant(v.toByteArray());
    default: return v;
    }
}

void Field::setValue(const QVariant& v)
{
    // Tested before converting, so a read-only field reports this error whatever the value, null
    // from clear() included. convert() in turn throws before setCurrentValue() is called, so a
    // value that cannot be converted leaves the record as it was.
    if (readOnly)
        throw DatabaseError(QStringLiteral("Il campo '%1' non può essere modificato").arg(m_name));
    m_dataSet->setCurrentValue(m_fieldNo, convert(v));
}

void Field::setAsString(const QString& text) { setValue(text); }

} // namespace lp
