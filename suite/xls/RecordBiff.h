#pragma once
// Little-endian bytes of the older spreadsheet format's records: a record is a 16-bit type,
// a 16-bit length and at most 8,224 bytes of data.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace xls {

inline constexpr int MassimoDatiRecord = 8224;

class RecordBiff {
public:
    explicit RecordBiff(std::uint16_t tipo) : m_tipo(tipo) {}

    RecordBiff& u8(std::uint8_t v) { m_dati.append(char(v)); return *this; }
    RecordBiff& u16(std::uint16_t v) { u8(std::uint8_t(v)); return u8(std::uint8_t(v >> 8)); }
    RecordBiff& u32(std::uint32_t v) { u16(std::uint16_t(v)); return u16(std::uint16_t(v >> 16)); }
    RecordBiff& f64(double v);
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

} // namespace xls
