/*
 * Runs an SQL statement through the client library's descriptor blocks and turns the rows into
 * values or text. prepare comes first: it allocates the handle, describes columns and parameters
 * and lays out two row formats, the aligned one that fetch fills and the packed one that compact
 * makes from it. execute binds the values and, for a select, opens the cursor; fetch reads row by
 * row and closes it after the last. Rows can be decoded later, but a blob's row holds just its id,
 * so decoding it needs the connection and the transaction.
 */
#include "platform/db/FbStatement.h"

#include "platform/Conversions.h"

#include "platform/CodePage.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbClient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace lp {

namespace {
XSQLDA* sqlda(const std::unique_ptr<char[]>& block) { return reinterpret_cast<XSQLDA*>(block.get()); }

std::unique_ptr<char[]> allocSqlda(int count)
{
    // XSQLDA has one XSQLVAR built in, so a block for no columns still gets one slot. sqln is the
    // room in the block; the server reports in sqld how many slots it needs, and callers compare
    // the two.
    const int n = count < 1 ? 1 : count;
    auto block = std::make_unique<char[]>(XSQLDA_LENGTH(n));
    std::memset(block.get(), 0, XSQLDA_LENGTH(n));
    XSQLDA* da = reinterpret_cast<XSQLDA*>(block.get());
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return block;
}

int storageSize(const XSQLVAR& v)
{
    // The low bit of sqltype says that the value may be NULL; it is masked off so that both forms
    // of a type meet the same case.
    switch (v.sqltype & ~1) {
    // A VARYING value has a 2-byte length in front of its text: a column of 20 bytes takes 22.
    case SQL_VARYING: return v.sqllen + 2;
    case SQL_TEXT: return v.sqllen;
    case SQL_SHORT: return 2;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_BOOLEAN: return 1;
    default: return 8;   // INT64, DOUBLE, D_FLOAT, TIMESTAMP, BLOB, ARRAY
    }
}

int alignmentOf(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING: case SQL_SHORT: return 2;
    case SQL_TEXT: case SQL_BOOLEAN: return 1;
    // A TIMESTAMP is 8 bytes long but made of two 4-byte halves, so it needs an alignment of 4.
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: return 4;
    default: return 8;
    }
}

FieldKind kindOf(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING: case SQL_TEXT: return FieldKind::String;
    // A scale below 0 marks a decimal kept as a whole number: scale -2 stores 12.34 as 1234, so it
    // is not reported as a plain integer.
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

constexpr int kDateOffset = 2400001;   // Julian day of 17 November 1858, day 0 of the server

double power10(int n)
{
    double r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}
} // namespace

// Replaces each :name outside literals and comments with '?' and appends the name to names, so
// that the entry at a position belongs to the '?' at that position. A name used twice is listed
// twice. For example "a = :id and b = ':x'" becomes "a = ? and b = ':x'" with the one name ID.
QString replaceNamedParams(const QString& text, QStringList& names)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    // A doubled quote is a quote inside the literal, as in 'it''s', and does not
                    // end it.
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed literal leaves j at n; qMin then copies up to the end, and i = n + 1
            // ends the loop.
            out += QStringView(text).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            int j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        // A colon before a digit, a blank or another sign is no parameter and is copied as it is.
        if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_' || text[i + 1] == u'"')) {
            int j = i + 1;
            QString name;
            if (text[j] == u'"') {
                const int end = text.indexOf(u'"', j + 1);
                // A quoted name keeps its case, while an unquoted one is raised to upper case:
                // :"Id" gives Id, :id gives ID.
                name = text.mid(j + 1, (end < 0 ? n : end) - j - 1);
                j = end < 0 ? n : end + 1;
            } else {
                while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'$'))
                    ++j;
                name = text.mid(i + 1, j - i - 1).toUpper();
            }
            names << name;
            out += u'?';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

FbStatement::FbStatement(Database& database, Transaction& transaction)
    : m_database(database), m_transaction(transaction)
{
}

FbStatement::~FbStatement()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        // A statement of a connection that is already gone has nothing left to free.
        if (m_database.connected())
            isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
}

