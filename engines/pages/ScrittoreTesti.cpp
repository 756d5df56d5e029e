#include "engines/pages/ScrittoreTesti.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace pagine {

namespace {

// The characters of the suite's code page (Windows-1252) beyond Latin-1 that it writes; the
// controls, the soft hyphen and the no-break space are left to the painter, which gives them
// rules of their own.
constexpr char16_t AltriDelCodice[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
                                       0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                       0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};

bool delCodice(char16_t c)
{
    if (c < 0x100)
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c != 0xAD);
    return std::binary_search(std::begin(AltriDelCodice), std::end(AltriDelCodice), c);
}

quint16 u16(const QByteArray& b, qsizetype i) { return quint16((uchar(b[i]) << 8) | uchar(b[i + 1])); }

// The features of a GSUB or GPOS table; false when the table cannot be read (or varies its
// features with the font's axes).
bool caratteristiche(const QByteArray& tabella, std::vector<QByteArray>* tag)
{
    if (tabella.isEmpty())
        return true;
    if (tabella.size() < 10)
        return false;
    if (u16(tabella, 0) != 1)
        return false;
    if (u16(tabella, 2) >= 1 && tabella.size() >= 14
        && (u16(tabella, 10) != 0 || u16(tabella, 12) != 0))   // FeatureVariations
        return false;
    const qsizetype elenco = u16(tabella, 6);
    if (elenco == 0)
        return true;
    if (elenco + 2 > tabella.size())
        return false;
    const int quante = u16(tabella, elenco);
    if (elenco + 2 + qsizetype(quante) * 6 > tabella.size())
        return false;
    for (int i = 0; i < quante; ++i)
        tag->push_back(tabella.mid(elenco + 2 + i * 6, 4));
    return true;
}

// True when the font's tables apply nothing by default to a horizontal left-to-right Latin
// text without kerning: no feature of substitution or positioning that the shaping turns on
// (kerning, which the report fonts turn off, apart), no variations, no other shaping tables.
bool senzaRegole(const QRawFont& f)
{
    for (const char* t : {"morx", "mort", "kerx", "trak", "Silf", "fvar"})
        if (!f.fontTable(t).isEmpty())
            return false;
    std::vector<QByteArray> sostituzioni, posizioni;
    if (!caratteristiche(f.fontTable("GSUB"), &sostituzioni) || !caratteristiche(f.fontTable("GPOS"), &posizioni))
        return false;
    static const char* const Sostituzioni[] = {"rvrn", "ltra", "ltrm", "ccmp", "locl", "rlig", "calt", "clig",
                                               "liga", "rclt", "rand", "frac", "numr", "dnom"};
    static const char* const Posizioni[] = {"abvm", "blwm", "mark", "mkmk", "curs", "dist"};
    for (const QByteArray& t : sostituzioni)
        for (const char* v : Sostituzioni)
            if (t == v)
                return false;
    for (const QByteArray& t : posizioni)
        for (const char* v : Posizioni)
            if (t == v)
                return false;
    return true;
}

// A coordinate as the text layout holds it: in 64ths, the rest dropped.
qreal fisso(qreal v) { return qreal(int(v * 64)) / 64; }

} // namespace

ScrittoreTesti::ScrittoreTesti() = default;
ScrittoreTesti::~ScrittoreTesti() = default;

ScrittoreTesti::Carattere& ScrittoreTesti::carattere(QPainter& pittore, const QFont& font)
{
    if (m_ultimo && font.isCopyOf(m_ultimo->font))
        return *m_ultimo;
    for (const auto& c : m_caratteri)
        if (c->font == font) {
            c->font = font;   // the painter's own copy, found again at once
            m_ultimo = c.get();
            return *m_ultimo;
        }
    auto c = std::make_unique<Carattere>();
    c->font = font;
    c->grezzo = QRawFont::fromFont(QFont(font, pittore.device()));
    c->semplice = c->grezzo.isValid() && !font.kerning() && font.letterSpacing() == 0 && font.wordSpacing() == 0
               && font.capitalization() == QFont::MixedCase && !font.underline() && !font.overline()
               && !font.strikeOut() && font.stretch() == QFont::AnyStretch && senzaRegole(c->grezzo);
    c->ascendente = c->grezzo.isValid() ? c->grezzo.ascent() : 0;
    c->discendente = c->grezzo.isValid() ? c->grezzo.descent() : 0;
    m_caratteri.push_back(std::move(c));
    m_ultimo = m_caratteri.back().get();
    return *m_ultimo;
}

bool ScrittoreTesti::glifo(Carattere& c, char16_t codice, Glifo* g)
{
    Glifo* posto = nullptr;
    if (codice < 0x100) {
        posto = &c.latini[codice];
    } else {
        for (auto& [k, v] : c.altri)
            if (k == codice)
                posto = &v;
        if (!posto)
            posto = &c.altri.emplace_back(codice, Glifo{}).second;
    }
    if (!posto->letto) {
        const QChar carattere(codice);
        quint32 indice = 0;
        int quanti = 1;
        QPointF avanzamento;
        if (c.grezzo.glyphIndexesForChars(&carattere, 1, &indice, &quanti) && quanti == 1 && indice != 0
            && c.grezzo.advancesForGlyphIndexes(&indice, &avanzamento, 1)) {
            posto->indice = indice;
            posto->avanzamento = avanzamento.x();
        } else {
            posto->indice = 0;
        }
        posto->letto = true;
    }
    *g = *posto;
    return g->indice != 0;
}

bool ScrittoreTesti::disegna(QPainter& pittore, const QFont& font, const QRectF& riquadro, int allineamento,
                             const QString& testo)
{
    if (!pittore.paintEngine() || pittore.paintEngine()->type() != QPaintEngine::Pdf
        || pittore.combinedTransform().type() != QTransform::TxNone)
        return false;
    if (testo.isEmpty() || pittore.pen().style() == Qt::NoPen)
        return true;   // the painter draws nothing either
    Carattere& c = carattere(pittore, font);
    if (!c.semplice)
        return false;
    m_indici.clear();
    m_posizioni.clear();
    qreal x = 0;
    for (const QChar ch : testo) {
        const char16_t codice = ch.unicode();
        Glifo g;
        if (!delCodice(codice) || !glifo(c, codice, &g))
            return false;
        m_indici.push_back(g.indice);
        m_posizioni.emplace_back(x, 0);
        x += g.avanzamento;
    }
    // The one line, its last spaces included, centred in the box's height and aligned in its
    // width; cut at the box when it does not fit in it.
    const qreal larghezza = x;
    const qreal altezza = c.ascendente + c.discendente;
    const qreal yoff = (riquadro.height() - altezza) / 2;
    qreal xoff = 0;
    if (allineamento & Qt::AlignRight)
        xoff = riquadro.width() - larghezza;
    else if (allineamento & Qt::AlignHCenter)
        xoff = (riquadro.width() - larghezza) / 2;
    const QRectF occupato(riquadro.x() + xoff, riquadro.y() + yoff, larghezza, altezza);
    QGlyphRun glifi;
    glifi.setRawFont(c.grezzo);
    glifi.setRawData(m_indici.data(), m_posizioni.data(), int(m_indici.size()));
    const bool taglia = !riquadro.contains(occupato);
    if (taglia) {
        pittore.save();
        pittore.setClipRect(riquadro, Qt::IntersectClip);
    }
    pittore.drawGlyphRun(QPointF(fisso(riquadro.x() + xoff), fisso(riquadro.y() + yoff) + c.ascendente), glifi);
    if (taglia)
        pittore.restore();
    return true;
}

} // namespace pagine
