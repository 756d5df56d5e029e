#pragma once
// The table of shared texts of the older spreadsheet format (SST): each distinct text once, in
// order of first use, found again by its stored form, the characters as the format writes them
// (one byte each when every character is below 256, UTF-16LE otherwise). The texts are kept in
// blocks that never move, each after a word that gives its size and form, up to a number of
// distinct texts; past it a new text that fits its cell's own record is not kept, so memory stays
// bounded. The table is written to the file a record at a time, without a copy of it in memory.

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace xls {

class TestiCondivisi {
public:
    TestiCondivisi();
    ~TestiCondivisi();
    TestiCondivisi(const TestiCondivisi&) = delete;
    TestiCondivisi& operator=(const TestiCondivisi&) = delete;

    // The text's place in the table, added when new; nothing when the table holds its maximum of
    // distinct texts and the text fits a cell's own record (LABEL). byte is the stored form's size.
    std::optional<std::uint32_t> indice(const char* forma, qsizetype byte, bool compresso);

    // Distinct texts kept (262,144 unless changed).
    void impostaMassimo(qsizetype massimo) { m_massimo = massimo; }
    std::uint32_t usi() const { return m_usi; }
    qsizetype size() const { return qsizetype(m_voci.size()); }

    // The bytes of the SST record with its CONTINUE records.
    std::uint64_t dimensione() const;
    // The EXTSST record that indexes the SST written at that offset of the stream.
    QByteArray indiceRapido(std::uint64_t inizio) const;
    // Writes the SST record with its CONTINUE records; false when a write failed.
    bool scrivi(QIODevice& out) const;

private:
    // What precedes each text in its block: its stored size, and whether it is one byte a character.
    static constexpr std::uint32_t Compresso = 0x80000000u;
    const char* conserva(const char* forma, qsizetype byte, bool compresso);
    void raddoppia();
    template <typename Emetti>
    void percorri(Emetti& emetti, std::uint64_t inizio, std::vector<std::pair<std::uint32_t, std::uint16_t>>* secchi) const;
    std::uint32_t perSecchio() const;

    std::vector<const char*> m_voci;      // each text's size word, in order of first use
    std::vector<std::uint32_t> m_posti;   // open addressing: a text's index + 1, 0 where free
    std::vector<std::unique_ptr<char[]>> m_blocchi;
    qsizetype m_liberoNelBlocco = 0;
    char* m_fineBlocco = nullptr;
    std::uint32_t m_usi = 0;
    qsizetype m_massimo = 1 << 18;
};

} // namespace xls
