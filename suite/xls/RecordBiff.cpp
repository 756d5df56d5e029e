/*
 * Packs values and texts into the byte layout of the older format. A record gathers its data
 * through chained calls and gets its header only in bytes(), when the length is known. The width
 * of a character, one byte or two, is decided for the whole text.
 */
#include "suite/xls/RecordBiff.h"

#include "platform/CodePage.h"

#include <array>
#include <cstring>

namespace xls {

bool testoCompresso(QStringView testo)
{
    for (QChar c : testo)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool formaTesto(QStringView testo, QByteArray& forma)
{
    const bool compresso = testoCompresso(testo);
    forma.resize(compresso ? testo.size() : 2 * testo.size());
    char* p = forma.data();
    for (QChar c : testo) {
        if (compresso)
            *p++ = char(c.unicode());
        else
            p = poni16(p, c.unicode());
    }
    return compresso;
}

namespace {

// The character of each byte of the code page, as the program reads its texts.
const std::array<char16_t, 256>& caratteriWin1252()
{
    static const std::array<char16_t, 256> caratteri = [] {
        char byte[256];
        for (int b = 0; b < 256; ++b)
            byte[b] = char(b);
        const QString testo = lp::fromWin1252(byte, 256);
        std::array<char16_t, 256> c{};
        for (int b = 0; b < 256; ++b)
            c[size_t(b)] = testo[b].unicode();
        return c;
    }();
    return caratteri;
}

} // namespace

FormaTesto formaTestoWin1252(const char* testo, qsizetype lunghezza, QByteArray& appoggio)
{
    const auto& caratteri = caratteriWin1252();
    const auto* byte = reinterpret_cast<const unsigned char*>(testo);
    // Plain ASCII eight bytes at a time, then each byte by its character.
    qsizetype i = 0;
    // The mask tests the top bit of eight bytes at once. A block holding a byte from 0x80 up stops
    // the loop with i still at its start, and the next loop goes on from there.
    for (; i + 8 <= lunghezza; i += 8) {
        std::uint64_t otto;
        std::memcpy(&otto, testo + i, sizeof otto);
        if (otto & 0x8080808080808080ull)
            break;
    }
    while (i < lunghezza && caratteri[byte[i]] <= 0xFF)
        ++i;
    if (i == lunghezza)
        return {testo, lunghezza, true};
    // A single character above 0xFF puts the whole text in two bytes each, so the conversion
    // restarts from 0: three bytes become six.
    appoggio.resize(2 * lunghezza);
    char* p = appoggio.data();
    for (qsizetype k = 0; k < lunghezza; ++k)
        p = poni16(p, caratteri[byte[k]]);
    return {appoggio.constData(), appoggio.size(), false};
}

RecordBiff& RecordBiff::testo(QStringView t, int byteLunghezza)
{
    // The length counts characters, not bytes, and must fit its field: up to 255 in one byte,
    // 65,535 in two.
    if (byteLunghezza == 1)
        u8(std::uint8_t(t.size()));
    else
        u16(std::uint16_t(t.size()));
    const bool compresso = testoCompresso(t);
    u8(compresso ? 0 : 1);
    for (QChar c : t) {
        if (compresso)
            u8(std::uint8_t(c.unicode()));
        else
            u16(c.unicode());
    }
    return *this;
}

QByteArray RecordBiff::bytes() const
{
    QByteArray out;
    out.reserve(4 + m_dati.size());
    // Low byte first; the length leaves out these four header bytes, so 300 bytes of data give 2C
    // 01.
    out.append(char(m_tipo & 0xFF)).append(char(m_tipo >> 8));
    out.append(char(m_dati.size() & 0xFF)).append(char((m_dati.size() >> 8) & 0xFF));
    out.append(m_dati);
    return out;
}

} // namespace xls