// Needs an open connection and an active transaction. It prepares the text, finds out whether it
// is a select, computes both row layouts from the described columns and last describes the
// parameters. The column and parameter data that the other methods use are set here.
void FbStatement::prepare(const QString& text, bool namedParams)
{
    ISC_STATUS_ARRAY status;
    if (!m_database.connected())
        throw DatabaseError(QStringLiteral("Database not assigned or not connected"));
    if (!m_transaction.inTransaction())
        throw DatabaseError(QStringLiteral("Transaction not active"));
    // replaceNamedParams appends, so names of an earlier text must go first.
    m_paramNames.clear();
    const QByteArray sqlText = fb::textBytes(namedParams ? replaceNamedParams(text, m_paramNames) : text);

    isc_dsql_allocate_statement(status, m_database.handle(), &m_handle);
    fb::check(status);

    // Room for 20 columns to start with. A statement with 35 reports sqld 35 against sqln 20, and
    // the block is then made again at the full size and described a second time.
    m_out = allocSqlda(20);
    // The length goes with the text, so that a NUL inside a literal does not end the statement;
    // a text too long for the length field is sent as it ends, at its NUL.
    const auto length = sqlText.size() <= 0xFFFF ? static_cast<unsigned short>(sqlText.size()) : 0;
    isc_dsql_prepare(status, m_transaction.handle(), &m_handle, length, sqlText.constData(),
                     short(m_database.sqlDialect), sqlda(m_out));
    fb::check(status);
    if (sqlda(m_out)->sqld > sqlda(m_out)->sqln) {
        m_out = allocSqlda(sqlda(m_out)->sqld);
        isc_dsql_describe(status, &m_handle, 1, sqlda(m_out));
        fb::check(status);
    }

    const char items[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(status, &m_handle, sizeof items, items, sizeof info, info);
    fb::check(status);
    // The answer is an item byte, a 2-byte length and a number of that length, low byte first, so
    // the number starts at info + 3. Another item in front gives type 0, which counts as no
    // select.
    const int type = info[0] == isc_info_sql_stmt_type ? int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2)))) : 0;
    m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

    XSQLDA* out = sqlda(m_out);
    m_columns.clear();
    m_recordSize = 0;
    // Example for SMALLINT, VARCHAR of 5 bytes, INTEGER: the values start at 0, 2 and 12, since
    // the VARCHAR ends at 9 and the INTEGER needs a multiple of 4. They end at 16, the null flags
    // stand at 16, 18 and 20, and the record is rounded up from 22 to 24 bytes.
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& v = out->sqlvar[i];
        Column c;
        c.name = nameOf(v.aliasname, v.aliasname_length);
        c.relation = nameOf(v.relname, v.relname_length);
        c.sqlName = nameOf(v.sqlname, v.sqlname_length);
        c.type = short(v.sqltype & ~1);
        c.scale = v.sqlscale;
        c.subType = v.sqlsubtype;
        c.length = v.sqllen;
        c.nullable = v.sqltype & 1;
        c.kind = kindOf(v);
        // For a string the size is its length in bytes, for a decimal the number of digits after
        // the point: scale -2 gives 2.
        c.size = c.kind == FieldKind::String ? v.sqllen : (c.kind == FieldKind::BCD ? -v.sqlscale : 0);
        // Each value at its natural alignment; the null flags together after the values.
        const int align = alignmentOf(v);
        // Rounds up to the next multiple of align, which works because align is a power of two: (9
        // + 3) & ~3 is 12.
        m_recordSize = (m_recordSize + align - 1) & ~(align - 1);
        c.offset = m_recordSize;
        m_recordSize += storageSize(v);
        m_columns.push_back(c);
    }
    // The null flags are shorts that the library writes through a pointer, so they must start at
    // an even offset.
    m_recordSize = (m_recordSize + 1) & ~1;
    for (Column& c : m_columns) {
        c.nullOffset = m_recordSize;
        m_recordSize += 2;
    }
    // With a size that is a multiple of 8, records stored end to end keep their values aligned.
    m_recordSize = (m_recordSize + 7) & ~7;

    // The compact layout: null bits, then each column's slot in order (a VARCHAR's slot is its
    // length), then the VARCHAR texts.
    m_varying.clear();
    m_varyingLengths.clear();
    // The kept texts belong to the columns of the former statement, so they start afresh.
    m_lastTexts.assign(m_columns.size(), LastText{});
    m_compactFixed = (int(m_columns.size()) + 7) / 8;
    // The same three columns packed: one byte of null bits, SMALLINT at 1, the VARCHAR's length at
    // 3, INTEGER at 5, and texts from 9 on. Nothing is aligned here, so values must be read with
    // memcpy and not through a typed pointer.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        c.compactOffset = m_compactFixed;
        if (c.type == SQL_VARYING) {
            c.varyingIndex = int(m_varying.size());
            m_varying.push_back(int(i));
            m_varyingLengths.push_back(c.compactOffset);
            m_compactFixed += 2;
        } else {
            m_compactFixed += storageSize(out->sqlvar[i]);
        }
    }

    // The number of names is a first guess. With plain '?' marks it is 0, and the count that
    // describe_bind reports then decides the size.
    m_in = allocSqlda(int(m_paramNames.size()));
    isc_dsql_describe_bind(status, &m_handle, 1, sqlda(m_in));
    fb::check(status);
    if (sqlda(m_in)->sqld > sqlda(m_in)->sqln) {
        m_in = allocSqlda(sqlda(m_in)->sqld);
        isc_dsql_describe_bind(status, &m_handle, 1, sqlda(m_in));
        fb::check(status);
    }
}

