/*
 * Stands in front of the Firebird client library by defining functions with its names, so that
 * calls resolved here are counted and, while recording, logged before the result goes back to the
 * caller. Each wrapper finds the library's own function through real and forwards to it. Handles
 * tie the calls together: attach gives a database its index, allocate ties a statement to that
 * database, prepare and execute note their places in the log, and fetch adds rows to the last
 * execute. Counting runs at all times, recording between startRecording and stopRecording.
 */
#include "bench/support/StatementCount.h"

#include <ibase.h>

#include <QDataStream>
#include <QFile>

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <vector>

namespace {

bench::Statements g_counts;
bool g_recording = false;
bench::SentLog g_log;
std::map<isc_db_handle, int> g_databases;           // attachment handle: its index in the log
std::map<isc_stmt_handle, int> g_statementDatabase;  // statement handle: its attachment's index
std::map<isc_stmt_handle, int> g_prepared;           // statement handle: its last Prepare in the log
std::map<isc_stmt_handle, int> g_executed;           // statement handle: its last Execute in the log

// Gives -1 for an attachment made before the recording began.
int databaseOf(isc_db_handle h)
{
    const auto i = g_databases.find(h);
    return i == g_databases.end() ? -1 : i->second;
}

// Logs an execution with copies of its input values, since the caller may reuse its buffers. A
// statement prepared before the recording began is left out, because there is no Prepare entry to
// refer to.
void recordExecute(isc_stmt_handle st, const XSQLDA* in)
{
    if (!g_recording || !g_prepared.count(st))
        return;
    bench::Sent e;
    e.kind = bench::Sent::Execute;
    e.database = g_statementDatabase.count(st) ? g_statementDatabase[st] : -1;
    e.prepared = g_prepared[st];
    for (int i = 0; in && i < in->sqld; ++i) {
        const XSQLVAR& v = in->sqlvar[i];
        bench::SentValue value;
        value.type = v.sqltype;
        value.scale = v.sqlscale;
        value.subtype = v.sqlsubtype;
        value.length = v.sqllen;
        // The low bit of sqltype says that the column may be null: SQL_VARYING is 448, its
        // nullable form 449. Without that bit the indicator is not consulted.
        value.isNull = (v.sqltype & 1) && v.sqlind && *v.sqlind == -1;
        if (!value.isNull && v.sqldata) {
            // A VARYING value starts with its two-byte length, which sqllen leaves out; the mask
            // drops the nullable bit before comparing.
            const int bytes = (v.sqltype & ~1) == SQL_VARYING ? v.sqllen + 2 : v.sqllen;
            value.data = QByteArray(v.sqldata, bytes);
        }
        e.values.push_back(value);
    }
    // The size before the push is the index the new entry takes.
    g_executed[st] = int(g_log.sent.size());
    g_log.sent.push_back(std::move(e));
}
// The library's own functions call each other through the same names (execute calls execute2):
// only the outermost call counts.
thread_local int g_depth = 0;

// Raises the depth for the length of a wrapper and counts when it was 0. If execute calls execute2
// inside the library, execute counts and sets the depth to 1, execute2 sees 1 and does not count,
// and the destructors bring it back to 0.
struct Outer {
    explicit Outer(long& counter)
    {
        if (g_depth++ == 0)
            ++counter;
    }
    ~Outer() { --g_depth; }
};

// RTLD_NEXT searches the objects after this one in lookup order, so the wrapper finds the
// library's function and not itself. The bytes are copied because standard C++ does not guarantee
// a cast from an object pointer to a function pointer.
template <typename F>
F real(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*));
    void* p = dlsym(RTLD_NEXT, name);
    F f;
    __builtin_memcpy(&f, &p, sizeof f);
    return f;
}

} // namespace

