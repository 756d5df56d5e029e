/*
 * Keeps each distinct text once, appended to large blocks behind a word with its size and form,
 * and finds it again through an open-addressing table of indexes, by hash and then by bytes.
 * Output runs through one walk over the texts, percorri, with an exchangeable receiver: one counts
 * bytes, the other writes them. Both go through the same splitting code, so the size and the
 * positions for the quick index agree with the bytes written, as long as indice() is not called in
 * between.
 */
#include "suite/xls/TestiCondivisi.h"

#include "suite/xls/RecordBiff.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <utility>

namespace xls {

namespace {

constexpr std::uint16_t RecSst = 0x00FC, RecContinue = 0x003C, RecExtsst = 0x00FF;
constexpr qsizetype DimensioneBlocco = qsizetype(1) << 20;
// A power of two, because probing takes the hash & (size - 1); doubling keeps it one.
constexpr size_t PostiIniziali = size_t(1) << 12;
constexpr qsizetype BloccoScrittura = qsizetype(1) << 16;

// Copied with memcpy because p may have any alignment.
std::uint64_t parola64(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t parola32(const char* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t mescola(std::uint64_t h, std::uint64_t w)
{
    // The product carries bits only upwards; the shift brings the high half back into the low
    // bits.
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

// A hash of the stored form, eight bytes at a time; the last word, or a short text whole, read
// in overlapping parts.
std::uint32_t hashDi(const char* p, qsizetype n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(n);
    if (n >= 8) {
        // With n = 20 the loop reads the words at 0 and 8, and the last read covers bytes 12 to
        // 19, overlapping the second; no byte past the text is touched.
        const char* ultima = p + n - 8;
        for (; p < ultima; p += 8)
            h = mescola(h, parola64(p));
        h = mescola(h, parola64(ultima));
    } else if (n >= 4) {
        h = mescola(h, parola32(p) | (parola32(p + n - 4) << 32));
    } else if (n > 0) {
        // One byte is read three times, two bytes as first, second, second, and three bytes once
        // each.
        const auto byte = [&](qsizetype i) { return std::uint64_t(static_cast<unsigned char>(p[i])); };
        h = mescola(h, byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return std::uint32_t(h ^ (h >> 29));
}

// The SST record, split in CONTINUE records where it does not fit one record; a text split in
// two starts its second part with its option byte again. Each record goes to emetti once complete;
// an emetti that only counts (copia false) is given the records' sizes and not their bytes.
template <typename Emetti>
class RecordTesti {
public:
    RecordTesti(Emetti& emetti, std::uint64_t inizio) : m_emetti(emetti), m_posizione(inizio) {}

    void apri(std::uint16_t tipo)
    {
        m_tipo = tipo;
        m_lunghezza = 0;
    }
    void chiudi()
    {
        // The header is filled in here because the record's length is known only when it closes.
        poni16(poni16(m_record, m_tipo), std::uint16_t(m_lunghezza));
        m_emetti(m_record, 4 + m_lunghezza);
        m_posizione += std::uint64_t(4 + m_lunghezza);
    }
    void continua()
    {
        chiudi();
        apri(RecContinue);
    }
    int spazio() const { return MassimoDatiRecord - m_lunghezza; }
    void dati(const char* p, qsizetype n)
    {
        if constexpr (Emetti::copia)
            std::memcpy(m_record + 4 + m_lunghezza, p, size_t(n));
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
        // The count, the option byte and the first character must share a record, so a new one
        // starts when they do not fit.
        if (spazio() < 3 + larghezza)
            continua();
        // Both offsets point at the text's character count and include the record's 4-byte header:
        // the first text, after the two counters of the SST, is at inizio + 12 and at 12 in its
        // record.
        const auto posizione = std::make_pair(std::uint32_t(m_posizione + std::uint64_t(4 + m_lunghezza)),
                                              std::uint16_t(4 + m_lunghezza));
        u16(std::uint16_t(caratteri));
        u8(compresso ? 0 : 1);
        qsizetype da = 0;
        while (da < caratteri) {
            // Rounds down to whole characters: with 5 bytes left a two-byte text puts in 2
            // characters and leaves the odd byte unused.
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
    Emetti& m_emetti;
    std::uint64_t m_posizione;   // of the current record's header in the stream
    std::uint16_t m_tipo = RecSst;
    int m_lunghezza = 0;
    char m_record[4 + MassimoDatiRecord];
};

// Counts the bytes of the records.
struct Conteggio {
    static constexpr bool copia = false;
    std::uint64_t byte = 0;
    void operator()(const char*, qsizetype n) { byte += std::uint64_t(n); }
};

// Writes the records to the file a block at a time.
struct Scrittura {
    static constexpr bool copia = true;
    QIODevice& out;
    QByteArray blocco;
    bool ok = true;
    void operator()(const char* p, qsizetype n)
    {
        blocco.append(p, n);
        if (blocco.size() >= BloccoScrittura)
            svuota();
    }
    void svuota()
    {
        // A short write counts as a failure, and ok stays false even when later blocks succeed.
        if (!blocco.isEmpty() && out.write(blocco) != blocco.size())
            ok = false;
        blocco.clear();
    }
};

// The text a size word introduces.
struct Voce {
    const char* dati;
    qsizetype byte;
    bool compresso;
};

} // namespace

TestiCondivisi::TestiCondivisi() : m_posti(PostiIniziali, 0) {}
TestiCondivisi::~TestiCondivisi() = default;

namespace {

Voce voce(const char* parola)
{
    std::uint32_t d;
    std::memcpy(&d, parola, sizeof d);
    return {parola + sizeof d, qsizetype(d & 0x7FFFFFFFu), (d & 0x80000000u) != 0};
}

} // namespace

// Returns the address of the size word, which stays valid because a full block is left as it is
// and a new one is added. A text larger than a block gets a block of its own size; the unused end
// of the previous one is given up.
const char* TestiCondivisi::conserva(const char* forma, qsizetype byte, bool compresso)
{
    const qsizetype occupati = qsizetype(sizeof(std::uint32_t)) + byte;
    if (occupati > m_liberoNelBlocco) {
        const qsizetype dimensione = std::max(DimensioneBlocco, occupati);
        m_blocchi.push_back(std::make_unique<char[]>(size_t(dimensione)));
        m_fineBlocco = m_blocchi.back().get();
        m_liberoNelBlocco = dimensione;
    }
    char* parola = m_fineBlocco;
    const std::uint32_t d = std::uint32_t(byte) | (compresso ? Compresso : 0u);
    std::memcpy(parola, &d, sizeof d);
    if (byte > 0)
        std::memcpy(parola + sizeof d, forma, size_t(byte));
    m_fineBlocco += occupati;
    m_liberoNelBlocco -= occupati;
    return parola;
}

void TestiCondivisi::raddoppia()
{
    std::vector<std::uint32_t> posti(m_posti.size() * 2, 0);
    const size_t maschera = posti.size() - 1;
    // The texts are known to be distinct, so a free place is enough and no bytes are compared; the
    // hash is computed again because it is not stored.
    for (size_t k = 0; k < m_voci.size(); ++k) {
        const Voce v = voce(m_voci[k]);
        size_t i = (hashDi(v.dati, v.byte) >> 1) & maschera;
        while (posti[i] != 0)
            i = (i + 1) & maschera;
        posti[i] = std::uint32_t(k + 1);
    }
    m_posti = std::move(posti);
}

std::optional<std::uint32_t> TestiCondivisi::indice(const char* forma, qsizetype byte, bool compresso)
{
    const std::uint32_t parola = std::uint32_t(byte) | (compresso ? Compresso : 0u);
    const size_t maschera = m_posti.size() - 1;
    size_t i = (hashDi(forma, byte) >> 1) & maschera;
    // Ends at a free place, which exists because the table is kept at most half full; i is then
    // where a new text goes.
    for (; m_posti[i] != 0; i = (i + 1) & maschera) {
        const char* p = m_voci[m_posti[i] - 1];
        std::uint32_t d;
        std::memcpy(&d, p, sizeof d);
        // Size and form are compared in one word, so the same two bytes as two narrow characters
        // or as one UTF-16 unit are different texts.
        if (d == parola && std::memcmp(p + sizeof d, forma, size_t(byte)) == 0) {
            ++m_usi;
            return m_posti[i] - 1;
        }
    }
    // Past the limit of distinct texts a new text goes in its cell's own record, when it fits one.
    if (size() >= m_massimo && 6 + 3 + byte <= MassimoDatiRecord)
        return std::nullopt;
    ++m_usi;
    const auto nuovo = std::uint32_t(m_voci.size());
    m_voci.push_back(conserva(forma, byte, compresso));
    m_posti[i] = nuovo + 1;
    // With 4,096 places the 2,049th text causes the doubling.
    if (m_voci.size() * 2 > m_posti.size())
        raddoppia();
    return nuovo;
}

std::uint32_t TestiCondivisi::perSecchio() const
{
    // Rounded up so that there are at most 128 positions: 2,000 texts give one every 16, hence
    // 125; up to 1,024 texts the minimum of 8 applies.
    return std::max<std::uint32_t>(8, std::uint32_t((m_voci.size() + 127) / 128));
}

template <typename Emetti>
void TestiCondivisi::percorri(Emetti& emetti, std::uint64_t inizio,
                              std::vector<std::pair<std::uint32_t, std::uint16_t>>* secchi) const
{
    const std::uint32_t ogni = perSecchio();
    RecordTesti<Emetti> sst(emetti, inizio);
    sst.apri(RecSst);
    // Total uses first, then distinct texts; a text refused by indice() is in neither.
    sst.u32(m_usi);
    sst.u32(std::uint32_t(m_voci.size()));
    for (size_t i = 0; i < m_voci.size(); ++i) {
        const Voce v = voce(m_voci[i]);
        const auto posizione = sst.testo(v.dati, v.byte, v.compresso);
        if (secchi && i % ogni == 0)
            secchi->push_back(posizione);
    }
    sst.chiudi();
}

std::uint64_t TestiCondivisi::dimensione() const
{
    Conteggio conteggio;
    percorri(conteggio, 0, nullptr);
    return conteggio.byte;
}

QByteArray TestiCondivisi::indiceRapido(std::uint64_t inizio) const
{
    // Every perSecchio-th text's position, for readers to find the texts quickly.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> secchi;
    Conteggio conteggio;
    percorri(conteggio, inizio, &secchi);
    RecordBiff extsst(RecExtsst);
    extsst.u16(std::uint16_t(perSecchio()));
    for (const auto& [assoluta, nelRecord] : secchi)
        extsst.u32(assoluta).u16(nelRecord).u16(0);
    return extsst.bytes();
}

bool TestiCondivisi::scrivi(QIODevice& out) const
{
    Scrittura scrittura{out, {}, true};
    scrittura.blocco.reserve(BloccoScrittura + 4 + MassimoDatiRecord);
    percorri(scrittura, 0, nullptr);
    // The last block is usually below the size that makes it go out by itself.
    scrittura.svuota();
    return scrittura.ok;
}

} // namespace xls
