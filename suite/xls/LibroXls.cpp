/*
 * Builds a BIFF8 workbook whose sheets are written before the globals that precede them in the
 * finished stream. Cell records are composed in place in m_buffer and spill to a temporary file;
 * salva() then puts globals, shared texts and a copy of that file into the compound container.
 * m_scritti counts the bytes of the sheets' stream, buffered ones included, and every recorded
 * offset comes from it. Opening a sheet ends the one before, and salva() ends the last, so cells
 * are accepted only between the two.
 */
#include "suite/xls/LibroXls.h"

#include "suite/xls/ContenitoreComposto.h"
#include "suite/xls/RecordBiff.h"

#include <QDir>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xls {

namespace {

enum : std::uint16_t {
    RecBof = 0x0809, RecEof = 0x000A, RecCodepage = 0x0042, RecWindow1 = 0x003D, RecDatemode = 0x0022,
    RecFont = 0x0031, RecFormat = 0x041E, RecXf = 0x00E0, RecStyle = 0x0293, RecBoundsheet = 0x0085,
    RecDimensions = 0x0200, RecWindow2 = 0x023E,
    RecColinfo = 0x007D, RecNumber = 0x0203, RecLabelsst = 0x00FD, RecLabel = 0x0204, RecBoolerr = 0x0205,
    RecInterfacehdr = 0x00E1, RecInterfaceend = 0x00E2, RecCountry = 0x008C,
};

// Numbers below 164 are left to the format's built-in number formats.
constexpr std::uint16_t FormatoData = 164, FormatoDataOra = 165, FormatoOra = 166;
// The completed file is copied to its destination in blocks; the caller is asked whether to go
// on after this many of them (4 MiB).
constexpr int BlocchiTraRichieste = 64;

// 0x0600 is the BIFF8 version; tipo is 0x0005 for the globals and 0x0010 for a sheet.
QByteArray bof(std::uint16_t tipo)
{
    return RecordBiff(RecBof).u16(0x0600).u16(tipo).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).bytes();
}

QByteArray font(bool grassetto)
{
    // The height is in twentieths of a point, so 200 is 10 points; 700 and 400 are the bold and
    // normal weights.
    return RecordBiff(RecFont)
        .u16(200).u16(grassetto ? 1 : 0).u16(0x7FFF).u16(grassetto ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0)
        .testo(u"Arial", 1)
        .bytes();
}

QByteArray formato(std::uint16_t indice, QStringView testo)
{
    return RecordBiff(RecFormat).u16(indice).testo(testo, 2).bytes();
}

// A format record: style formats have no parent; cell formats name what they change.
QByteArray xf(std::uint16_t fonte, std::uint16_t formatoNumero, bool stileBase, std::uint8_t attributi)
{
    // The upper twelve bits name the parent: 0xFFF in 0xFFF5 means none, while 0x0001 makes a cell
    // format that descends from style format 0.
    return RecordBiff(RecXf)
        .u16(fonte).u16(formatoNumero).u16(stileBase ? 0xFFF5 : 0x0001)
        .u8(0x20).u8(0).u8(0).u8(attributi)
        .u32(0).u32(0).u16(0x20C0)
        .bytes();
}

// What a sheet name may not hold, replaced by "_".
QString nomeFoglioValido(const QString& nome)
{
    QString n = nome.left(31);
    for (QChar& c : n)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    return n.isEmpty() ? QStringLiteral("Foglio") : n;
}

} // namespace

// fineRecord() empties the buffer as soon as it holds a block, so between records there is room
// for one more of up to 4 + MassimoDatiRecord bytes, and posto() hands it out without a check.
LibroXls::LibroXls() : m_buffer(std::make_unique<char[]>(size_t(CapacitaBuffer))) {}
LibroXls::~LibroXls() = default;

void LibroXls::scrivi(const QByteArray& record)
{
    if (m_usati + record.size() > CapacitaBuffer)
        svuota();
    std::memcpy(posto(record.size()), record.constData(), size_t(record.size()));
    fineRecord();
}

void LibroXls::svuota()
{
    if (m_usati == 0)
        return;
    if (!m_celle || m_celle->write(m_buffer.get(), m_usati) != m_usati)
        scritturaFallita();
    // Reset even after a failed write, so that later cells do not run past the buffer; m_ok
    // already keeps salva() from using the result.
    m_usati = 0;
}

