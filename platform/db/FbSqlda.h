#pragma once
// The client library's descriptors of a statement's columns and parameters (XSQLDA), and what
// the values they describe take: their sizes, the server's day numbers, the scale of decimals.

#include <ibase.h>

#include <memory>

namespace lp::fb {

// A descriptor block for count variables (at least one), its version and size set.
std::unique_ptr<char[]> allocSqlda(int count);
inline XSQLDA* sqlda(const std::unique_ptr<char[]>& block) { return reinterpret_cast<XSQLDA*>(block.get()); }

// The bytes the variable's value takes (a VARCHAR with its length).
int storageSize(const XSQLVAR& v);

constexpr int kDateOffset = 2400001;   // Julian day of 17 November 1858, day 0 of the server

inline double power10(int n)
{
    double r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace lp::fb
