/*
 * Describes a statement's parameters and fills their descriptor with values for one execution.
 * describe() must run before bind(), which rewrites each variable's type, length and scale to suit
 * the value actually given and leaves the conversion to the column's type to the server. The
 * descriptor holds only pointers: the bytes and null flags live in m_data and m_null, which must
 * stay unchanged until the statement has been executed.
 */
#include "platform/db/FbParameters.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FbBlobs.h"
#include "platform/db/FbClient.h"
#include "platform/db/FbSqlda.h"

#include <QDateTime>
#include <cmath>

namespace lp {

void FbParameters::describe(isc_stmt_handle* statement, int expected)
{
    ISC_STATUS_ARRAY status;
    m_in = fb::allocSqlda(expected);
    isc_dsql_describe_bind(status, statement, 1, fb::sqlda(m_in));
    fb::check(status);
    // sqld is the number of parameters found, sqln the room given. With expected 0 there is room
    // for one, so a statement with three parameters is described again into a block for three.
    if (fb::sqlda(m_in)->sqld > fb::sqlda(m_in)->sqln) {
        m_in = fb::allocSqlda(fb::sqlda(m_in)->sqld);
        isc_dsql_describe_bind(status, statement, 1, fb::sqlda(m_in));
        fb::check(status);
    }
}

XSQLDA* FbParameters::descriptor() const
{
    return m_in && fb::sqlda(m_in)->sqld > 0 ? fb::sqlda(m_in) : nullptr;
}

void FbParameters::bind(const QVariantList& params, const FbBlobs& blobs)
{
    XSQLDA* in = fb::sqlda(m_in);
    const int n = in->sqld;
    // Both vectors get their full size before the loop, because the descriptor keeps addresses of
    // their elements. Values beyond the n-th are ignored.
    m_data.assign(size_t(n), QByteArray());
    m_null.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = in->sqlvar[i];
        const QVariant value = i < params.size() ? params[i] : QVariant();
        // The low bit of sqltype only says that NULL is allowed. An earlier bind() may have
        // rewritten the type, but a blob parameter stays SQL_BLOB.
        const short target = short(v.sqltype & ~1);
        QByteArray& data = m_data[size_t(i)];
        if (value.isNull() || !value.isValid()) {
            m_null[size_t(i)] = -1;
            v.sqltype = short(target | 1);
            data = QByteArray(fb::storageSize(v), '\0');
        } else if (target == SQL_BLOB) {
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : fb::textBytes(value.toString());
            // The parameter itself carries just the id of the blob written here.
            const ISC_QUAD id = blobs.write(bytes);
            data = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
            v.sqltype = short(SQL_BLOB | 1);
        } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            data = value.typeId() == QMetaType::QString ? fb::textBytes(value.toString()) : value.toByteArray();
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(qMin<qsizetype>(data.size(), 32765));
            // A text has no scale; one left over from a decimal parameter must not go with it.
            v.sqlscale = 0;
        } else if (value.typeId() == QMetaType::QDate) {
            // Days are counted from 17 November 1858: the day after it is 2400002 - 2400001 = 1.
            ISC_DATE d = ISC_DATE(value.toDate().toJulianDay() - fb::kDateOffset);
            data = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof d;
        } else if (value.typeId() == QMetaType::QTime) {
            // The server counts tenths of a millisecond: 1.5 seconds after midnight is 1500 * 10 =
            // 15000.
            ISC_TIME t = ISC_TIME(value.toTime().msecsSinceStartOfDay()) * 10;
            data = QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof t;
        } else if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            ISC_TIMESTAMP ts{ISC_DATE(dt.date().toJulianDay() - fb::kDateOffset),
                             ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10};
            data = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if ((target == SQL_SHORT || target == SQL_LONG || target == SQL_INT64) && v.sqlscale < 0) {
                // A decimal goes as a whole number with the scale left in place: 0.29 at scale -2
                // becomes 29. Rounding matters, as 0.29 * 100 falls just below 29 in a double and
                // would be cut to 28.
                const qint64 scaled = std::llround(d * fb::power10(-v.sqlscale));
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
            const char b = value.toBool() ? 1 : 0;
            data = QByteArray(1, b);
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
        } else {
            bool ok = false;
            // Whole numbers end here, and so does a Bool for a parameter that is not SQL_BOOLEAN,
            // as 1 or 0.
            qint64 whole = value.toLongLong(&ok);
            if (!ok)
                throw DatabaseError(QStringLiteral("Parameter %1: value of unsupported kind").arg(i + 1));
            short scale = 0;
            if ((target == SQL_SHORT || target == SQL_LONG || target == SQL_INT64) && v.sqlscale < 0) {
                // 7 for a parameter of scale -2 is sent as 700 with that scale, which the server
                // reads as 7.00.
                whole *= qint64(fb::power10(-v.sqlscale));
                scale = v.sqlscale;
            }
            data = QByteArray(reinterpret_cast<const char*>(&whole), sizeof whole);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = scale;
        }
        // Taken last, since the assignments above replace the buffer of data.
        v.sqldata = data.data();
        v.sqlind = &m_null[size_t(i)];
    }
}

} // namespace lp
