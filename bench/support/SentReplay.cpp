/*
 * Sends a recorded log of statements again through the Firebird client library and times it.
 * replay attaches the databases, then walks the log in order: a Prepare entry leaves a Prepared at
 * its own position, and later Execute entries find it there by index. Transactions start when an
 * attachment first needs one. Failures are counted and the walk goes on; the clock stops before
 * statements, transactions and attachments are released.
 */
#include "bench/support/SentReplay.h"

#include <ibase.h>

#include <QElapsedTimer>

#include <cstring>
#include <memory>
#include <vector>

namespace bench {

namespace {

// A prepared statement with a buffer per output column.
struct Prepared {
    isc_stmt_handle handle = 0;
    // The XSQLDA lives in these bytes, and its sqlvar entries point into buffers and nulls, so
    // neither may be resized after bindOutput.
    std::vector<char> outBlock;
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;
    bool select = false;
    XSQLDA* out() { return reinterpret_cast<XSQLDA*>(outBlock.data()); }
};

// An XSQLDA ends in an array of variable length, so it is laid out in zeroed bytes with room for
// at least one column. The pointer holds until block is assigned again.
XSQLDA* newSqlda(std::vector<char>& block, int columns)
{
    block.assign(XSQLDA_LENGTH(std::max(1, columns)), 0);
    auto* da = reinterpret_cast<XSQLDA*>(block.data());
    da->version = SQLDA_VERSION1;
    // sqln is the room available; the library reports the columns it found in sqld.
    da->sqln = short(std::max(1, columns));
    return da;
}

void bindOutput(Prepared& p)
{
    XSQLDA* da = p.out();
    p.buffers.resize(size_t(da->sqld));
    p.nulls.resize(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        // The 2 extra bytes hold the length in front of a VARYING value, which sqllen leaves out:
        // a sqllen of 10 needs 12 bytes.
        p.buffers[size_t(i)].resize(size_t(da->sqlvar[i].sqllen) + 2);
        da->sqlvar[i].sqldata = p.buffers[size_t(i)].data();
        da->sqlvar[i].sqlind = &p.nulls[size_t(i)];
    }
}

} // namespace

Replayed replay(const SentLog& log)
{
    Replayed r;
    ISC_STATUS_ARRAY st{};
    QElapsedTimer t;
    t.start();
    // The library wants handles zeroed before it fills them, and a handle still 0 later marks an
    // attachment that failed.
    std::vector<isc_db_handle> dbs(log.databases.size(), 0);
    std::vector<isc_tr_handle> trs(log.databases.size(), 0);
    for (size_t i = 0; i < dbs.size(); ++i)
        if (isc_attach_database(st, short(log.databases[i].size()), log.databases[i].constData(), &dbs[i],
                                short(log.parameters[i].size()), log.parameters[i].constData()))
            ++r.failures;
    // Gives the attachment's transaction, starting it at first need with default parameters. Null
    // for an index out of range, a failed attachment or a failed start; the entry is then skipped,
    // and a failed start is tried again at the next entry.
    auto transaction = [&](int database) -> isc_tr_handle* {
        if (database < 0 || size_t(database) >= dbs.size() || !dbs[size_t(database)])
            return nullptr;
        isc_tr_handle& tr = trs[size_t(database)];
        if (!tr && isc_start_transaction(st, &tr, 1, &dbs[size_t(database)], 0, nullptr))
            ++r.failures;
        return tr ? &tr : nullptr;
    };
    // One slot per log entry, so that an Execute's index into the log serves here too. Slots stay
    // null for other kinds and for failed prepares, whose executions are then passed over.
    std::vector<std::unique_ptr<Prepared>> prepared(log.sent.size());
    for (size_t n = 0; n < log.sent.size(); ++n) {
        const Sent& e = log.sent[n];
        isc_tr_handle* tr = transaction(e.database);
        if (!tr)
            continue;
        isc_db_handle* db = &dbs[size_t(e.database)];
        if (e.kind == Sent::Immediate) {
            ++r.statements;
            // Length 0 tells the library that the text ends at its null byte; 3 is the SQL
            // dialect.
            if (isc_dsql_execute_immediate(st, db, tr, 0, e.sql.constData(), 3, nullptr))
                ++r.failures;
        } else if (e.kind == Sent::Prepare) {
            ++r.statements;
            auto p = std::make_unique<Prepared>();
            XSQLDA* da = newSqlda(p->outBlock, 20);
            if (isc_dsql_allocate_statement(st, db, &p->handle) ||
                isc_dsql_prepare(st, tr, &p->handle, 0, e.sql.constData(), 3, da)) {
                ++r.failures;
                continue;
            }
            // With 30 columns, sqld is 30 against a sqln of 20: the block is made again for 30 and
            // described anew, before any buffer is bound.
            if (da->sqld > da->sqln) {
                da = newSqlda(p->outBlock, da->sqld);
                isc_dsql_describe(st, &p->handle, 1, da);
            }
            bindOutput(*p);
            const char items[] = {isc_info_sql_stmt_type};
            char info[16];
            isc_dsql_sql_info(st, &p->handle, sizeof items, items, sizeof info, info);
            // The reply is the item's byte, a two-byte length at info + 1 and the value from info
            // + 3, in the byte order isc_vax_integer reads.
            const int type = info[0] == isc_info_sql_stmt_type ? int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2)))) : 0;
            p->select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
            prepared[n] = std::move(p);
        } else if (e.prepared >= 0 && size_t(e.prepared) < prepared.size() && prepared[size_t(e.prepared)]) {
            Prepared& p = *prepared[size_t(e.prepared)];
            ++r.executions;
            std::vector<char> inBlock;
            XSQLDA* in = newSqlda(inBlock, int(e.values.size()));
            in->sqld = short(e.values.size());
            std::vector<QByteArray> data(e.values.size());
            std::vector<short> nulls(e.values.size());
            for (size_t i = 0; i < e.values.size(); ++i) {
                const SentValue& v = e.values[i];
                XSQLVAR& var = in->sqlvar[i];
                var.sqltype = v.type;
                var.sqlscale = v.scale;
                var.sqlsubtype = v.subtype;
                var.sqllen = v.length;
                data[i] = v.data;
                // Room for the whole declared length plus a VARYING prefix, also for a null, whose
                // recorded data is empty. The pointer is taken after the resize, which may move
                // the bytes.
                data[i].resize(std::max<qsizetype>(data[i].size(), v.length + 2));
                var.sqldata = data[i].data();
                nulls[i] = v.isNull ? -1 : 0;
                var.sqlind = &nulls[i];
            }
            XSQLDA* input = e.values.empty() ? nullptr : in;
            // A select opens a cursor to fetch from; other statements return at most one row,
            // straight into the output buffers through execute2.
            if (p.select) {
                if (isc_dsql_execute(st, tr, &p.handle, 1, input)) {
                    ++r.failures;
                    continue;
                }
                // The count is tested before the fetch, so a step that read 50 rows of a larger
                // result reads 50 here too.
                for (long k = 0; k < e.fetched && isc_dsql_fetch(st, &p.handle, 1, p.out()) == 0; ++k)
                    ++r.rows;
                // Closes the cursor but keeps the statement prepared, so that a later entry can
                // execute it again.
                isc_dsql_free_statement(st, &p.handle, DSQL_close);
            } else if (isc_dsql_execute2(st, tr, &p.handle, 1, input, p.out()->sqld ? p.out() : nullptr)) {
                ++r.failures;
            }
        }
    }
    r.ms = double(t.nsecsElapsed()) / 1e6;
    // The order matters: Firebird refuses to detach while a transaction is open, so the commits
    // come before the detaches.
    for (auto& p : prepared)
        if (p && p->handle)
            isc_dsql_free_statement(st, &p->handle, DSQL_drop);
    for (isc_tr_handle& tr : trs)
        if (tr)
            isc_commit_transaction(st, &tr);
    for (isc_db_handle& db : dbs)
        if (db)
            isc_detach_database(st, &db);
    return r;
}

} // namespace bench
