#pragma once
// Little-endian bytes of the older spreadsheet format's records: a record is a 16-bit type,
// a 16-bit length and at most 8,224 bytes of data. Texts are stored one byte a character when
// every character is below 256, in UTF-16LE otherwise.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace xls {

inline constexpr int MassimoDatiRecord = 8224;

class RecordBiff {
public:
    explicit RecordBiff(std::uint16_t tipo) : m_tipo(tipo) {}

    RecordBiff& u8(std::uint8_t v) { m_dati.append(char(v)); return *this; }
    RecordBiff& u16(std::uint16_t v) { u8(std::uint8_t(v)); return u8(std::uint8_t(v >> 8)); }
    RecordBiff& u32(std::uint32_t v) { u16(std::uint16_t(v)); return u16(std::uint16_t(v >> 16)); }
    RecordBiff& byte(const QByteArray& b) { m_dati.append(b); return *this; }
    // A text with its length in one byte (lengthBytes 1) or two (2), its option byte and its
    // characters: 8-bit when every character fits in one byte, UTF-16 otherwise.
    RecordBiff& testo(QStringView testo, int byteLunghezza);

    int dimensione() const { return int(m_dati.size()); }
    // The record as it goes in the stream: header and data.
    QByteArray bytes() const;

private:
    std::uint16_t m_tipo;
    QByteArray m_dati;
};

// True when every character of the text is below 256, so that it is stored one byte each.
bool testoCompresso(QStringView testo);

// The little-endian bytes of a value at p; the result points past them.
template <typename T>
inline char* poni(char* p, T v)
{
    const T le = qToLittleEndian(v);
    std::memcpy(p, &le, sizeof le);
    return p + sizeof le;
}
inline char* poni16(char* p, std::uint16_t v) { return poni(p, v); }
inline char* poni32(char* p, std::uint32_t v) { return poni(p, v); }
inline char* poni64(char* p, std::uint64_t v) { return poni(p, v); }

// A text's characters as the format stores them, in forma; true when they are one byte each.
bool formaTesto(QStringView testo, QByteArray& forma);

// The same of a text in the program's code page (Windows-1252, one byte a character). A text
// whose characters are all below 256 is stored as its own bytes: the result's dati points into
// the text itself; otherwise into appoggio, which holds the UTF-16LE form.
struct FormaTesto {
    const char* dati;
    qsizetype byte;
    bool compresso;
};
FormaTesto formaTestoWin1252(const char* testo, qsizetype lunghezza, QByteArray& appoggio);

} // namespace xls