// Gives each parameter a descriptor that fits the value at hand, in many cases not the type the
// server described, and leaves the conversion to the server. Missing values are sent as NULL and
// surplus ones are ignored. A blob is written to the server during the call, so the transaction
// must be active.
void FbStatement::bind(const QVariantList& params)
{
    XSQLDA* in = sqlda(m_in);
    const int n = in->sqld;
    // The descriptors point into these two vectors until the statement has run. Both get their
    // full size before the loop, since growing them later would move the flags that sqlind points
    // at.
    m_inData.assign(n, QByteArray());
    m_inNull.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = in->sqlvar[i];
        const QVariant value = i < params.size() ? params[i] : QVariant();
        const short target = short(v.sqltype & ~1);
        QByteArray& data = m_inData[i];
        if (value.isNull() || !value.isValid()) {
            m_inNull[i] = -1;
            // The indicator counts only for a type with the nullable bit set, so the bit goes on
            // together with the -1.
            v.sqltype = short(target | 1);
            data = QByteArray(storageSize(v), '\0');
        } else if (target == SQL_BLOB) {
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : fb::textBytes(value.toString());
            // The parameter itself carries the 8-byte id; the contents must already be stored
            // under it when the statement runs.
            const ISC_QUAD id = writeBlob(bytes);
            data = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
            v.sqltype = short(SQL_BLOB | 1);
        } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            // Text goes out as text whatever the parameter's type is, and the server converts it,
            // for example to a number or a date. sqllen is a signed 16-bit field, hence the limit.
            data = value.typeId() == QMetaType::QString ? fb::textBytes(value.toString()) : value.toByteArray();
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(qMin<qsizetype>(data.size(), 32765));
            v.sqlscale = 0;
        } else if (value.typeId() == QMetaType::QDate) {
            // Counts days from the server's day 0: 1 January 2000 is Julian day 2451545 and is
            // sent as 51544.
            ISC_DATE d = ISC_DATE(value.toDate().toJulianDay() - kDateOffset);
            data = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof d;
        } else if (value.typeId() == QMetaType::QTime) {
            // The server counts time in ten-thousandths of a second, ten to a millisecond: noon is
            // 43200000 ms and is sent as 432000000.
            ISC_TIME t = ISC_TIME(value.toTime().msecsSinceStartOfDay()) * 10;
            data = QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof t;
        } else if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            ISC_TIMESTAMP ts{ISC_DATE(dt.date().toJulianDay() - kDateOffset),
                             ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10};
            data = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if ((target == SQL_SHORT || target == SQL_LONG || target == SQL_INT64) && v.sqlscale < 0) {
                // Rounding matters, because 1.15 * 100 comes out just under 115 in binary and
                // cutting it would store 1.14. sqlscale stays as described, so the server reads
                // 115 at scale -2 as 1.15.
                const qint64 scaled = std::llround(d * power10(-v.sqlscale));
                data = QByteArray(reinterpret_cast<const char*>(&scaled), sizeof scaled);
                v.sqltype = SQL_INT64 | 1;
                v.sqllen = 8;
            } else {
                data = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
                v.sqltype = SQL_DOUBLE | 1;
                v.sqllen = 8;
                v.sqlscale = 0;
            }
        } else if (value.typeId() == QMetaType::Bool && target == SQL_BOOLEAN) {
            // For a target of another type a bool falls through to the whole-number branch and is
            // sent as 1 or 0.
            const char b = value.toBool() ? 1 : 0;
            data = QByteArray(1, b);
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
        } else {
            bool ok = false;
            qint64 whole = value.toLongLong(&ok);
            // What has a type of its own was handled above; a value that does not convert to a
            // whole number either stops here, reported by its position counted from 1.
            if (!ok)
                throw DatabaseError(QStringLiteral("Parameter %1: value of unsupported kind").arg(i + 1));
            short scale = 0;
            if ((target == SQL_SHORT || target == SQL_LONG || target == SQL_INT64) && v.sqlscale < 0) {
                // The value is brought to the parameter's scale: 5 for a scale of -2 is sent as
                // 500 with that scale.
                whole *= qint64(power10(-v.sqlscale));
                scale = v.sqlscale;
            }
            data = QByteArray(reinterpret_cast<const char*>(&whole), sizeof whole);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = scale;
        }
        // Taken after the branches, since they replace the buffer. data() also detaches bytes
        // still shared with the caller's value, so the pointer leads to a buffer of this
        // statement's own.
        v.sqldata = data.data();
        v.sqlind = &m_inNull[i];
    }
}

