/*
 * Builds single records: the typed appenders collect data bytes, lowest byte first, and bytes()
 * puts type and length before them.
 */
#include "suite/xls/RecordBiff.h"

#include <cstring>

namespace xls {

RecordBiff& RecordBiff::f64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(std::uint32_t(bits));
    return u32(std::uint32_t(bits >> 32));
}

bool testoCompresso(QStringView testo)
{
    for (QChar c : testo)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

RecordBiff& RecordBiff::testo(QStringView t, int byteLunghezza)
{
    // One length byte holds up to 255; sheet names, cut to 31 characters, fit.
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
    out.append(char(m_tipo & 0xFF)).append(char(m_tipo >> 8));
    // The length has 16 bits, and callers must keep the data within MassimoDatiRecord: nothing
    // here splits a record.
    out.append(char(m_dati.size() & 0xFF)).append(char((m_dati.size() >> 8) & 0xFF));
    out.append(m_dati);
    return out;
}

} // namespace xls
