#include "platform/db/FbCellTexts.h"

#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/db/FbSqlda.h"

#include <cstring>

namespace lp {

namespace {
// The text of a NULL, the caller's buffer kept.
void writeEmpty(QString& out)
{
    if (out.isDetached())
        out.resize(0);
    else
        out = QString();
}

// Bytes of a kept value against a value's, at the sizes values usually have without a call.
bool sameBytes(const char* a, const char* b, int size)
{
    switch (size) {
    case 2: return std::memcmp(a, b, 2) == 0;
    case 4: return std::memcmp(a, b, 4) == 0;
    case 8: return std::memcmp(a, b, 8) == 0;
    default: return std::memcmp(a, b, size_t(size)) == 0;
    }
}
} // namespace

bool FbCellTexts::textCompact(const FbRecordLayout& layout, const char* compact, int column, QString& out) const
{
    const FbColumn& c = layout.columns()[size_t(column)];
    const char* p = compact + c.compactOffset;
    const auto [text, length] = c.type == SQL_VARYING ? layout.varyingCompact(compact, c) : std::pair(p, int(c.length));
    return writeText(column, c, layout.isNullCompact(compact, column), p, text, length, out);
}

bool FbCellTexts::textOf(const FbRecordLayout& layout, const char* record, int column, QString& out) const
{
    const FbColumn& c = layout.columns()[size_t(column)];
    const char* p = record + c.offset;
    const char* text = p;
    int length = c.length;
    if (c.type == SQL_VARYING) {
        short own;
        std::memcpy(&own, p, 2);
        text = p + 2;
        length = own;
    }
    return writeText(column, c, layout.isNull(record, column), p, text, length, out);
}

inline bool FbCellTexts::writeText(int column, const FbColumn& c, bool null, const char* p, const char* text, int length,
                                   QString& out) const
{
    if (c.type == SQL_BLOB || c.type == SQL_ARRAY)
        return false;
    if (null) {
        writeEmpty(out);
        return true;
    }
    // A string of the caller's own is written over.
    if (out.isDetached()) {
        makeText(c, p, text, length, out);
        return true;
    }
    // Otherwise the text is the column's kept one. A caller that keeps the string from one value
    // to the next lets go of it first, so that the kept one is nobody else's.
    LastText& last = m_lastTexts[size_t(column)];
    if (!out.isNull() && out.constData() == last.text.constData())
        out = QString();
    // Made in the kept string when nobody else holds it any more (a view has shown it and let it
    // go), in a new one otherwise.
    if (last.rest > 0) {
        --last.rest;
        makeText(c, p, text, length, last.text);
    } else {
        const bool isText = c.type == SQL_VARYING || c.type == SQL_TEXT;
        const char* key = isText ? text : p;
        const int keySize = isText ? length : c.length;
        const bool keyed = keySize >= 0 && keySize <= LastText::kKey;
        // A text's characters do not depend on the conventions; a number's or a date's do.
        const quint64 settings = isText ? 0 : lp::formatSettingsVersion();
        if (keyed && last.size == keySize && last.settings == settings && sameBytes(last.bytes, key, keySize)) {
            last.misses = 0;
        } else {
            makeText(c, p, text, length, last.text);
            last.size = -1;
            if (++last.misses >= LastText::kMissesBeforeRest) {
                last.misses = 0;
                last.rest = LastText::kRest;
            } else if (keyed) {
                std::memcpy(last.bytes, key, size_t(keySize));
                last.size = keySize;
                last.settings = settings;
            }
        }
    }
    QString shared(last.text);
    out.swap(shared);
    return true;
}

void FbCellTexts::makeText(const FbColumn& c, const char* p, const char* text, int length, QString& out) const
{
    auto number = [&](qint64 raw) {
        if (c.scale == 0)
            lp::intToStr(raw, out);
        else
            lp::decimalToStr(raw, -c.scale, out);
    };
    switch (c.type) {
    case SQL_VARYING: case SQL_TEXT: lp::fromWin1252(text, length, out); return;
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, 2);
        number(v);
        return;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, 4);
        number(v);
        return;
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, p, 8);
        number(v);
        return;
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, 4);
        lp::floatToStr(double(v), out);
        return;
    }
    case SQL_DOUBLE: case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, 8);
        lp::floatToStr(v, out);
        return;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, p, 4);
        lp::julianDayToStr(qint64(v) + fb::kDateOffset, out);
        return;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, p, 4);
        out = lp::timeToStr(QTime::fromMSecsSinceStartOfDay(int(v / 10)));
        return;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, p, 8);
        out = lp::dateTimeToStr(QDate::fromJulianDay(qint64(v.timestamp_date) + fb::kDateOffset),
                                QTime::fromMSecsSinceStartOfDay(int(v.timestamp_time / 10)));
        return;
    }
    case SQL_BOOLEAN: out = *p ? QStringLiteral("True") : QStringLiteral("False"); return;
    default: writeEmpty(out); return;   // not reached: blobs and arrays are not made as text
    }
}

} // namespace lp
