#pragma once
// The system-allocated wide string that libraries of the suite hand back through an out
// parameter: a length-prefixed, zero-terminated UTF-16 buffer. The library that fills it allocates
// it with allocWideString, the caller releases it with freeWideString; the two may live in
// different libraries, so both go through these functions and never through new or malloc.

#include <QString>

extern "C" {

using LpWideString = char16_t*;

// A new string holding length characters of text (text may be null: the string is then blank).
LpWideString lpAllocWideString(const char16_t* text, unsigned int length);
// Releases a string made by lpAllocWideString; null is allowed.
void lpFreeWideString(LpWideString string);
// Characters in the string (0 for null).
unsigned int lpWideStringLength(LpWideString string);

}

namespace lp {

inline LpWideString allocWideString(const QString& text)
{
    return lpAllocWideString(reinterpret_cast<const char16_t*>(text.utf16()), unsigned(text.size()));
}

inline QString wideStringText(LpWideString string)
{
    return string ? QString::fromUtf16(string, qsizetype(lpWideStringLength(string))) : QString();
}

// Owns a wide string received through an out parameter and releases it.
class WideStringHolder {
public:
    WideStringHolder() = default;
    ~WideStringHolder() { lpFreeWideString(m_string); }
    WideStringHolder(const WideStringHolder&) = delete;
    WideStringHolder& operator=(const WideStringHolder&) = delete;
    LpWideString* out() { return &m_string; }
    QString text() const { return wideStringText(m_string); }

private:
    LpWideString m_string = nullptr;
};

} // namespace lp
