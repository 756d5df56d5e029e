/*
 * Allocates, measures and frees strings whose length sits just before the first character, so the
 * pointer handed out is not the one malloc returned.
 */
#include "platform/WideString.h"

#include <cstdlib>
#include <cstring>

extern "C" {

// Layout: a 4-byte length, then the characters and a terminating zero; the pointer handed out is
// the first character.
LpWideString lpAllocWideString(const char16_t* text, unsigned int length)
{
    // Three characters take 4 + (3 + 1) * 2 = 12 bytes. Widening length first keeps the + 1 from
    // wrapping.
    auto* block = static_cast<char*>(std::malloc(sizeof(unsigned int) + (size_t(length) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    std::memcpy(block, &length, sizeof length);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(unsigned int));
    if (text)
        std::memcpy(chars, text, size_t(length) * sizeof(char16_t));
    else
        for (unsigned int i = 0; i < length; ++i)
            chars[i] = u' ';
    chars[length] = 0;
    return chars;
}

void lpFreeWideString(LpWideString string)
{
    // Steps back over the length to the start of the block, the only address free() accepts.
    if (string)
        std::free(reinterpret_cast<char*>(string) - sizeof(unsigned int));
}

unsigned int lpWideStringLength(LpWideString string)
{
    if (!string)
        return 0;
    unsigned int length;
    std::memcpy(&length, reinterpret_cast<char*>(string) - sizeof(unsigned int), sizeof length);
    return length;
}

}
