/*
 * Draws a list in the definition's own units, thousandths of a millimetre, and converts to points
 * at the last moment through punto. stampa opens a page, campi and fineCampi add blocks at m_y and
 * move it down. When a block does not fit they set m_piena and return NonCiSta; the caller then
 * starts a page and repeats the same call. m_righe tells a fresh page from a used one. fine sends
 * the last page and closes the destination.
 */
#include "engines/cm32l6/ImpaginatoreLista.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace cm32l6 {

namespace {
// 72 points and 25400 thousandths of a millimetre to the inch: a width of 210000 is about 595
// points.
constexpr double PuntiPerScm = 72.0 / 25400.0;
constexpr double Filo = 0.3;   // the width of frame and separator lines, in points
} // namespace

// Gives an expression its names and page number. It refers to the layout object and is made afresh
// for each evaluation, so values are read as they are at that moment.
class ImpaginatoreLista::Contesto : public ContestoEspressione {
public:
    Contesto(const ImpaginatoreLista& i, bool tabella) : m_i(i), m_tabella(tabella) {}
    std::optional<Valore> valore(const QString& nome) const override { return m_i.m_valore(nome, m_tabella); }
    int pagina() const override { return std::max(1, m_i.m_numero); }

private:
    const ImpaginatoreLista& m_i;
    bool m_tabella;
};

// Keeps references to the definition and the destination, so both must outlive this object. The
// definition's width and height are divisors here and must not be zero.
ImpaginatoreLista::ImpaginatoreLista(const DefinizioneLista& definizione, bool righeMultiple, bool orizzontale,
                                     std::function<std::optional<Valore>(const QString&, bool)> valore,
                                     pagine::DestinazionePagine& destinazione, int daPagina, int aPagina, QSizeF carta)
    : m_d(definizione), m_righeMultiple(righeMultiple), m_valore(std::move(valore)), m_destinazione(destinazione),
      m_da(daPagina), m_a(aPagina)
{
    const double w = m_d.larghezza * PuntiPerScm, h = m_d.altezza * PuntiPerScm;
    const bool definizioneOrizzontale = w > h;
    if (carta.width() > 0 && carta.height() > 0) {
        const double corto = std::min(carta.width(), carta.height()), lungo = std::max(carta.width(), carta.height());
        m_dimensione = orizzontale ? QSizeF(lungo, corto) : QSizeF(corto, lungo);
    } else {
        m_dimensione = orizzontale == definizioneOrizzontale ? QSizeF(w, h) : QSizeF(h, w);
    }
    // The smaller ratio lets the whole layout fit; the rest is shared as margins. An A4 portrait
    // definition (595 x 842 points) turned landscape shrinks by 595/842, about 0.71, and gets
    // about 210 points on either side.
    m_scala = std::min(m_dimensione.width() / w, m_dimensione.height() / h) * PuntiPerScm;
    m_origine = QPointF((m_dimensione.width() - m_d.larghezza * m_scala) / 2,
                        (m_dimensione.height() - m_d.altezza * m_scala) / 2);
}

QPointF ImpaginatoreLista::punto(double x, double y) const { return m_origine + QPointF(x * m_scala, y * m_scala); }

QRectF ImpaginatoreLista::riquadro(double x1, double y1, double x2, double y2) const
{
    return QRectF(punto(x1, y1), punto(x2, y2)).normalized();
}

pagine::Carattere ImpaginatoreLista::carattere(const FontLista& f) const
{
    pagine::Carattere c;
    c.famiglia = f.nome;
    // Dividing by PuntiPerScm leaves the bare fitting ratio, 1 on the definition's own page, so
    // text shrinks with its boxes.
    c.punti = f.punti * m_scala / PuntiPerScm;
    c.grassetto = f.grassetto;
    c.corsivo = f.corsivo;
    return c;
}

// Line height is 1.2 times the font size, in definition units and not yet scaled: 10 points give
// 12 / (72 / 25400), rounded to 4233.
int ImpaginatoreLista::altezzaRiga(const FontLista& f)
{
    return int(std::lround(f.punti * 1.2 / PuntiPerScm));
}

// An empty condition, or one without an expression, counts as true.
bool ImpaginatoreLista::vale(const TestoEspresso& condizione, bool tabella) const
{
    if (!condizione.espressione || condizione.testo.trimmed().isEmpty())
        return true;
    return condizione.espressione->valuta(Contesto(*this, tabella)).comeBooleano();
}

QString ImpaginatoreLista::testo(const TestoEspresso& t, bool tabella) const
{
    return t.espressione ? t.espressione->valuta(Contesto(*this, tabella)).comeTesto() : QString();
}

// An id that matches no level counts as visible.
bool ImpaginatoreLista::livelloVisibile(int id) const
{
    for (const Livello& l : m_d.livelli)
        if (l.id == id)
            return vale(l.condizione, false);
    return true;
}

