/*
 * Takes one DSQL statement from preparation to its last row. prepare() comes first: it allocates
 * the handle and learns the columns, which shape the record layout and the kept texts, and then
 * the parameters. execute() binds the values and opens a cursor for a select, and fetch() fills
 * the caller's record until the rows end. m_cursorOpen decides whether fetch() and closeCursor()
 * reach the library at all; m_pointedAt remembers the buffer the output descriptor points into.
 */
#include "platform/db/FbStatement.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbClient.h"
#include "platform/db/FbSqlda.h"

#include <cstring>

namespace lp {

FbStatement::FbStatement(Database& database, Transaction& transaction)
    : m_database(database), m_transaction(transaction), m_blobs(database, transaction)
{
}

FbStatement::~FbStatement()
{
    if (m_handle) {
        // The status is not examined, since a destructor must not throw.
        ISC_STATUS_ARRAY status;
        // A statement of a connection that is already gone has nothing left to free.
        if (m_database.connected())
            isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
}

void FbStatement::prepare(const QString& text, bool namedParams)
{
    ISC_STATUS_ARRAY status;
    if (!m_database.connected())
        throw DatabaseError(QStringLiteral("Database not assigned or not connected"));
    if (!m_transaction.inTransaction())
        throw DatabaseError(QStringLiteral("Transaction not active"));
    m_paramNames.clear();
    const QByteArray sqlText = fb::textBytes(namedParams ? replaceNamedParams(text, m_paramNames) : text);

    isc_dsql_allocate_statement(status, m_database.handle(), &m_handle);
    fb::check(status);

    m_out = fb::allocSqlda(20);
    // A new descriptor points nowhere yet, so the next pointAt() has to set it even for the same
    // buffer.
    m_pointedAt = nullptr;
    // The length goes with the text, so that a NUL inside a literal does not end the statement;
    // a text too long for the length field is sent as it ends, at its NUL.
    const auto length = sqlText.size() <= 0xFFFF ? static_cast<unsigned short>(sqlText.size()) : 0;
    isc_dsql_prepare(status, m_transaction.handle(), &m_handle, length, sqlText.constData(),
                     short(m_database.sqlDialect), fb::sqlda(m_out));
    fb::check(status);
    // With 25 columns the room for 20 is too small; describing again fills a larger descriptor
    // without preparing anew.
    if (fb::sqlda(m_out)->sqld > fb::sqlda(m_out)->sqln) {
        m_out = fb::allocSqlda(fb::sqlda(m_out)->sqld);
        isc_dsql_describe(status, &m_handle, 1, fb::sqlda(m_out));
        fb::check(status);
    }

    const char items[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(status, &m_handle, sizeof items, items, sizeof info, info);
    fb::check(status);
    // The answer is an item code, a two-byte length at info + 1 and the value at info + 3. Any
    // other answer counts as type 0, which is no select.
    const int type = info[0] == isc_info_sql_stmt_type ? int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2)))) : 0;
    m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

    m_layout.describe(*fb::sqlda(m_out));
    m_texts.reset(m_layout.columns().size());
    m_params.describe(&m_handle, int(m_paramNames.size()));
}

void FbStatement::prepareSelect(const QString& text)
{
    prepare(text);
    if (!m_isSelect)
        throw DatabaseError(QStringLiteral("L'istruzione non restituisce record"));
}

void FbStatement::execute(const QVariantList& params)
{
    ISC_STATUS_ARRAY status;
    // A cursor still open from an earlier run has to be closed before the statement can run again.
    closeCursor();
    m_params.bind(params, m_blobs);
    XSQLDA* in = m_params.descriptor();
    if (m_isSelect || m_layout.columns().empty()) {
        isc_dsql_execute(status, m_transaction.handle(), &m_handle, 1, in);
        fb::check(status);
        m_cursorOpen = m_isSelect;
    } else {
        // EXECUTE PROCEDURE and RETURNING give one row of output at once; it is read and dropped.
        std::vector<char> record(size_t(m_layout.recordSize()));
        pointAt(record.data());
        isc_dsql_execute2(status, m_transaction.handle(), &m_handle, 1, in, fb::sqlda(m_out));
        // record dies with this block, so its address is forgotten before check() can throw.
        m_pointedAt = nullptr;
        fb::check(status);
    }
}

void FbStatement::pointAt(char* record)
{
    // Fetching row after row into one buffer sets the pointers only once.
    if (record == m_pointedAt)
        return;
    m_layout.point(*fb::sqlda(m_out), record);
    m_pointedAt = record;
}

bool FbStatement::fetch(char* record)
{
    if (!m_cursorOpen)
        return false;
    ISC_STATUS_ARRAY status;
    pointAt(record);
    const ISC_STATUS result = isc_dsql_fetch(status, &m_handle, 1, fb::sqlda(m_out));
    // 100 means the end of the rows, not an error. With the cursor closed, further calls return
    // false without asking the library.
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
    // DSQL_close below ends only the cursor; the statement stays prepared for another execute().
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
    // Behind the outer item and length come entries of item code, two-byte length and count, up to
    // isc_info_end. Counts of selected rows are passed over: 3 updated and 3 selected give 3.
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

} // namespace lp