// Closes a cursor left open, binds, and takes one of two calls. A select, or a statement without
// output columns, uses the plain execute; one that returns a row without being a select needs
// execute2 with a place for that row.
void FbStatement::execute(const QVariantList& params)
{
    ISC_STATUS_ARRAY status;
    closeCursor();
    bind(params);
    XSQLDA* in = sqlda(m_in)->sqld > 0 ? sqlda(m_in) : nullptr;
    if (m_isSelect || m_columns.empty()) {
        isc_dsql_execute(status, m_transaction.handle(), &m_handle, 1, in);
        fb::check(status);
        m_cursorOpen = m_isSelect;
    } else {
        // EXECUTE PROCEDURE and RETURNING give one row of output at once; it is read and dropped.
        std::vector<char> record(m_recordSize);
        pointAt(record.data());
        isc_dsql_execute2(status, m_transaction.handle(), &m_handle, 1, in, sqlda(m_out));
        // record ends with this block, so its address is forgotten, and before check, which may
        // throw.
        m_pointedAt = nullptr;
        fb::check(status);
    }
}

void FbStatement::pointAt(char* record)
{
    // Reading row after row into the same buffer skips the walk over the columns. This holds as
    // long as no other code changes the data pointers of m_out.
    if (record == m_pointedAt)
        return;
    XSQLDA* out = sqlda(m_out);
    for (int i = 0; i < out->sqld; ++i) {
        out->sqlvar[i].sqldata = record + m_columns[i].offset;
        out->sqlvar[i].sqlind = reinterpret_cast<short*>(record + m_columns[i].nullOffset);
    }
    m_pointedAt = record;
}

bool FbStatement::fetch(char* record)
{
    if (!m_cursorOpen)
        return false;
    ISC_STATUS_ARRAY status;
    pointAt(record);
    const ISC_STATUS result = isc_dsql_fetch(status, &m_handle, 1, sqlda(m_out));
    // 100 is the library's code for no more rows and no error. The cursor is closed at once, so a
    // further fetch returns false without a call to the server.
    if (result == 100) {
        closeCursor();
        return false;
    }
    fb::check(status);
    return true;
}

void FbStatement::closeCursor()
{
    if (!m_cursorOpen)
        return;
    // Cleared first, so the cursor counts as closed whatever the server answers; the status is not
    // looked at.
    m_cursorOpen = false;
    ISC_STATUS_ARRAY status;
    if (m_database.connected())
        isc_dsql_free_statement(status, &m_handle, DSQL_close);
}

int FbStatement::rowsAffected()
{
    ISC_STATUS_ARRAY status;
    const char items[] = {isc_info_sql_records};
    char info[64];
    isc_dsql_sql_info(status, &m_handle, sizeof items, items, sizeof info, info);
    fb::check(status);
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Behind the item byte and a 2-byte total length come entries of item, 2-byte length and
    // count, up to isc_info_end. Inserts, updates and deletes are added up, while the count of
    // rows selected is passed over.
    const char* p = info + 3;
    while (*p != isc_info_end) {
        const char item = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const int count = int(isc_vax_integer(p, length));
        p += length;
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            total += count;
    }
    return total;
}

