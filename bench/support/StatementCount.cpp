/*
 * Counts calls to the client library by defining functions with the library's own names, which the
 * executable's calls reach first. Each wrapper looks up the real function once, adds to the shared
 * g_counts if it is the outermost call on its thread, and passes the arguments on.
 * isc_start_transaction alone has no lookup: it repacks its arguments and leaves the counting to
 * isc_start_multiple.
 */
#include "bench/support/StatementCount.h"

#include <ibase.h>

#include <cstdarg>
#include <dlfcn.h>
#include <vector>

namespace {

bench::Statements g_counts;
// The library's own functions call each other through the same names (execute calls execute2):
// only the outermost call counts.
thread_local int g_depth = 0;

// Lives for the length of one wrapped call. When execute calls execute2 through these wrappers,
// the depth goes from 0 to 1 and adds one, then from 1 to 2 and adds nothing; the destructors
// bring it back to 0.
struct Outer {
    explicit Outer(long& counter)
    {
        if (g_depth++ == 0)
            ++counter;
    }
    ~Outer() { --g_depth; }
};

template <typename F>
F real(const char* name)
{
    static_assert(sizeof(F) == sizeof(void*));
    // RTLD_NEXT searches the objects after the one making the call, so it finds the library's
    // function and not the wrapper of the same name, which would call itself without end.
    void* p = dlsym(RTLD_NEXT, name);
    F f;
    __builtin_memcpy(&f, &p, sizeof f);
    return f;
}

} // namespace

namespace bench {

Statements statements() { return g_counts; }
void resetStatements() { g_counts = {}; }

} // namespace bench

extern "C" {

ISC_STATUS isc_dsql_prepare(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short len, const ISC_SCHAR* sql,
                            unsigned short dialect, XSQLDA* da)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const ISC_SCHAR*,
                             unsigned short, XSQLDA*);
    static const F f = real<F>("isc_dsql_prepare");
    // The object has to exist before the real function is called, so that calls made from inside
    // it see a depth above 0.
    Outer o(g_counts.prepares);
    return f(s, tr, st, len, sql, dialect, da);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short v, const XSQLDA* in)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute");
    Outer o(g_counts.executes);
    return f(s, tr, st, v, in);
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* s, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short v, const XSQLDA* in,
                             const XSQLDA* out)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute2");
    Outer o(g_counts.executes);
    return f(s, tr, st, v, in, out);
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* s, isc_db_handle* db, isc_tr_handle* tr, unsigned short len,
                                      const ISC_SCHAR* sql, unsigned short dialect, const XSQLDA* da)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_tr_handle*, unsigned short, const ISC_SCHAR*,
                             unsigned short, const XSQLDA*);
    static const F f = real<F>("isc_dsql_execute_immediate");
    // An immediate execution counts as one prepare and one execution. The depth must be tested
    // before Outer raises it, or the prepare would not be counted.
    if (g_depth == 0)
        ++g_counts.prepares;
    Outer o(g_counts.executes);
    return f(s, db, tr, len, sql, dialect, da);
}

ISC_STATUS isc_start_multiple(ISC_STATUS* s, isc_tr_handle* tr, short count, void* vector)
{
    using F = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, short, void*);
    static const F f = real<F>("isc_start_multiple");
    Outer o(g_counts.transactions);
    return f(s, tr, count, vector);
}

// The variable arguments are (database handle, parameter length, parameters) per database; they
// go on as the block the library's isc_start_multiple takes.
ISC_STATUS isc_start_transaction(ISC_STATUS* s, isc_tr_handle* tr, short count, ...)
{
    struct Teb {
        isc_db_handle* db;
        long length;
        const char* tpb;
    };
    // One entry per database; a count of zero or less gives an empty block and no argument is
    // read.
    std::vector<Teb> tebs(size_t(count > 0 ? count : 0));
    va_list args;
    va_start(args, count);
    for (Teb& t : tebs) {
        t.db = va_arg(args, isc_db_handle*);
        // Integer types narrower than int are promoted when passed as variable arguments, so the
        // length is read as an int and then widened to the field's type.
        t.length = long(va_arg(args, int));
        t.tpb = va_arg(args, const char*);
    }
    va_end(args);
    // This call lands on the wrapper above, where the transaction is counted; counting it here as
    // well would make it two.
    return isc_start_multiple(s, tr, count, tebs.data());
}

} // extern "C"