namespace bench {

Statements statements() { return g_counts; }
// Clears the counts and leaves a running recording alone.
void resetStatements() { g_counts = {}; }

// Call it before the attachments and prepares that are to be replayed, as the maps learn from
// calls made while recording. The maps are emptied with the log because their indexes point into
// it.
void startRecording()
{
    g_log = SentLog{};
    g_databases.clear();
    g_statementDatabase.clear();
    g_prepared.clear();
    g_executed.clear();
    g_recording = true;
}

// Returns a copy; the log itself stays until the next startRecording.
SentLog stopRecording()
{
    g_recording = false;
    return g_log;
}

// Integers whose size depends on the platform are written with fixed widths, and load reads the
// same sequence: databases, entry count and blobs opened, then the entries, with their value count
// ahead of the values.
void SentLog::save(const QString& file) const
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QDataStream out(&f);
    out << qint32(databases.size());
    for (size_t i = 0; i < databases.size(); ++i)
        out << databases[i] << parameters[i];
    out << qint32(sent.size()) << qint64(blobsOpened);
    for (const Sent& e : sent) {
        out << qint32(e.kind) << qint32(e.database) << qint32(e.prepared) << e.sql << qint64(e.fetched)
            << qint32(e.values.size());
        for (const SentValue& v : e.values)
            out << v.type << v.scale << v.subtype << v.length << v.isNull << v.data;
    }
}

// A file that cannot be opened gives an empty log.
SentLog SentLog::load(const QString& file)
{
    SentLog log;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return log;
    QDataStream in(&f);
    qint32 n = 0;
    in >> n;
    for (qint32 i = 0; i < n; ++i) {
        QByteArray name, parameters;
        in >> name >> parameters;
        log.databases.push_back(name);
        log.parameters.push_back(parameters);
    }
    qint64 blobs = 0;
    in >> n >> blobs;
    // By now n holds the number of entries, no longer that of databases.
    log.blobsOpened = long(blobs);
    // Reading past the end sets the stream's status, so a file cut short ends the loop instead of
    // adding entries up to the stored count.
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        Sent e;
        qint32 kind = 0, database = 0, prepared = 0, values = 0;
        qint64 fetched = 0;
        in >> kind >> database >> prepared >> e.sql >> fetched >> values;
        e.kind = Sent::Kind(kind);
        e.database = database;
        e.prepared = prepared;
        e.fetched = long(fetched);
        for (qint32 k = 0; k < values; ++k) {
            SentValue v;
            in >> v.type >> v.scale >> v.subtype >> v.length >> v.isNull >> v.data;
            e.values.push_back(v);
        }
        log.sent.push_back(std::move(e));
    }
    return log;
}

} // namespace bench

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* s, short length, const ISC_SCHAR* name, isc_db_handle* db, short dpbLength,
                               const ISC_SCHAR* dpb)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short, const ISC_SCHAR*);
    // Looked up at the first call and kept for the later ones; the other wrappers do the same.
    static const F f = real<F>("isc_attach_database");
    const ISC_STATUS r = f(s, length, name, db, dpbLength, dpb);
    // The handle has its value once the call has succeeded, so the recording comes after it.
    if (g_recording && r == 0) {
        g_databases[*db] = int(g_log.databases.size());
        // A length of 0 means a name ended by a null byte.
        g_log.databases.push_back(length > 0 ? QByteArray(name, length) : QByteArray(name));
        g_log.parameters.push_back(QByteArray(dpb, dpbLength));
    }
    return r;
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* s, isc_db_handle* db, isc_stmt_handle* st)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_stmt_handle*);
    static const F f = real<F>("isc_dsql_allocate_statement");
    const ISC_STATUS r = f(s, db, st);
    // The link is made here because a prepare receives the transaction and the statement, but not
    // the attachment.
    if (g_recording && r == 0)
        g_statementDatabase[*st] = databaseOf(*db);
    return r;
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* s, isc_stmt_handle* st, unsigned short version, const XSQLDA* da)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static const F f = real<F>("isc_dsql_fetch");
    const ISC_STATUS r = f(s, st, version, da);
    // A result of 0 is a row; the end of the cursor gives another code and is not counted.
    if (g_recording && r == 0)
        if (const auto i = g_executed.find(*st); i != g_executed.end())
            ++g_log.sent[size_t(i->second)].fetched;
    return r;
}