QVariant FbStatement::decode(const char* record, int column) const
{
    const Column& c = m_columns[column];
    if (isNull(record, column))
        return QVariant();
    const char* p = record + c.offset;
    // A VARCHAR brings its own length in front of the text. A CHAR has none and is read at its
    // full column length, with its padding blanks.
    if (c.type == SQL_VARYING) {
        short length;
        std::memcpy(&length, p, 2);
        return value(c, p, p + 2, length);
    }
    return value(c, p, p, c.length);
}

// The bytes that compact will write for this record; the caller must give it at least that much
// room. In the packed example above, a VARCHAR holding "abc" makes 9 + 3 = 12, and a NULL one
// makes 9.
int FbStatement::compactSize(const char* record) const
{
    int size = m_compactFixed;
    for (int i : m_varying)
        if (!isNull(record, i)) {
            short length;
            std::memcpy(&length, record + m_columns[size_t(i)].offset, 2);
            size += length;
        }
    return size;
}

void FbStatement::compact(const char* record, char* out) const
{
    std::memset(out, 0, size_t((m_columns.size() + 7) / 8));
    char* text = out + m_compactFixed;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const bool null = isNull(record, int(i));
        // Column 10 sets bit 2 of byte 1. The null bits are the one part cleared beforehand,
        // because they are set one by one.
        if (null)
            out[i >> 3] = char(static_cast<unsigned char>(out[i >> 3]) | (1u << (i & 7)));
        const char* p = record + c.offset;
        if (c.type == SQL_VARYING) {
            short length = 0;
            if (!null)
                std::memcpy(&length, p, 2);
            // A NULL is stored with length 0, whatever the record holds there. The texts behind it
            // can then still be found by adding up lengths, and the total agrees with compactSize.
            std::memcpy(out + c.compactOffset, &length, 2);
            std::memcpy(text, p + 2, size_t(length));
            text += length;
        }
    }
    // Fixed slots: each value as fetched, without its padding.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        if (c.type == SQL_VARYING)
            continue;
        // A slot ends where the next one begins, or at m_compactFixed for the last column. The
        // bytes of a NULL are copied too and mean nothing, as its null bit is asked first.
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

inline std::pair<const char*, int> FbStatement::varyingCompact(const char* compact, const Column& c) const
{
    // The texts follow the fixed slots in column order, each at its length.
    const char* text = compact + m_compactFixed;
    // No start of a text is stored, so the lengths of the VARCHARs before it are added up: after
    // texts of 3 and 5 bytes the third begins 8 bytes behind the fixed part. The cost grows with
    // the number of VARCHARs in front.
    for (int j = 0; j < c.varyingIndex; ++j) {
        short before;
        std::memcpy(&before, compact + m_varyingLengths[size_t(j)], 2);
        text += before;
    }
    short length;
    std::memcpy(&length, compact + c.compactOffset, 2);
    return {text, length};
}

QVariant FbStatement::decodeCompact(const char* compact, int column) const
{
    if (isNullCompact(compact, column))
        return QVariant();
    const Column& c = m_columns[size_t(column)];
    const char* p = compact + c.compactOffset;
    if (c.type != SQL_VARYING)
        return value(c, p, p, c.length);
    const auto [text, length] = varyingCompact(compact, c);
    // value gets two pointers: p to the fixed slot, which serves numbers and dates, and text to
    // the characters, which for a VARCHAR lie elsewhere.
    return value(c, p, text, length);
}

