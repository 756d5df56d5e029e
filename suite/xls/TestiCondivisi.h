#pragma once
// The table of shared texts of the older spreadsheet format (SST): each distinct text once, in
// order of first use, found again by its stored form, the characters as the format writes them
// (one byte each when every character is below 256, UTF-16LE otherwise). The texts are kept in
// blocks that never move, up to a number of distinct texts; past it a new text that fits its
// cell's own record is not kept, so memory stays bounded.

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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

    // Appends the SST record (with its CONTINUE records) and the EXTSST index to the workbook's
    // globals, which start at the stream's first byte.
    void scrivi(QByteArray& globali) const;

private:
    struct Voce {
        const char* dati;
        std::uint32_t byte;
        std::uint32_t impronta;   // the hash, its lowest bit the compressed flag
    };
    const char* conserva(const char* forma, qsizetype byte);
    void raddoppia();

    std::vector<Voce> m_voci;
    std::vector<std::uint32_t> m_posti;   // open addressing: a text's index + 1, 0 where free
    std::vector<std::unique_ptr<char[]>> m_blocchi;
    qsizetype m_liberoNelBlocco = 0;
    char* m_fineBlocco = nullptr;
    std::uint32_t m_usi = 0;
    qsizetype m_massimo = 1 << 18;
};

} // namespace xls
