/*
 * Writes a compound file front to back, without seeking: header, workbook stream with its padding,
 * directory, allocation table and, for large files, the extension of the table's sector list. The
 * header names the positions of parts that come later, so the sector counts are worked out before
 * the first byte goes out. This is why the stream's size must be announced in advance and is
 * checked once written.
 */
#include "suite/xls/ContenitoreComposto.h"

#include <QByteArray>
#include <vector>

namespace xls {

namespace {

constexpr std::uint32_t Settore = 512;
// An allocation table entry takes four bytes, so a sector holds 128 of them.
constexpr std::uint32_t VociPerSettore = Settore / 4;
constexpr std::uint32_t FineCatena = 0xFFFFFFFE;
constexpr std::uint32_t SettoreLibero = 0xFFFFFFFF;
constexpr std::uint32_t SettoreTabella = 0xFFFFFFFD;
constexpr std::uint32_t SettoreIndiceTabella = 0xFFFFFFFC;
constexpr std::uint32_t NessunaVoce = 0xFFFFFFFF;
// The header itself can list 109 table sectors, which describe 109 x 128 = 13,952 sectors, about 7
// MB. Beyond that the extension sectors are needed.
constexpr std::uint32_t VociTabellaNellIntestazione = 109;

// Low byte first, whatever the byte order of the machine.
void put16(QByteArray& b, std::uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, std::uint16_t(v));
    put16(b, std::uint16_t(v >> 16));
}

// Builds one directory entry of exactly 128 bytes, so four fill a sector. The name must leave room
// for its closing zero within 64 bytes, at most 31 characters.
QByteArray voceDirectory(const char16_t* nome, std::uint8_t tipo, std::uint32_t figlio, std::uint32_t inizio,
                         std::uint32_t dimensione)
{
    QByteArray v;
    int caratteri = 0;
    for (const char16_t* p = nome; *p; ++p, ++caratteri)
        put16(v, *p);
    v.append(QByteArray(64 - v.size(), '\0'));
    // The length is in bytes and counts the closing zero: "Workbook" gives (8 + 1) x 2 = 18. An
    // unused entry has 0.
    put16(v, std::uint16_t(caratteri ? (caratteri + 1) * 2 : 0));
    v.append(char(tipo));
    v.append(char(tipo ? 1 : 0));   // black in the directory's tree
    put32(v, NessunaVoce);          // left sibling
    put32(v, NessunaVoce);          // right sibling
    put32(v, figlio);
    v.append(QByteArray(16 + 4 + 8 + 8, '\0'));   // class id, state bits, creation and change times
    put32(v, inizio);
    put32(v, dimensione);
    put32(v, 0);
    return v;
}

// A short write counts as a failure.
bool scrivi(QIODevice& out, const QByteArray& b) { return out.write(b) == b.size(); }

} // namespace

