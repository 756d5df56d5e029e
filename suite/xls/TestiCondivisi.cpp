#include "suite/xls/TestiCondivisi.h"

#include "suite/xls/RecordBiff.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace xls {

namespace {

constexpr std::uint16_t RecSst = 0x00FC, RecContinue = 0x003C, RecExtsst = 0x00FF;
constexpr qsizetype DimensioneBlocco = qsizetype(1) << 20;
constexpr size_t PostiIniziali = size_t(1) << 12;

// A hash of the stored form, eight bytes at a time.
std::uint32_t hashDi(const char* p, qsizetype n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(n);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 32;
    }
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    return std::uint32_t(h);
}

// The SST record, split in CONTINUE records where it does not fit one record; a text split in
// two starts its second part with its option byte again.
class RecordTesti {
public:
    explicit RecordTesti(QByteArray& out) : m_out(out) {}

    void apri(std::uint16_t tipo)
    {
        m_inizio = m_out.size();
        m_out.append(char(tipo & 0xFF)).append(char(tipo >> 8)).append(2, '\0');
        m_lunghezza = 0;
    }
    void chiudi()
    {
        m_out[m_inizio + 2] = char(m_lunghezza & 0xFF);
        m_out[m_inizio + 3] = char(m_lunghezza >> 8);
    }
    void continua()
    {
        chiudi();
        apri(RecContinue);
    }
    int spazio() const { return MassimoDatiRecord - m_lunghezza; }
    void dati(const char* p, qsizetype n)
    {
        m_out.append(p, n);
        m_lunghezza += int(n);
    }
    void u8(std::uint8_t v) { dati(reinterpret_cast<const char*>(&v), 1); }
    void u16(std::uint16_t v)
    {
        char b[2];
        poni16(b, v);
        dati(b, 2);
    }
    void u32(std::uint32_t v)
    {
        char b[4];
        poni32(b, v);
        dati(b, 4);
    }
    // Returns the text's position in the stream and in its record (for EXTSST).
    std::pair<std::uint32_t, std::uint16_t> testo(const char* forma, qsizetype byte, bool compresso)
    {
        const int larghezza = compresso ? 1 : 2;
        const qsizetype caratteri = byte / larghezza;
        if (spazio() < 3 + larghezza)
            continua();
        const auto posizione = std::make_pair(std::uint32_t(m_out.size()), std::uint16_t(m_out.size() - m_inizio));
        u16(std::uint16_t(caratteri));
        u8(compresso ? 0 : 1);
        qsizetype da = 0;
        while (da < caratteri) {
            const qsizetype n = std::min<qsizetype>(caratteri - da, spazio() / larghezza);
            if (n == 0) {
                continua();
                u8(compresso ? 0 : 1);
                continue;
            }
            dati(forma + da * larghezza, n * larghezza);
            da += n;
        }
        return posizione;
    }

private:
    QByteArray& m_out;
    qsizetype m_inizio = 0;
    int m_lunghezza = 0;
};

} // namespace

TestiCondivisi::TestiCondivisi() : m_posti(PostiIniziali, 0) {}
TestiCondivisi::~TestiCondivisi() = default;

const char* TestiCondivisi::conserva(const char* forma, qsizetype byte)
{
    if (byte > m_liberoNelBlocco) {
        const qsizetype dimensione = std::max(DimensioneBlocco, byte);
        m_blocchi.push_back(std::make_unique<char[]>(size_t(dimensione)));
        m_fineBlocco = m_blocchi.back().get();
        m_liberoNelBlocco = dimensione;
    }
    char* dove = m_fineBlocco;
    std::memcpy(dove, forma, size_t(byte));
    m_fineBlocco += byte;
    m_liberoNelBlocco -= byte;
    return dove;
}

void TestiCondivisi::raddoppia()
{
    std::vector<std::uint32_t> posti(m_posti.size() * 2, 0);
    const size_t maschera = posti.size() - 1;
    for (size_t k = 0; k < m_voci.size(); ++k) {
        size_t i = (m_voci[k].impronta >> 1) & maschera;
        while (posti[i] != 0)
            i = (i + 1) & maschera;
        posti[i] = std::uint32_t(k + 1);
    }
    m_posti = std::move(posti);
}

std::optional<std::uint32_t> TestiCondivisi::indice(const char* forma, qsizetype byte, bool compresso)
{
    const std::uint32_t impronta = (hashDi(forma, byte) & ~1u) | (compresso ? 1u : 0u);
    const size_t maschera = m_posti.size() - 1;
    size_t i = (impronta >> 1) & maschera;
    for (; m_posti[i] != 0; i = (i + 1) & maschera) {
        const Voce& v = m_voci[m_posti[i] - 1];
        if (v.impronta == impronta && qsizetype(v.byte) == byte && (byte == 0 || std::memcmp(v.dati, forma, size_t(byte)) == 0)) {
            ++m_usi;
            return m_posti[i] - 1;
        }
    }
    // Past the limit of distinct texts a new text goes in its cell's own record, when it fits one.
    if (size() >= m_massimo && 6 + 3 + byte <= MassimoDatiRecord)
        return std::nullopt;
    ++m_usi;
    const auto nuovo = std::uint32_t(m_voci.size());
    m_voci.push_back({byte > 0 ? conserva(forma, byte) : nullptr, std::uint32_t(byte), impronta});
    m_posti[i] = nuovo + 1;
    if (m_voci.size() * 2 > m_posti.size())
        raddoppia();
    return nuovo;
}

void TestiCondivisi::scrivi(QByteArray& g) const
{
    // The index Excel uses to find the texts quickly: every perSecchio-th text's position.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> secchi;
    const std::uint32_t perSecchio = std::max<std::uint32_t>(8, std::uint32_t((m_voci.size() + 127) / 128));
    RecordTesti sst(g);
    sst.apri(RecSst);
    sst.u32(m_usi);
    sst.u32(std::uint32_t(m_voci.size()));
    for (size_t i = 0; i < m_voci.size(); ++i) {
        const Voce& v = m_voci[i];
        const auto posizione = sst.testo(v.dati, qsizetype(v.byte), v.impronta & 1u);
        if (i % perSecchio == 0)
            secchi.push_back(posizione);
    }
    sst.chiudi();
    RecordBiff extsst(RecExtsst);
    extsst.u16(std::uint16_t(perSecchio));
    for (const auto& [assoluta, nelRecord] : secchi)
        extsst.u32(assoluta).u16(nelRecord).u16(0);
    g += extsst.bytes();
}

} // namespace xls