void LibroXls::nuovoFoglio(const QString& nome, const std::vector<int>& larghezze)
{
    chiudiFoglio();
    if (!m_celle) {
        m_celle = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/lottipel-xls-XXXXXX"));
        if (!m_celle->open())
            scritturaFallita();
    }
    // The sheet's offset is taken here, after the previous sheet's last record and before this
    // one's BOF.
    m_fogli.push_back({nomeFoglioValido(nome), m_scritti});
    m_foglioAperto = true;
    // With -1 a sheet without cells gets an extent of 0 rows and 0 columns.
    m_ultimaRiga = -1;
    m_ultimaColonna = -1;
    scrivi(bof(0x0010));
    for (size_t c = 0; c < larghezze.size() && c < ColonneFoglio; ++c) {
        // Widths are in 1/256 of a character, plus 182 for the cell's padding: 10 characters give
        // 2742. The upper limit of 255 gives 65462, which still fits the 16-bit field.
        const int caratteri = std::clamp(larghezze[c], 1, 255);
        scrivi(RecordBiff(RecColinfo).u16(std::uint16_t(c)).u16(std::uint16_t(c))
                   .u16(std::uint16_t(caratteri * 256 + 182)).u16(XfGenerale).u16(0).u16(0).bytes());
    }
    m_posizioneDimensioni = m_scritti;
    scrivi(RecordBiff(RecDimensions).u32(0).u32(0).u16(0).u16(0).u16(0).bytes());
}

void LibroXls::chiudiFoglio()
{
    if (!m_foglioAperto)
        return;
    m_foglioAperto = false;
    // Only the first sheet is closed while the list holds one element; it gets the bits 0x0600,
    // which make it the selected sheet shown on opening.
    const bool primo = m_fogli.size() == 1;
    scrivi(RecordBiff(RecWindow2)
               .u16(primo ? 0x06B6 : 0x00B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0)
               .bytes());
    scrivi(RecordBiff(RecEof).bytes());
    // The buffer has to reach the file before the seek back, or its bytes would land at the wrong
    // place. The record written over the old one has the same length and gives the first row and
    // column past the used ones: a last cell at row 9, column 2 stores 10 and 3.
    svuota();
    // The sheet's extent, known only now, goes back into its DIMENSIONS record.
    const QByteArray dimensioni = RecordBiff(RecDimensions)
                                      .u32(0).u32(std::uint32_t(m_ultimaRiga + 1))
                                      .u16(0).u16(std::uint16_t(m_ultimaColonna + 1)).u16(0)
                                      .bytes();
    if (!m_celle || !m_celle->seek(qint64(m_posizioneDimensioni)) || m_celle->write(dimensioni) != dimensioni.size()
        || !m_celle->seek(qint64(m_scritti)))
        scritturaFallita();
}

void LibroXls::numero(int riga, int colonna, double valore, Stile stile)
{
    if (!cella(riga, colonna))
        return;
    // The double's bits are stored as they are; the 14 data bytes are row, column and format, two
    // each, and these eight.
    std::uint64_t bit;
    std::memcpy(&bit, &valore, sizeof bit);
    char* p = posto(4 + 14);
    p = poni16(poni16(p, RecNumber), 14);
    p = poni16(poni16(poni16(p, std::uint16_t(riga)), std::uint16_t(colonna)), indiceStile(stile));
    poni64(p, bit);
    fineRecord();
}

void LibroXls::testoInForma(int riga, int colonna, const char* forma, qsizetype byte, bool compresso, Stile stile)
{
    if (const auto indice = m_testi.indice(forma, byte, compresso)) {
        char* p = posto(4 + 10);
        p = poni16(poni16(p, RecLabelsst), 10);
        p = poni16(poni16(poni16(p, std::uint16_t(riga)), std::uint16_t(colonna)), indiceStile(stile));
        poni32(p, *indice);
    } else {
        // In the cell's own record: its length, its option byte and its characters.
        const auto dati = std::uint16_t(6 + 3 + byte);
        char* p = posto(4 + dati);
        p = poni16(poni16(p, RecLabel), dati);
        p = poni16(poni16(poni16(p, std::uint16_t(riga)), std::uint16_t(colonna)), indiceStile(stile));
        // The length is in characters, not bytes: five characters in the two-byte form take 10
        // bytes and are stored as 5, with option byte 1.
        p = poni16(p, std::uint16_t(compresso ? byte : byte / 2));
        *p++ = compresso ? 0 : 1;
        std::memcpy(p, forma, size_t(byte));
    }
    fineRecord();
}

void LibroXls::testo(int riga, int colonna, QStringView valore, Stile stile)
{
    if (!cella(riga, colonna))
        return;
    const bool compresso = formaTesto(valore.left(LunghezzaMassimaTesto), m_forma);
    testoInForma(riga, colonna, m_forma.constData(), m_forma.size(), compresso, stile);
}

void LibroXls::testoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile)
{
    if (!cella(riga, colonna))
        return;
    // The limit can be applied to the bytes because each Windows-1252 byte is one character.
    const FormaTesto forma = formaTestoWin1252(valore, std::min<qsizetype>(lunghezza, LunghezzaMassimaTesto), m_forma);
    testoInForma(riga, colonna, forma.dati, forma.byte, forma.compresso, stile);
}