void ImpaginatoreLista::disegnaOggetti()
{
    for (const OggettoTesto& o : m_d.testi) {
        if (!livelloVisibile(o.livello) || !vale(o.condizione, false))
            continue;
        const FontLista font = o.font.value_or(m_d.fontBase);
        const int alto = altezzaRiga(font);
        int y = o.riquadro.top();
        for (size_t i = 0; i < o.righe.size(); ++i) {
            QString t = testo(o.righe[i], false);
            if (i < o.spaziOttimizzati.size() && o.spaziOttimizzati[i]) {
                // Runs of blanks, such as those around an empty value, shrink to one and the ends
                // are trimmed.
                static const QRegularExpression spazi(QStringLiteral(" {2,}"));
                t = t.replace(spazi, QStringLiteral(" ")).trimmed();
            }
            // This local hides the method of the same name for the rest of the loop body, so the
            // line's text has to be evaluated above.
            pagine::Testo testo;
            // Text lines start at the object's top and keep their height even when it is lower.
            testo.riquadro = riquadro(o.riquadro.left(), y, o.riquadro.right(), y + std::max(alto, o.riquadro.height() / int(std::max<size_t>(1, o.righe.size()))));
            testo.testo = t;
            testo.carattere = carattere(font);
            // The object's colour is used when the font's is black or not set.
            testo.colore = font.colore.isValid() && font.colore != Qt::black ? font.colore : o.colore;
            m_pagina.elementi.emplace_back(std::move(testo));
            y += alto;
        }
    }
}

// Without multiple lines the first block alone is considered: if its condition is false the row
// prints nothing. The pointers lead into the definition.
std::vector<const BloccoRighe*> ImpaginatoreLista::bloccheRiga() const
{
    std::vector<const BloccoRighe*> scelti;
    if (!m_d.elenco)
        return scelti;
    for (const BloccoRighe& b : m_d.elenco->righe) {
        if (vale(b.condizione, true))
            scelti.push_back(&b);
        if (!m_righeMultiple)
            break;
    }
    return scelti;
}

// The tallest cell decides, its top and bottom padding included; cells that start past the list's
// right edge count too, though disegnaBlocco does not draw them.
int ImpaginatoreLista::altezzaBlocco(const BloccoRighe& b) const
{
    int alto = 0;
    const FontLista& base = m_d.elenco ? m_d.elenco->font : m_d.fontBase;
    for (const Cella& c : b.celle)
        alto = std::max(alto, altezzaRiga(c.font.value_or(base)) + c.spazio[1] + c.spazio[3]);
    return alto;
}

void ImpaginatoreLista::disegnaBlocco(const BloccoRighe& b, int y, int altezza)
{
    const OggettoElenco& e = *m_d.elenco;
    const int destra = e.riquadro.right();
    int x = e.riquadro.left();
    const QColor nero(Qt::black);
    for (const Cella& c : b.celle) {
        if (x >= destra)
            break;
        const int fine = std::min(destra, x + c.larghezza);
        const FontLista font = c.font.value_or(e.font);
        pagine::Testo t;
        // Padding wider than the cell gives zero width; without the maximum the rectangle would be
        // flipped to the other side.
        t.riquadro = riquadro(x + c.spazio[0], y + c.spazio[1], std::max(x + c.spazio[0], fine - c.spazio[2]),
                              y + altezza - c.spazio[3]);
        t.testo = testo(c.testo, true);
        t.carattere = carattere(font);
        t.colore = font.colore;
        t.allineamento = c.allineamento == 2 ? pagine::Allineamento::Destra
                       : c.allineamento == 1 ? pagine::Allineamento::Centro : pagine::Allineamento::Sinistra;
        if (!t.testo.isEmpty())
            m_pagina.elementi.emplace_back(std::move(t));
        // No separator at the list's right edge, which is left to the frame.
        if (c.separatore && fine < destra)
            verticale(fine, y, y + altezza);
        x = fine;
    }
    // The frame's sides are left, top, right, bottom. The right one stands where the cells end,
    // which may be short of the list's edge.
    const int sinistra = e.riquadro.left();
    if (b.cornice[0])
        verticale(sinistra, y, y + altezza);
    if (b.cornice[1])
        m_pagina.elementi.emplace_back(pagine::Linea{punto(sinistra, y), punto(x, y), Filo, nero});
    if (b.cornice[2])
        verticale(x, y, y + altezza);
    if (b.cornice[3])
        m_pagina.elementi.emplace_back(pagine::Linea{punto(sinistra, y + altezza), punto(x, y + altezza), Filo, nero});
}