ISC_STATUS isc_open_blob2(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, isc_blob_handle* blob, ISC_QUAD* id,
                          ISC_USHORT bpbLength, const ISC_UCHAR* bpb)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_tr_handle*, isc_blob_handle*, ISC_QUAD*, ISC_USHORT,
                             const ISC_UCHAR*);
    static const F f = real<F>("isc_open_blob2");
    // Counted before the call, whether or not it succeeds. The log carries the number, but replay
    // opens no blobs.
    if (g_recording)
        ++g_log.blobsOpened;
    return f(s, db, tr, blob, id, bpbLength, bpb);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short len, const ISC_SCHAR* sql,
                            unsigned short dialect, XSQLDA* da)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const ISC_SCHAR*,
                             unsigned short, XSQLDA*);
    static const F f = real<F>("isc_dsql_prepare");
    // A failed prepare still counts, while the log takes successful ones alone.
    Outer o(g_counts.prepares);
    const ISC_STATUS r = f(s, tr, st, len, sql, dialect, da);
    if (g_recording && r == 0) {
        bench::Sent e;
        e.kind = bench::Sent::Prepare;
        e.database = g_statementDatabase.count(*st) ? g_statementDatabase[*st] : -1;
        e.sql = len > 0 ? QByteArray(sql, len) : QByteArray(sql);
        g_prepared[*st] = int(g_log.sent.size());
        // The statement now has a new text, so fetches must not be added to an execution of the
        // old one.
        g_executed.erase(*st);
        g_log.sent.push_back(std::move(e));
    }
    return r;
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short v, const XSQLDA* in)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute");
    // Read before Outer raises the depth; afterwards it would no longer be 0. This keeps an
    // execute2 called from within execute from being logged twice.
    const bool outer = g_depth == 0;
    Outer o(g_counts.executes);
    const ISC_STATUS r = f(s, tr, st, v, in);
    if (outer && r == 0)
        recordExecute(*st, in);
    return r;
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short v, const XSQLDA* in,
                             const XSQLDA* out)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute2");
    // Taken at depth 0 when the program calls execute2 itself, so that such a call is logged here.
    const bool outer = g_depth == 0;
    Outer o(g_counts.executes);
    const ISC_STATUS r = f(s, tr, st, v, in, out);
    if (outer && r == 0)
        recordExecute(*st, in);
    return r;
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, unsigned short len,
                                      const ISC_SCHAR* sql, unsigned short dialect, const XSQLDA* da)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_tr_handle*, unsigned short, const ISC_SCHAR*,
                             unsigned short, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute_immediate");
    const bool outer = g_depth == 0;
    // One immediate call counts as a prepare and as an execute. The prepare is added by hand
    // because a second Outer would find the depth already raised.
    if (outer)
        ++g_counts.prepares;
    Outer o(g_counts.executes);
    const ISC_STATUS r = f(s, db, tr, len, sql, dialect, da);
    if (outer && g_recording && r == 0) {
        bench::Sent e;
        e.kind = bench::Sent::Immediate;
        e.database = databaseOf(*db);
        e.sql = len > 0 ? QByteArray(sql, len) : QByteArray(sql);
        g_log.sent.push_back(std::move(e));
    }
    return r;
}

ISC_STATUS isc_start_multiple(ISC_STATUS* s, isc_tr_handle* tr, short count, void* vector)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, short, void*);
    static const F f = real<F>("isc_start_multiple");
    // Counts one transaction per call, however many databases it spans.
    Outer o(g_counts.transactions);
    return f(s, tr, count, vector);
}

// The variable arguments are (database handle, parameter length, parameters) per database; they
// go on as the block the library's isc_start_multiple takes.
ISC_STATUS isc_start_transaction(ISC_STATUS* s, isc_tr_handle* tr, short count, ...)
{
    // The library reads the array through a void pointer, so the order and types of these fields
    // must match its own block.
    struct Teb {
        isc_db_handle* db;
        long length;
        const char* tpb;
    };
    // A count of zero or less gives an empty list, and no variable argument is read.
    std::vector<Teb> tebs(size_t(count > 0 ? count : 0));
    va_list args;
    va_start(args, count);
    for (Teb& t : tebs) {
        t.db = va_arg(args, isc_db_handle*);
        // A short passed through the ellipsis arrives as an int, so it is read as one and then
        // widened.
        t.length = long(va_arg(args, int));
        t.tpb = va_arg(args, const char*);
    }
    va_end(args);
    // Variable arguments cannot be passed on to the library's own isc_start_transaction, so the
    // call goes to isc_start_multiple, where the transaction is counted.
    return isc_start_multiple(s, tr, count, tebs.data());
}

} // extern "C"