void LibroXls::booleano(int riga, int colonna, bool valore)
{
    if (!cella(riga, colonna))
        return;
    char* p = posto(4 + 8);
    p = poni16(poni16(p, RecBoolerr), 8);
    p = poni16(poni16(poni16(p, std::uint16_t(riga)), std::uint16_t(colonna)), XfGenerale);
    p[0] = valore ? 1 : 0;
    // The second byte is 0 for a truth value; 1 would make the first an error code.
    p[1] = 0;
    fineRecord();
}

QByteArray LibroXls::globaliIniziali(std::vector<qsizetype>& posizioni) const
{
    QByteArray g;
    g += bof(0x0005);
    g += RecordBiff(RecInterfacehdr).u16(1200).bytes();
    g += RecordBiff(RecInterfaceend).bytes();
    g += RecordBiff(RecCodepage).u16(1200).bytes();
    g += RecordBiff(RecWindow1).u16(0).u16(0).u16(0x3000).u16(0x1E00).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).bytes();
    g += RecordBiff(RecDatemode).u16(0).bytes();
    // Fonts 0 to 3 (number 4 does not exist in the format); font 1 is the bold one.
    g += font(false);
    g += font(true);
    g += font(false);
    g += font(false);
    g += formato(FormatoData, u"dd/mm/yyyy");
    g += formato(FormatoDataOra, u"dd/mm/yyyy hh:mm:ss");
    g += formato(FormatoOra, u"hh:mm:ss");
    // The style formats take indices 0 to 14, so the first cell format is 15, which is XfGenerale.
    // The five after them have to stay in the order of Stile, as indiceStile() only adds to that
    // number.
    for (int i = 0; i < 15; ++i)
        g += xf(0, 0, true, i == 0 ? 0 : 0xF4);
    g += xf(0, 0, false, 0);                // general
    g += xf(1, 0, false, 0x08);             // bold header
    g += xf(0, FormatoData, false, 0x04);
    g += xf(0, FormatoDataOra, false, 0x04);
    g += xf(0, FormatoOra, false, 0x04);
    g += RecordBiff(RecStyle).u16(0x8000).u8(0).u8(0xFF).bytes();
    g += RecordBiff(RecCountry).u16(39).u16(39).bytes();
    for (const Foglio& f : m_fogli) {
        // The offset field comes right after the record's 4-byte header.
        posizioni.push_back(g.size() + 4);
        g += RecordBiff(RecBoundsheet).u32(0).u16(0).testo(f.nome, 1).bytes();
    }
    return g;
}

bool LibroXls::salva(QIODevice& out, const std::function<bool()>& continua)
{
    if (m_fogli.empty())
        nuovoFoglio(QStringLiteral("Foglio1"));
    chiudiFoglio();
    // A refused cell or failed write ends here, before out is touched.
    if (!m_ok)
        return false;
    // The globals: what comes before the shared texts, the texts (written a record at a time),
    // their index and the end. Each sheet's offset in the stream follows the globals, whose size
    // it does not change: it is filled in once their size is known.
    std::vector<qsizetype> posizioni;
    QByteArray inizio = globaliIniziali(posizioni);
    const QByteArray fine = m_testi.indiceRapido(std::uint64_t(inizio.size())) + RecordBiff(RecEof).bytes();
    // Where the first sheet begins in the finished stream. With 1,500 bytes of globals, 3,000 of
    // texts and 40 at the end it is 4,540, and a sheet at 200 in the temporary file is found at
    // 4,740.
    const std::uint64_t base = std::uint64_t(inizio.size()) + m_testi.dimensione() + std::uint64_t(fine.size());
    for (size_t i = 0; i < m_fogli.size(); ++i)
        poni32(inizio.data() + posizioni[i], std::uint32_t(base + m_fogli[i].inizio));
    const std::uint64_t totale = base + m_scritti;
    errno = 0;
    const bool scritto = scriviContenitore(out, totale, [&](QIODevice& flusso) {
        if (flusso.write(inizio) != inizio.size() || !m_testi.scrivi(flusso) || flusso.write(fine) != fine.size())
            return false;
        if (!m_celle->seek(0))
            return false;
        std::uint64_t copiati = 0;
        for (int blocchi = 1; copiati < m_scritti; ++blocchi) {
            const qint64 n = m_celle->read(m_buffer.get(), qint64(std::min<std::uint64_t>(BloccoScrittura, m_scritti - copiati)));
            if (n <= 0 || flusso.write(m_buffer.get(), n) != n)
                return false;
            copiati += std::uint64_t(n);
            if (continua && blocchi % BlocchiTraRichieste == 0 && !continua()) {
                m_interrotto = true;
                return false;
            }
        }
        return true;
    });
    // A stop asked for by the caller is not recorded as a write failure: ok() stays true and only
    // interrotto() tells of it.
    if (!scritto && !m_interrotto)
        scritturaFallita();
    return scritto;
}

void LibroXls::scritturaFallita()
{
    if (m_ok)
        m_erroreSistema = errno;
    m_ok = false;
}

} // namespace xls