// The number goes up first, so the objects' expressions already see the new page.
void ImpaginatoreLista::apriPagina()
{
    ++m_numero;
    m_pagina = pagine::Pagina{};
    m_pagina.dimensione = m_dimensione;
    m_verticali.clear();
    m_aperta = true;
    m_piena = false;
    m_righe = 0;
    disegnaOggetti();
    if (m_d.elenco) {
        m_y = m_d.elenco->riquadro.top();
        // Header conditions look up variables first, while disegnaBlocco evaluates the cells with
        // fields first.
        if (livelloVisibile(m_d.elenco->livello) && vale(m_d.elenco->condizione, false))
            for (const BloccoRighe& b : m_d.elenco->intestazione)
                if (vale(b.condizione, false)) {
                    const int alto = altezzaBlocco(b);
                    disegnaBlocco(b, m_y, alto);
                    m_y += alto;
                }
    }
}

void ImpaginatoreLista::verticale(int x, int y1, int y2)
{
    auto& tratti = m_verticali[x];
    if (!tratti.empty() && tratti.back().second == y1)
        tratti.back().second = y2;
    else
        tratti.emplace_back(y1, y2);
}

// Pages outside the range are laid out and counted but not sent, so numbering stays right: with 2
// to 3, page 1 is dropped and the next is still 2.
bool ImpaginatoreLista::chiudiPagina()
{
    m_aperta = false;
    for (const auto& [x, tratti] : m_verticali)
        for (const auto& [y1, y2] : tratti)
            m_pagina.elementi.emplace_back(pagine::Linea{punto(x, y1), punto(x, y2), Filo, QColor(Qt::black)});
    m_verticali.clear();
    const bool inIntervallo = (m_da <= 0 || m_numero >= m_da) && (m_a <= 0 || m_numero <= m_a);
    if (inIntervallo && !m_destinazione.aggiungi(m_pagina)) {
        m_errore = m_destinazione.errore();
        return false;
    }
    m_pagina = pagine::Pagina{};
    return true;
}

ImpaginatoreLista::Esito ImpaginatoreLista::stampa()
{
    if (m_aperta) {
        if (m_righe == 0 && !m_piena) {
            // Nothing printed on it yet: its objects again with the variables as they are now.
            --m_numero;
        } else if (!chiudiPagina()) {
            return Esito::Errore;
        }
    }
    apriPagina();
    return Esito::Fatto;
}

ImpaginatoreLista::Esito ImpaginatoreLista::campi()
{
    if (!m_aperta)
        stampa();
    if (!m_d.elenco)
        return Esito::Fatto;
    const auto blocchi = bloccheRiga();
    int alto = 0;
    for (const BloccoRighe* b : blocchi)
        alto += altezzaBlocco(*b);
    // The row is measured whole before drawing, so it is not split between pages. On a page
    // without rows it is printed even if too tall, otherwise the caller would repeat it forever.
    // Once m_piena is set, shorter rows are refused too until stampa.
    if (m_piena || (m_y + alto > m_d.elenco->riquadro.bottom() && m_righe > 0)) {
        m_piena = true;
        return Esito::NonCiSta;
    }
    for (const BloccoRighe* b : blocchi) {
        const int h = altezzaBlocco(*b);
        disegnaBlocco(*b, m_y, h);
        m_y += h;
    }
    ++m_righe;
    return Esito::Fatto;
}

ImpaginatoreLista::Esito ImpaginatoreLista::fineCampi()
{
    // After a footer that did not fit, the call repeated starts the next page itself.
    if (!m_aperta || m_piena)
        if (stampa() == Esito::Errore)
            return Esito::Errore;
    if (!m_d.elenco || m_d.elenco->piede.empty())
        return Esito::Fatto;
    std::vector<const BloccoRighe*> blocchi;
    int alto = 0;
    // The footer is not limited by m_righeMultiple: each block whose condition holds is printed.
    for (const BloccoRighe& b : m_d.elenco->piede)
        if (vale(b.condizione, true)) {
            blocchi.push_back(&b);
            alto += altezzaBlocco(b);
        }
    if (m_piena || (m_y + alto > m_d.elenco->riquadro.bottom() && m_righe > 0)) {
        m_piena = true;
        return Esito::NonCiSta;
    }
    for (const BloccoRighe* b : blocchi) {
        const int h = altezzaBlocco(*b);
        disegnaBlocco(*b, m_y, h);
        m_y += h;
    }
    ++m_righe;
    return Esito::Fatto;
}

ImpaginatoreLista::Esito ImpaginatoreLista::fine()
{
    // A job that printed nothing still gives one page, with its objects and header.
    if (!m_aperta && m_numero == 0)
        apriPagina();
    if (m_aperta && !chiudiPagina())
        return Esito::Errore;
    if (!m_destinazione.chiudi()) {
        m_errore = m_destinazione.errore();
        return Esito::Errore;
    }
    return Esito::Fatto;
}

} // namespace cm32l6