namespace {
// The text of a NULL, the caller's buffer kept.
void writeEmpty(QString& out)
{
    // Resizing keeps the memory for the next value. A buffer shared with another string is let go
    // instead of being copied just to be emptied.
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

bool FbStatement::textCompact(const char* compact, int column, QString& out) const
{
    const Column& c = m_columns[size_t(column)];
    const char* p = compact + c.compactOffset;
    const auto [text, length] = c.type == SQL_VARYING ? varyingCompact(compact, c) : std::pair(p, int(c.length));
    // From here on both row formats take the same way; they differ in where the null mark, the
    // value and the text are found.
    return writeText(column, c, isNullCompact(compact, column), p, text, length, out);
}

bool FbStatement::textOf(const char* record, int column, QString& out) const
{
    const Column& c = m_columns[size_t(column)];
    const char* p = record + c.offset;
    const char* text = p;
    int length = c.length;
    if (c.type == SQL_VARYING) {
        short own;
        std::memcpy(&own, p, 2);
        text = p + 2;
        length = own;
    }
    return writeText(column, c, isNull(record, column), p, text, length, out);
}

// Writes a value as text with as few allocations as it can. A string that is the caller's alone is
// overwritten in place; otherwise out comes to share the column's kept text, which is made again
// when the raw bytes have changed. Though const, it alters m_lastTexts, so two threads must not
// use one statement at the same time.
inline bool FbStatement::writeText(int column, const Column& c, bool null, const char* p, const char* text, int length,
                                   QString& out) const
{
    // False means that out was left untouched and the value has to be read by another method, such
    // as decode.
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
    // Without this the kept text would have two holders, and writing a new value to it would force
    // a copy.
    if (!out.isNull() && out.constData() == last.text.constData())
        out = QString();
    // Made in the kept string when nobody else holds it any more (a view has shown it and let it
    // go), in a new one otherwise.
    if (last.rest > 0) {
        --last.rest;
        makeText(c, p, text, length, last.text);
    } else {
        const bool isText = c.type == SQL_VARYING || c.type == SQL_TEXT;
        // The raw bytes are compared, not the finished text: the characters of a string, or the
        // fixed bytes of a number or date. A value longer than kKey has no key and is made anew.
        const char* key = isText ? text : p;
        const int keySize = isText ? length : c.length;
        const bool keyed = keySize >= 0 && keySize <= LastText::kKey;
        // A text's characters do not depend on the conventions; a number's or a date's do.
        const quint64 settings = isText ? 0 : lp::formatSettingsVersion();
        if (keyed && last.size == keySize && last.settings == settings && sameBytes(last.bytes, key, keySize)) {
            last.misses = 0;
        } else {
            makeText(c, p, text, length, last.text);
            // A size of -1 matches no value, as a key's size is 0 or more. It stays so for a value
            // without a key and through a rest, when last.text changes but last.bytes does not.
            last.size = -1;
            // Counts misses in a row, since a hit sets it back to 0. Values too long for a key
            // count as misses too.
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
    // The copy shares the kept text's buffer and no characters are copied. The swap hands it to
    // the caller, and the string out held before is released on return.
    QString shared(last.text);
    out.swap(shared);
    return true;
}

// The text counterpart of value: it reads the same raw types but writes into out, whose buffer the
// conversions that take out as an argument can use again. Values are copied with memcpy because p
// may point into a packed row.
void FbStatement::makeText(const Column& c, const char* p, const char* text, int length, QString& out) const
{
    auto number = [&](qint64 raw) {
        if (c.scale == 0)
            lp::intToStr(raw, out);
        else
            lp::floatToStr(double(raw) / power10(-c.scale), out);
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
        // Undoes the shift made in bind: the stored 51544 becomes Julian day 2451545, which is 1
        // January 2000.
        lp::julianDayToStr(qint64(v) + kDateOffset, out);
        return;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, p, 4);
        // Ten units make a millisecond; what is finer than that is cut off by the whole-number
        // division.
        out = lp::timeToStr(QTime::fromMSecsSinceStartOfDay(int(v / 10)));
        return;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, p, 8);
        out = lp::dateTimeToStr(QDate::fromJulianDay(qint64(v.timestamp_date) + kDateOffset),
                                QTime::fromMSecsSinceStartOfDay(int(v.timestamp_time / 10)));
        return;
    }
    case SQL_BOOLEAN: out = *p ? QStringLiteral("True") : QStringLiteral("False"); return;
    default: writeEmpty(out); return;   // not reached: blobs and arrays are not made as text
    }
}

// Builds the typed value for both row formats. Callers have ruled out NULL before, so the bytes at
// p are meaningful. Decimals come back as double, which holds about 15 digits exactly.
QVariant FbStatement::value(const Column& c, const char* p, const char* text, int textLength) const
{
    auto scaled = [&](qint64 raw) -> QVariant {
        if (c.scale == 0)
            return raw;
        return double(raw) / power10(-c.scale);
    };
    switch (c.type) {
    case SQL_VARYING: case SQL_TEXT: return lp::fromWin1252(text, textLength);
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, 2);
        // An unscaled SMALLINT is widened to int, so the caller gets the same QVariant type as for
        // an INTEGER; a BIGINT stays 64 bits wide.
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
        return QDate::fromJulianDay(qint64(v) + kDateOffset);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, p, 4);
        return QTime::fromMSecsSinceStartOfDay(int(v / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, p, 8);
        return QDateTime(QDate::fromJulianDay(qint64(v.timestamp_date) + kDateOffset),
                         QTime::fromMSecsSinceStartOfDay(int(v.timestamp_time / 10)));
    }
    case SQL_BOOLEAN: return bool(*p);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // The row holds the id alone, so this goes to the server for each blob that is decoded and
        // can throw.
        const QByteArray bytes = readBlob(id);
        // Subtype 1 is text and is decoded from the code page; other subtypes are handed over as
        // raw bytes.
        if (c.subType == 1)
            return lp::fromWin1252(bytes);
        return bytes;
    }
    default: return QVariant();
    }
}

