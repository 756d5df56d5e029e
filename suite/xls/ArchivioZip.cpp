/*
 * Writes a zip archive straight to a seekable device. Opening an entry puts out a local header
 * with zeros for checksum and sizes; the data then passes through one shared deflate stream, and
 * ending the entry seeks back to fill those fields in before returning to the end. The list of
 * entries kept meanwhile supplies the central directory. m_posizione counts what emetti() puts out
 * and gives every header's offset, so it has to agree with the device's position. The first
 * failure clears m_ok, and nothing more is written after it.
 */
#include "suite/xls/ArchivioZip.h"

#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <zlib.h>

namespace xls {

namespace {

constexpr std::uint32_t FirmaLocale = 0x04034b50, FirmaCentrale = 0x02014b50, FirmaFine = 0x06054b50,
                        FirmaFine64 = 0x06064b50, FirmaPosizioneFine64 = 0x07064b50;
constexpr std::uint16_t CampoZip64 = 0x0001;
// Every local header keeps room for the ZIP64 sizes; an entry that does not need them has an
// extra field of this (private) kind there instead, which readers pass over.
constexpr std::uint16_t CampoRiserva = 0x4C50;
constexpr int DimensioneRiserva = 20;   // header of the field and two 64-bit sizes
constexpr std::uint64_t Limite32 = 0xFFFFFFFFu;
constexpr int BloccoUscita = 1 << 16;

// Builds a record in memory, least significant byte first whatever the machine's own order:
// u32(0x04034b50) appends 50 4B 03 04.
class Byte {
public:
    Byte& u16(std::uint16_t v)
    {
        m_b.append(char(v & 0xFF)).append(char(v >> 8));
        return *this;
    }
    Byte& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    Byte& u64(std::uint64_t v) { return u32(std::uint32_t(v)).u32(std::uint32_t(v >> 32)); }
    Byte& byte(const QByteArray& b)
    {
        m_b.append(b);
        return *this;
    }
    const QByteArray& dati() const { return m_b; }

private:
    QByteArray m_b;
};

// 0xFFFFFFFF itself counts as too large, because in a 32-bit field it is the marker that sends
// readers to the ZIP64 value.
bool grande(std::uint64_t v) { return v >= Limite32; }

} // namespace

struct ArchivioZip::Compressore {
    z_stream flusso{};
    bool iniziato = false;
    QByteArray uscita = QByteArray(BloccoUscita, Qt::Uninitialized);
    ~Compressore()
    {
        if (iniziato)
            deflateEnd(&flusso);
    }
};

ArchivioZip::ArchivioZip(QIODevice& out) : m_out(out), m_compressore(std::make_unique<Compressore>())
{
    const QDateTime adesso = QDateTime::currentDateTime();
    const QDate d = adesso.date();
    const QTime t = adesso.time();
    // The year has seven bits counted from 1980, hence the clamp to 2107. 15 March 2024 gives 44
    // << 9 | 3 << 5 | 15 = 22639.
    m_data = std::uint16_t(((std::clamp(d.year(), 1980, 2107) - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds have five bits and are stored halved: 14:30:45 keeps 22 and reads back as 44.
    m_ora = std::uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    m_posizione = std::uint64_t(std::max<qint64>(out.pos(), 0));
}

ArchivioZip::~ArchivioZip() = default;

void ArchivioZip::emetti(const QByteArray& byte)
{
    if (!m_ok)
        return;
    // Cleared first, so that a failure which sets no errno is not reported with a number left by
    // an earlier call.
    errno = 0;
    if (m_out.write(byte) != byte.size()) {
        scritturaFallita();
        return;
    }
    m_posizione += std::uint64_t(byte.size());
}

void ArchivioZip::apriVoce(const QByteArray& nome)
{
    chiudiVoce();
    Voce v;
    v.nome = nome;
    v.inizio = m_posizione;
    m_voci.push_back(v);
    // Checksum and sizes are written back when the entry ends.
    Byte h;
    // The reserve after the name has the exact shape of a ZIP64 field, so chiudiVoce() can turn it
    // into one without moving the compressed data behind it.
    h.u32(FirmaLocale).u16(20).u16(0).u16(Z_DEFLATED).u16(m_ora).u16(m_data).u32(0).u32(0).u32(0)
        .u16(std::uint16_t(nome.size())).u16(DimensioneRiserva).byte(nome)
        .u16(CampoRiserva).u16(DimensioneRiserva - 4).u64(0).u64(0);
    emetti(h.dati());
    // One stream serves all entries and is only reset between them. Negative window bits select
    // raw deflate, without the zlib header and trailer, as zip entries require.
    Compressore& c = *m_compressore;
    if (c.iniziato)
        deflateReset(&c.flusso);
    else if (deflateInit2(&c.flusso, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        c.iniziato = true;
    else
        m_ok = false;
    m_voceAperta = true;
}

void ArchivioZip::comprimi(const char* dati, std::uint64_t dimensione, bool fine)
{
    Compressore& c = *m_compressore;
    if (!m_ok || !c.iniziato)
        return;
    Voce& v = m_voci.back();
    // The body runs at least once, so the closing call, which brings no input, still reaches
    // deflate with Z_FINISH. Pieces stop at 1 GiB because zlib counts input in a uInt.
    do {
        const auto parte = uInt(std::min<std::uint64_t>(dimensione, 1u << 30));
        c.flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati));
        c.flusso.avail_in = parte;
        v.crc = std::uint32_t(crc32(v.crc, reinterpret_cast<const Bytef*>(dati), parte));
        v.originale += parte;
        dati += parte;
        dimensione -= parte;
        const int modo = fine && dimensione == 0 ? Z_FINISH : Z_NO_FLUSH;
        int esito = Z_OK;
        // A full output buffer may mean that deflate holds more, so it is called again until it
        // leaves room; when finishing, until Z_STREAM_END.
        do {
            c.flusso.next_out = reinterpret_cast<Bytef*>(c.uscita.data());
            c.flusso.avail_out = uInt(c.uscita.size());
            esito = deflate(&c.flusso, modo);
            if (esito == Z_STREAM_ERROR) {
                m_ok = false;
                return;
            }
            const qsizetype prodotti = c.uscita.size() - qsizetype(c.flusso.avail_out);
            if (prodotti > 0) {
                v.compresso += std::uint64_t(prodotti);
                emetti(QByteArray::fromRawData(c.uscita.constData(), prodotti));
            }
        } while (m_ok && (c.flusso.avail_out == 0 || (modo == Z_FINISH && esito != Z_STREAM_END)));
    } while (m_ok && dimensione > 0);
}

void ArchivioZip::scrivi(QByteArrayView dati)
{
    if (!m_voceAperta) {
        m_ok = false;
        return;
    }
    // Empty data may come with a null pointer, for which crc32 returns its starting value and
    // would wipe the entry's running checksum.
    if (!dati.isEmpty())
        comprimi(dati.data(), std::uint64_t(dati.size()), false);
}

void ArchivioZip::chiudiVoce()
{
    if (!m_voceAperta)
        return;
    m_voceAperta = false;
    comprimi("", 0, true);
    if (!m_ok)
        return;
    const Voce& v = m_voci.back();
    const bool zip64 = grande(v.originale) || grande(v.compresso);
    Byte campi;   // from the version needed to the sizes
    campi.u16(zip64 ? 45 : 20).u16(0).u16(Z_DEFLATED).u16(m_ora).u16(m_data).u32(v.crc)
        .u32(zip64 ? std::uint32_t(Limite32) : std::uint32_t(v.compresso))
        .u32(zip64 ? std::uint32_t(Limite32) : std::uint32_t(v.originale));
    Byte riserva;
    riserva.u16(zip64 ? CampoZip64 : CampoRiserva).u16(DimensioneRiserva - 4)
        .u64(zip64 ? v.originale : 0).u64(zip64 ? v.compresso : 0);
    // These writes replace bytes already counted, so they bypass emetti() and leave m_posizione
    // alone. The 22 bytes of campi go from offset 4, after the signature, to 26; the name starts
    // at 30, so with a 13-byte name the reserve is at 43.
    const qint64 fine = m_out.pos();
    errno = 0;
    if (!m_out.seek(qint64(v.inizio + 4)) || m_out.write(campi.dati()) != campi.dati().size()
        || !m_out.seek(qint64(v.inizio + 30 + std::uint64_t(v.nome.size())))
        || m_out.write(riserva.dati()) != riserva.dati().size() || !m_out.seek(fine))
        scritturaFallita();
}

void ArchivioZip::scritturaFallita()
{
    if (m_ok)
        m_erroreSistema = errno;
    m_ok = false;
}

bool ArchivioZip::chiudi()
{
    chiudiVoce();
    const std::uint64_t inizioDirectory = m_posizione;
    for (const Voce& v : m_voci) {
        // The ZIP64 field holds, in this order, only the values too large for their place.
        Byte extra;
        if (grande(v.originale))
            extra.u64(v.originale);
        if (grande(v.compresso))
            extra.u64(v.compresso);
        if (grande(v.inizio))
            extra.u64(v.inizio);
        Byte campo;
        if (!extra.dati().isEmpty())
            campo.u16(CampoZip64).u16(std::uint16_t(extra.dati().size())).byte(extra.dati());
        const bool zip64 = !campo.dati().isEmpty();
        Byte h;
        h.u32(FirmaCentrale).u16(zip64 ? 45 : 20).u16(zip64 ? 45 : 20).u16(0).u16(Z_DEFLATED).u16(m_ora).u16(m_data)
            .u32(v.crc)
            .u32(std::uint32_t(std::min(v.compresso, Limite32)))
            .u32(std::uint32_t(std::min(v.originale, Limite32)))
            .u16(std::uint16_t(v.nome.size())).u16(std::uint16_t(campo.dati().size())).u16(0).u16(0).u16(0).u32(0)
            .u32(std::uint32_t(std::min(v.inizio, Limite32)))
            .byte(v.nome).byte(campo.dati());
        emetti(h.dati());
    }
    const std::uint64_t dimensioneDirectory = m_posizione - inizioDirectory;
    const std::uint64_t voci = m_voci.size();
    if (grande(inizioDirectory) || grande(dimensioneDirectory) || voci >= 0xFFFF) {
        const std::uint64_t inizioFine64 = m_posizione;
        Byte f64;
        // 44 is the length of what follows the size field itself: 2 + 2 + 4 + 4 and four 64-bit
        // values.
        f64.u32(FirmaFine64).u64(44).u16(45).u16(45).u32(0).u32(0).u64(voci).u64(voci).u64(dimensioneDirectory)
            .u64(inizioDirectory);
        f64.u32(FirmaPosizioneFine64).u32(0).u64(inizioFine64).u32(1);
        emetti(f64.dati());
    }
    Byte f;
    f.u32(FirmaFine).u16(0).u16(0)
        .u16(std::uint16_t(std::min<std::uint64_t>(voci, 0xFFFF))).u16(std::uint16_t(std::min<std::uint64_t>(voci, 0xFFFF)))
        .u32(std::uint32_t(std::min(dimensioneDirectory, Limite32))).u32(std::uint32_t(std::min(inizioDirectory, Limite32)))
        .u16(0);
    emetti(f.dati());
    return m_ok;
}

} // namespace xls
