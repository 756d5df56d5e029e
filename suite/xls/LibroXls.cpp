#include "suite/xls/LibroXls.h"

#include "suite/xls/ContenitoreComposto.h"
#include "suite/xls/RecordBiff.h"

#include <QDir>
#include <QIODevice>
#include <algorithm>
#include <cerrno>

namespace xls {

namespace {

enum : std::uint16_t {
    RecBof = 0x0809, RecEof = 0x000A, RecCodepage = 0x0042, RecWindow1 = 0x003D, RecDatemode = 0x0022,
    RecFont = 0x0031, RecFormat = 0x041E, RecXf = 0x00E0, RecStyle = 0x0293, RecBoundsheet = 0x0085,
    RecSst = 0x00FC, RecContinue = 0x003C, RecExtsst = 0x00FF, RecDimensions = 0x0200, RecWindow2 = 0x023E,
    RecColinfo = 0x007D, RecNumber = 0x0203, RecLabelsst = 0x00FD, RecLabel = 0x0204, RecBoolerr = 0x0205,
    RecInterfacehdr = 0x00E1, RecInterfaceend = 0x00E2, RecCountry = 0x008C,
};

constexpr std::uint16_t FormatoData = 164, FormatoDataOra = 165, FormatoOra = 166;
// Cell formats after the fifteen style formats.
constexpr std::uint16_t XfGenerale = 15, XfIntestazione = 16, XfData = 17, XfDataOra = 18, XfOra = 19;
constexpr int BloccoScrittura = 1 << 16;

QByteArray bof(std::uint16_t tipo)
{
    return RecordBiff(RecBof).u16(0x0600).u16(tipo).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).bytes();
}

QByteArray font(bool grassetto)
{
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

// The table of shared texts, split in CONTINUE records where it does not fit one record; a text
// split in two starts its second part with its option byte again.
class TabellaTesti {
public:
    explicit TabellaTesti(QByteArray& out) : m_out(out) {}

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
    void u8(std::uint8_t v)
    {
        m_out.append(char(v));
        ++m_lunghezza;
    }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    // Returns the text's position in the stream and in its record (for EXTSST).
    std::pair<std::uint32_t, std::uint16_t> testo(const QString& t)
    {
        const bool compresso = testoCompresso(t);
        const int larghezza = compresso ? 1 : 2;
        if (spazio() < 3 + larghezza)
            continua();
        const auto posizione = std::make_pair(std::uint32_t(m_out.size()), std::uint16_t(m_out.size() - m_inizio));
        u16(std::uint16_t(t.size()));
        u8(compresso ? 0 : 1);
        qsizetype da = 0;
        while (da < t.size()) {
            qsizetype n = std::min<qsizetype>(t.size() - da, spazio() / larghezza);
            if (n == 0) {
                continua();
                u8(compresso ? 0 : 1);
                continue;
            }
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t c = t[da + i].unicode();
                if (compresso)
                    u8(std::uint8_t(c));
                else
                    u16(c);
            }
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

LibroXls::LibroXls() = default;
LibroXls::~LibroXls() = default;

std::uint16_t LibroXls::indiceStile(Stile stile) const
{
    switch (stile) {
    case Stile::Intestazione: return XfIntestazione;
    case Stile::Data: return XfData;
    case Stile::DataOra: return XfDataOra;
    case Stile::Ora: return XfOra;
    case Stile::Generale: break;
    }
    return XfGenerale;
}

void LibroXls::scrivi(const QByteArray& record)
{
    m_buffer.append(record);
    m_scritti += std::uint64_t(record.size());
    if (m_buffer.size() >= BloccoScrittura)
        svuota();
}

void LibroXls::svuota()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_celle || m_celle->write(m_buffer) != m_buffer.size())
        scritturaFallita();
    m_buffer.clear();
}

void LibroXls::nuovoFoglio(const QString& nome, const std::vector<int>& larghezze)
{
    chiudiFoglio();
    if (!m_celle) {
        m_celle = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/lottipel-xls-XXXXXX"));
        if (!m_celle->open())
            scritturaFallita();
    }
    m_fogli.push_back({nomeFoglioValido(nome), m_scritti});
    m_foglioAperto = true;
    m_ultimaRiga = -1;
    m_ultimaColonna = -1;
    scrivi(bof(0x0010));
    for (size_t c = 0; c < larghezze.size() && c < ColonneFoglio; ++c) {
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
    const bool primo = m_fogli.size() == 1;
    scrivi(RecordBiff(RecWindow2)
               .u16(primo ? 0x06B6 : 0x00B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0)
               .bytes());
    scrivi(RecordBiff(RecEof).bytes());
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

bool LibroXls::cella(int riga, int colonna)
{
    if (!m_foglioAperto || riga < 0 || riga >= RigheFoglio || colonna < 0 || colonna >= ColonneFoglio) {
        m_ok = false;
        return false;
    }
    m_ultimaRiga = std::max(m_ultimaRiga, riga);
    m_ultimaColonna = std::max(m_ultimaColonna, colonna);
    return true;
}

void LibroXls::numero(int riga, int colonna, double valore, Stile stile)
{
    if (cella(riga, colonna))
        scrivi(RecordBiff(RecNumber).u16(std::uint16_t(riga)).u16(std::uint16_t(colonna))
                   .u16(indiceStile(stile)).f64(valore).bytes());
}

std::optional<std::uint32_t> LibroXls::indiceTesto(QStringView valore)
{
    const QString t = valore.toString();
    const auto it = m_indiceTesti.constFind(t);
    if (it != m_indiceTesti.constEnd()) {
        ++m_usiTesti;
        return it.value();
    }
    // Past the limit of distinct texts a new text goes in its cell's own record, when it fits one.
    const qsizetype byte = testoCompresso(t) ? t.size() : 2 * t.size();
    if (qsizetype(m_testi.size()) >= m_massimoTestiCondivisi && 6 + 3 + byte <= MassimoDatiRecord)
        return std::nullopt;
    ++m_usiTesti;
    const auto indice = std::uint32_t(m_testi.size());
    m_indiceTesti.insert(t, indice);
    m_testi.push_back(t);
    return indice;
}

void LibroXls::testo(int riga, int colonna, QStringView valore, Stile stile)
{
    if (!cella(riga, colonna))
        return;
    const QStringView t = valore.left(LunghezzaMassimaTesto);
    if (const auto indice = indiceTesto(t))
        scrivi(RecordBiff(RecLabelsst).u16(std::uint16_t(riga)).u16(std::uint16_t(colonna))
                   .u16(indiceStile(stile)).u32(*indice).bytes());
    else
        scrivi(RecordBiff(RecLabel).u16(std::uint16_t(riga)).u16(std::uint16_t(colonna))
                   .u16(indiceStile(stile)).testo(t, 2).bytes());
}

void LibroXls::booleano(int riga, int colonna, bool valore)
{
    if (cella(riga, colonna))
        scrivi(RecordBiff(RecBoolerr).u16(std::uint16_t(riga)).u16(std::uint16_t(colonna))
                   .u16(XfGenerale).u8(valore ? 1 : 0).u8(0).bytes());
}

QByteArray LibroXls::globali(std::uint64_t baseFogli) const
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
    for (int i = 0; i < 15; ++i)
        g += xf(0, 0, true, i == 0 ? 0 : 0xF4);
    g += xf(0, 0, false, 0);                // general
    g += xf(1, 0, false, 0x08);             // bold header
    g += xf(0, FormatoData, false, 0x04);
    g += xf(0, FormatoDataOra, false, 0x04);
    g += xf(0, FormatoOra, false, 0x04);
    g += RecordBiff(RecStyle).u16(0x8000).u8(0).u8(0xFF).bytes();
    g += RecordBiff(RecCountry).u16(39).u16(39).bytes();
    for (const Foglio& f : m_fogli)
        g += RecordBiff(RecBoundsheet).u32(std::uint32_t(baseFogli + f.inizio)).u16(0).testo(f.nome, 1).bytes();

    // Shared texts, with the index Excel uses to find them quickly.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> secchi;
    const std::uint32_t perSecchio = std::max<std::uint32_t>(8, std::uint32_t((m_testi.size() + 127) / 128));
    TabellaTesti sst(g);
    sst.apri(RecSst);
    sst.u32(m_usiTesti);
    sst.u32(std::uint32_t(m_testi.size()));
    for (size_t i = 0; i < m_testi.size(); ++i) {
        const auto posizione = sst.testo(m_testi[i]);
        if (i % perSecchio == 0)
            secchi.push_back(posizione);
    }
    sst.chiudi();
    RecordBiff extsst(RecExtsst);
    extsst.u16(std::uint16_t(perSecchio));
    for (const auto& [assoluta, nelRecord] : secchi)
        extsst.u32(assoluta).u16(nelRecord).u16(0);
    g += extsst.bytes();
    g += RecordBiff(RecEof).bytes();
    return g;
}

bool LibroXls::salva(QIODevice& out)
{
    if (m_fogli.empty())
        nuovoFoglio(QStringLiteral("Foglio1"));
    chiudiFoglio();
    if (!m_ok)
        return false;
    // The sheets' offsets depend on the globals' size, which does not depend on the offsets.
    const std::uint64_t base = std::uint64_t(globali(0).size());
    const QByteArray g = globali(base);
    if (std::uint64_t(g.size()) != base)
        return false;
    const std::uint64_t totale = base + m_scritti;
    errno = 0;
    const bool scritto = scriviContenitore(out, totale, [&](QIODevice& flusso) {
        if (flusso.write(g) != g.size())
            return false;
        if (!m_celle->seek(0))
            return false;
        QByteArray blocco;
        std::uint64_t copiati = 0;
        while (copiati < m_scritti) {
            blocco = m_celle->read(qint64(std::min<std::uint64_t>(BloccoScrittura, m_scritti - copiati)));
            if (blocco.isEmpty() || flusso.write(blocco) != blocco.size())
                return false;
            copiati += std::uint64_t(blocco.size());
        }
        return true;
    });
    if (!scritto)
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