QByteArray FbStatement::readBlob(const ISC_QUAD& id) const
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    // The library takes the id through a pointer that is not const, hence the copy.
    ISC_QUAD quad = id;
    isc_open_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &quad, 0, nullptr);
    fb::check(status);
    auto fail = [&] {
        // Closing gets a status vector of its own, so that the error in status is still there for
        // check to raise.
        ISC_STATUS_ARRAY closeStatus;
        isc_close_blob(closeStatus, &blob);
        fb::check(status);
    };
    // The blob's length first: read to it, the end needs no further call (the library's end of
    // blob costs it an exception inside).
    qint64 total = -1;
    {
        const char items[] = {isc_info_blob_total_length};
        char info[32];
        if (isc_blob_info(status, &blob, sizeof items, items, sizeof info, info) == 0 &&
            info[0] == isc_info_blob_total_length) {
            const short size = short(isc_vax_integer(info + 1, 2));
            if (size > 0 && size <= 8)
                total = isc_vax_integer(info + 3, size);
        }
    }
    QByteArray data;
    if (total >= 0 && total <= std::numeric_limits<int>::max()) {
        data.resize(qsizetype(total));
        qsizetype at = 0;
        while (at < data.size()) {
            unsigned short length = 0;
            // A segment's length is an unsigned short, so one call can ask for 65535 bytes at
            // most. For 100000 bytes that is 65535 and then the rest, if the segments are that
            // long; shorter ones just take more rounds.
            const auto wanted = static_cast<unsigned short>(std::min<qsizetype>(0xFFFF, data.size() - at));
            const ISC_STATUS r = isc_get_segment(status, &blob, &length, wanted, data.data() + at);
            if (r == isc_segstr_eof)
                break;
            // isc_segment means that the current segment has more bytes than were asked for. It is
            // no error, and the next call goes on from there.
            if (r != 0 && r != isc_segment)
                fail();
            if (length == 0)
                break;
            at += length;
        }
        // If fewer bytes came than the length announced, the unfilled end is cut off.
        data.truncate(at);
    } else {
        char segment[32768];
        for (;;) {
            unsigned short length = 0;
            const ISC_STATUS r = isc_get_segment(status, &blob, &length, sizeof segment, segment);
            if (r == isc_segstr_eof)
                break;
            if (r != 0 && r != isc_segment)
                fail();
            data.append(segment, length);
        }
    }
    // The data is complete by now, so the result of closing is not checked.
    isc_close_blob(status, &blob);
    return data;
}

// Stores data as a new blob in the current transaction and returns the id that bind puts into the
// parameter. Empty data skips the loop and still gives a blob, one of length 0.
ISC_QUAD FbStatement::writeBlob(const QByteArray& data) const
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &id, 0, nullptr);
    fb::check(status);
    // Written in segments that fit the 16-bit length: 70000 bytes go out as 32000, 32000 and 6000.
    for (qsizetype at = 0; at < data.size(); at += 32000) {
        const auto length = static_cast<unsigned short>(qMin<qsizetype>(32000, data.size() - at));
        isc_put_segment(status, &blob, length, data.constData() + at);
        if (status[0] == 1 && status[1]) {
            ISC_STATUS_ARRAY cancelStatus;
            // Discards the half-written blob. The separate status vector keeps the write error for
            // check.
            isc_cancel_blob(cancelStatus, &blob);
            fb::check(status);
        }
    }
    isc_close_blob(status, &blob);
    // Unlike in readBlob, a failed close counts here: the blob is not finished until it is closed,
    // and its id must not be used before that.
    fb::check(status);
    return id;
}

} // namespace lp
