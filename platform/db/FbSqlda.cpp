/*
 * Allocates descriptors and tells how many bytes a described value occupies.
 */
#include "platform/db/FbSqlda.h"

#include <cstring>

namespace lp::fb {

std::unique_ptr<char[]> allocSqlda(int count)
{
    const int n = count < 1 ? 1 : count;
    auto block = std::make_unique<char[]>(XSQLDA_LENGTH(n));
    std::memset(block.get(), 0, XSQLDA_LENGTH(n));
    XSQLDA* da = reinterpret_cast<XSQLDA*>(block.get());
    da->version = SQLDA_VERSION1;
    // The library compares this room with the count it finds and reports that count in sqld, so
    // callers can allocate again.
    da->sqln = short(n);
    return block;
}

// Record offsets, compact slots and NULL parameter buffers all rest on these sizes.
int storageSize(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING: return v.sqllen + 2;
    case SQL_TEXT: return v.sqllen;
    case SQL_SHORT: return 2;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_BOOLEAN: return 1;
    default: return 8;   // INT64, DOUBLE, D_FLOAT, TIMESTAMP, BLOB, ARRAY
    }
}

} // namespace lp::fb