bool scriviContenitore(QIODevice& out, std::uint64_t dimensioneFlusso,
                       const std::function<bool(QIODevice&)>& scriviFlusso)
{
    // A stream of 1,000 bytes is declared as 4,096, so that readers look for it in ordinary
    // sectors and not in the small-stream area.
    const std::uint64_t dichiarata = std::max(dimensioneFlusso, DimensioneMinimaFlusso);
    if (dichiarata > 0x7FFFFE00ull)
        return false;
    // Rounds up to whole sectors: 5,000 bytes take 10.
    const std::uint32_t settoriFlusso = std::uint32_t((dichiarata + Settore - 1) / Settore);
    const std::uint32_t settoriDirectory = 1;
    // The table describes every sector, its own and those of its extension included.
    std::uint32_t settoriTabella = 0, settoriIndice = 0;
    // Repeats until the counts settle, because added table sectors need entries of their own. With
    // 127 stream sectors the total is 128 and one table sector seems enough; with it the total is
    // 129, which needs two; at 130 two still suffice.
    for (;;) {
        const std::uint32_t totale = settoriFlusso + settoriDirectory + settoriTabella + settoriIndice;
        const std::uint32_t servonoTabella = (totale + VociPerSettore - 1) / VociPerSettore;
        // An extension sector lists 127 table sectors, its last entry being the link to the next.
        // 110 table sectors need one extension sector, 237 need two.
        const std::uint32_t servonoIndice = servonoTabella > VociTabellaNellIntestazione
            ? (servonoTabella - VociTabellaNellIntestazione + VociPerSettore - 2) / (VociPerSettore - 1)
            : 0;
        if (servonoTabella == settoriTabella && servonoIndice == settoriIndice)
            break;
        settoriTabella = servonoTabella;
        settoriIndice = servonoIndice;
    }
    // Sectors are numbered from 0 after the header, so the stream starts at sector 0 and the
    // directory follows it directly.
    const std::uint32_t primoDirectory = settoriFlusso;
    const std::uint32_t primoTabella = primoDirectory + settoriDirectory;
    const std::uint32_t primoIndice = primoTabella + settoriTabella;

    QByteArray intestazione;
    intestazione.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    intestazione.append(QByteArray(16, '\0'));
    put16(intestazione, 0x003E);   // minor version
    put16(intestazione, 0x0003);   // major version: 512-byte sectors
    put16(intestazione, 0xFFFE);   // little-endian
    put16(intestazione, 9);        // sector size 2^9
    put16(intestazione, 6);        // small sector size 2^6
    intestazione.append(QByteArray(6, '\0'));
    put32(intestazione, 0);        // directory sectors (not counted in this version)
    put32(intestazione, settoriTabella);
    put32(intestazione, primoDirectory);
    put32(intestazione, 0);        // transaction signature
    put32(intestazione, std::uint32_t(DimensioneMinimaFlusso));
    put32(intestazione, FineCatena);   // no small-sector table
    put32(intestazione, 0);
    put32(intestazione, settoriIndice ? primoIndice : FineCatena);
    put32(intestazione, settoriIndice);
    // These 109 entries bring the header to exactly 512 bytes; slots without a table sector are
    // marked free.
    for (std::uint32_t i = 0; i < VociTabellaNellIntestazione; ++i)
        put32(intestazione, i < settoriTabella ? primoTabella + i : SettoreLibero);
    if (!scrivi(out, intestazione))
        return false;

    const qint64 inizio = out.pos();
    // The positions already written in the header rest on the announced size, so a stream longer
    // or shorter than that would put the later sectors in the wrong place.
    if (!scriviFlusso(out) || std::uint64_t(out.pos() - inizio) != dimensioneFlusso)
        return false;
    // Fills up to the end of the last sector, and up to the minimum size for a short stream: 1,000
    // bytes get 3,096 zeros.
    const std::uint64_t riempimento = std::uint64_t(settoriFlusso) * Settore - dimensioneFlusso;
    if (riempimento && !scrivi(out, QByteArray(qsizetype(riempimento), '\0')))
        return false;

    QByteArray directory;
    // Its child is entry 1, the workbook stream. With no small-stream area the root has no chain
    // and size 0.
    directory.append(voceDirectory(u"Root Entry", 5, 1, FineCatena, 0));
    directory.append(voceDirectory(u"Workbook", 2, NessunaVoce, 0, std::uint32_t(dichiarata)));
    // Two unused entries complete the directory's only sector.
    directory.append(voceDirectory(u"", 0, NessunaVoce, 0, 0));
    directory.append(voceDirectory(u"", 0, NessunaVoce, 0, 0));
    if (!scrivi(out, directory))
        return false;

    // The table, written a sector at a time so that a large workbook needs no large buffer.
    const std::uint32_t voci = settoriTabella * VociPerSettore;
    QByteArray blocco;
    for (std::uint32_t s = 0; s < voci; ++s) {
        std::uint32_t v = SettoreLibero;
        // Each entry holds the number of the next sector in its chain. The stream is contiguous,
        // so with 8 sectors entry 0 holds 1, entry 6 holds 7 and entry 7 ends the chain. Entries
        // past the last used sector stay free.
        if (s < settoriFlusso)
            v = s + 1 == settoriFlusso ? FineCatena : s + 1;
        else if (s < primoTabella)
            v = FineCatena;
        else if (s < primoIndice)
            v = SettoreTabella;
        else if (s < primoIndice + settoriIndice)
            v = SettoreIndiceTabella;
        put32(blocco, v);
        if (blocco.size() == Settore) {
            if (!scrivi(out, blocco))
                return false;
            blocco.clear();
        }
    }
    // The extension of the header's list of table sectors: 127 entries and the next sector.
    std::uint32_t prossima = VociTabellaNellIntestazione;
    // prossima runs on from one extension sector to the next, starting at 109, where the header's
    // own list stopped.
    for (std::uint32_t d = 0; d < settoriIndice; ++d) {
        QByteArray settore;
        for (std::uint32_t k = 0; k < VociPerSettore - 1; ++k, ++prossima)
            put32(settore, prossima < settoriTabella ? primoTabella + prossima : SettoreLibero);
        put32(settore, d + 1 < settoriIndice ? primoIndice + d + 1 : FineCatena);
        if (!scrivi(out, settore))
            return false;
    }
    return true;
}

} // namespace xls
