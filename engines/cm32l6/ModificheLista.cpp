/*
 * Edits a list definition in memory. A column is not an object of its own but the cells at one
 * index across the header, row and footer blocks, so the column functions walk these three groups
 * and change each block at the same index, while the first row block decides how many columns
 * there are. The text functions work on positions in d.testi, which shift when an object is
 * erased. The page functions move rectangles by the difference between old and new sides, so they
 * keep the old values before overwriting them.
 */
#include "engines/cm32l6/ModificheLista.h"

#include <algorithm>
#include <cmath>

namespace cm32l6 {

namespace {

// Every block of the list whose cells are columns, header first.
std::vector<BloccoRighe*> blocchi(DefinizioneLista& d)
{
    // The pointers lead into the definition's own blocks, so a change made through them changes
    // the definition. They hold only while no block is added to or removed from the three groups.
    std::vector<BloccoRighe*> b;
    if (!d.elenco)
        return b;
    for (auto* gruppo : {&d.elenco->intestazione, &d.elenco->righe, &d.elenco->piede})
        for (BloccoRighe& r : *gruppo)
            b.push_back(&r);
    return b;
}

bool bloccoTotali(const BloccoRighe& b)
{
    return b.condizione.testo.contains(QLatin1String("TOTALI"), Qt::CaseInsensitive);
}

// A cell for position dove of the block, looking like its neighbour.
Cella cellaVicina(const BloccoRighe& b, size_t dove)
{
    // The model is the cell just before the position, or the first cell for position 0. The index
    // is held inside the block: in a block of two cells, position 5 gives min(4, 1) = 1, the last
    // cell.
    Cella c;
    if (!b.celle.empty())
        c = b.celle[dove > 0 ? std::min(dove - 1, b.celle.size() - 1) : 0];
    else
        c.attributi = {{QStringLiteral("Separator"), QStringLiteral("TRUE")},
                       {QStringLiteral("SepWidth"), QStringLiteral("0")},
                       {QStringLiteral("Expression"), QStringLiteral("TRUE")},
                       {QStringLiteral("Space"), QStringLiteral("(1000,500,1000,500)")},
                       {QStringLiteral("bRTF"), QStringLiteral("FALSE")}};
    c.riga = -1;
    // The whole TestoEspresso is replaced, not just its string, so nothing worked out from the
    // neighbour's expression stays with the new cell.
    c.testo = TestoEspresso{};
    c.larghezza = LarghezzaNuovaColonna;
    c.allineamento = 0;
    // These fields repeat Separator and Space of the attributes set above. The writer starts from
    // the attributes, so both forms have to agree.
    if (b.celle.empty()) {
        c.separatore = true;
        c.spazio = {1000, 500, 1000, 500};
    }
    return c;
}

QString numeroConDueDecimali(const QString& nome, const DefinizioneLista& d)
{
    // For a name Prezzo this gives Fstr$(Prezzo,"---,---,---,--&.##",1), with single quotes
    // instead when the file closes its texts with a double quote. Both values go in through one
    // arg call, so a percent sign in the name is not taken for a placeholder.
    return QStringLiteral("Fstr$(%1,%2,1)").arg(nome, costanteTesto(d, QStringLiteral("---,---,---,--&.##")));
}

} // namespace

int numeroColonne(const DefinizioneLista& d)
{
    return d.elenco && !d.elenco->righe.empty() ? int(d.elenco->righe.front().celle.size()) : 0;
}

int larghezzaColonne(const DefinizioneLista& d)
{
    int somma = 0;
    if (d.elenco && !d.elenco->righe.empty())
        for (const Cella& c : d.elenco->righe.front().celle)
            somma += c.larghezza;
    return somma;
}

// Right minus left, not QRect::width(), which would count one unit more. The rectangles here hold
// the coordinates of their sides.
int larghezzaElenco(const DefinizioneLista& d) { return d.elenco ? d.elenco->riquadro.right() - d.elenco->riquadro.left() : 0; }

QString costanteTesto(const DefinizioneLista& d, const QString& testo)
{
    // The constant ends up inside the file's own quotes, so it must not use the character that
    // closes them. A double quote inside the text also forces single quotes, or the constant would
    // end early.
    const QChar virgolette = d.virgoletteChiusura == QLatin1Char('"') || testo.contains(QLatin1Char('"')) ? QLatin1Char('\'')
                                                                                                         : QLatin1Char('"');
    return virgolette + testo + virgolette;
}

bool aggiungiColonna(DefinizioneLista& d, int dove, const QString& nome, const ValoreNome& valore)
{
    if (!d.elenco || nome.trimmed().isEmpty())
        return false;
    // The sample only settles the type of the column. A name without a value is still added, as a
    // plain left-aligned expression.
    const std::optional<Valore> campione = valore(nome);
    const bool numero = campione && campione->tipo == TipoValore::Numero;
    const QString totale = QStringLiteral("Totale.") + nome;
    const bool conTotale = valore(totale).has_value();
    enum class Genere { Intestazione, Righe, Piede };
    const std::pair<std::vector<BloccoRighe>*, Genere> gruppi[] = {
        {&d.elenco->intestazione, Genere::Intestazione}, {&d.elenco->righe, Genere::Righe}, {&d.elenco->piede, Genere::Piede}};
    for (const auto& [gruppo, genere] : gruppi)
        for (BloccoRighe& b : *gruppo) {
            // The position is limited for each block separately, since blocks can have different
            // numbers of cells: position 4 goes to index 4 in a block of six and to the end of a
            // block of two. A negative position means the front.
            const size_t posto = dove < 0 ? 0 : std::min(size_t(dove), b.celle.size());
            Cella c = cellaVicina(b, posto);
            if (genere == Genere::Intestazione) {
                c.testo.testo = costanteTesto(d, nome);
            } else if (genere == Genere::Righe && bloccoTotali(b)) {
                c.testo.testo = conTotale ? numeroConDueDecimali(totale, d) : costanteTesto(d, QStringLiteral(" "));
                c.allineamento = conTotale ? 2 : 0;
            } else if (genere == Genere::Righe) {
                c.testo.testo = numero ? numeroConDueDecimali(nome, d) : nome;
                c.allineamento = numero ? 2 : 0;
            } else {
                c.testo.testo = costanteTesto(d, QStringLiteral(" "));
            }
            b.celle.insert(b.celle.begin() + std::ptrdiff_t(posto), std::move(c));
        }
    return true;
}

bool eliminaColonna(DefinizioneLista& d, int colonna)
{
    // The first row block sets the valid range; a shorter block that has no cell at this index is
    // left as it is.
    if (colonna < 0 || colonna >= numeroColonne(d))
        return false;
    for (BloccoRighe* b : blocchi(d))
        if (size_t(colonna) < b->celle.size())
            b->celle.erase(b->celle.begin() + colonna);
    return true;
}

bool spostaColonna(DefinizioneLista& d, int colonna, int verso)
{
    const int altra = colonna + verso;
    // Both indexes are checked before anything is swapped, so a move past either end leaves the
    // definition unchanged.
    if (colonna < 0 || altra < 0 || colonna >= numeroColonne(d) || altra >= numeroColonne(d))
        return false;
    for (BloccoRighe* b : blocchi(d))
        if (size_t(colonna) < b->celle.size() && size_t(altra) < b->celle.size())
            std::swap(b->celle[size_t(colonna)], b->celle[size_t(altra)]);
    return true;
}

int aggiungiTesto(DefinizioneLista& d, const QString& espressione)
{
    constexpr int Margine = 12200, Altezza = 6000, Distacco = 1000;
    OggettoTesto o;
    o.nome = QStringLiteral("Testo");
    const QRect elenco = d.elenco ? d.elenco->riquadro : QRect();
    const int sinistra = d.elenco ? elenco.left() : Margine;
    const int destra = d.elenco ? elenco.right() : d.larghezza - Margine;
    int alto = d.elenco ? elenco.bottom() + Distacco : Margine;
    // On a page 297000 high, a list ending at 285000 puts the text at 286000, and its end at
    // 292000 fits within 296000. A list ending at 290000 would bring it to 297000, so the text
    // goes to 1000 instead.
    if (alto + Altezza > d.altezza - Distacco)
        alto = Distacco;
    // Built from two corners, so that right and bottom are exactly the given coordinates; the
    // maximum keeps the right side beyond the left one on a very narrow page.
    o.riquadro = QRect(QPoint(sinistra, alto), QPoint(std::max(sinistra + 1, destra), alto + Altezza));
    o.righe.push_back(TestoEspresso{espressione, nullptr});
    o.spaziOttimizzati.push_back(true);
    d.testi.push_back(std::move(o));
    return int(d.testi.size()) - 1;
}

bool eliminaTesto(DefinizioneLista& d, int indice)
{
    if (indice < 0 || indice >= int(d.testi.size()))
        return false;
    d.testi.erase(d.testi.begin() + indice);
    return true;
}

void cambiaOrientamento(DefinizioneLista& d, bool orizzontale)
{
    if (orizzontale == (d.larghezza > d.altezza))
        return;
    // Kept before the swap, because the shift of the texts below needs both heights.
    const int vecchiaAltezza = d.altezza;
    std::swap(d.larghezza, d.altezza);
    d.orientamento = orizzontale ? 2 : 1;
    int spostamentoX = 0;
    if (d.elenco) {
        QRect& r = d.elenco->riquadro;
        const int destra = r.right(), basso = r.bottom();
        // Left and top stay, while right and bottom trade places. With right 197800 and bottom
        // 280000 the list becomes 280000 wide to its right side and the shift is 82200; turning
        // back gives -82200.
        spostamentoX = basso - destra;
        r.setRight(basso);
        r.setBottom(destra);
    }
    for (OggettoTesto& o : d.testi)
        if (d.elenco && o.riquadro.top() >= std::max(d.elenco->riquadro.bottom(), d.elenco->riquadro.right()) - std::abs(spostamentoX) - 1
            && o.riquadro.top() > vecchiaAltezza / 2)
            o.riquadro.translate(spostamentoX, d.altezza - vecchiaAltezza);
}

void cambiaFormato(DefinizioneLista& d, QSize verticale)
{
    if (verticale.width() <= 0 || verticale.height() <= 0)
        return;
    const bool orizzontale = d.larghezza > d.altezza;
    // The smaller and larger side are sorted here, so the orientation of the page survives
    // whichever way round the size is given.
    const int larghezza = orizzontale ? std::max(verticale.width(), verticale.height()) : std::min(verticale.width(), verticale.height());
    const int altezza = orizzontale ? std::min(verticale.width(), verticale.height()) : std::max(verticale.width(), verticale.height());
    const int dx = larghezza - d.larghezza, dy = altezza - d.altezza;
    // The halves are those of the old page, since the objects still have their old positions.
    const int metaX = d.larghezza / 2, metaY = d.altezza / 2;
    if (d.elenco) {
        QRect& r = d.elenco->riquadro;
        r.setRight(std::max(r.left() + 1, r.right() + dx));
        r.setBottom(std::max(r.top() + 1, r.bottom() + dy));
    }
    // From width 210000 to 148000, dx is -62000: a text from 120000 to 190000 moves to 58000 to
    // 128000, while one from 12200 to 197800 keeps its left side and ends at 135800. One wholly in
    // the left half does not change.
    for (OggettoTesto& o : d.testi) {
        QRect& r = o.riquadro;
        if (r.left() > metaX)
            r.translate(dx, 0);
        else if (r.right() > metaX)
            r.setRight(std::max(r.left() + 1, r.right() + dx));
        // Vertically a text is only moved and keeps its height, unlike the list, whose bottom side
        // follows the page.
        if (r.top() > metaY)
            r.translate(0, dy);
    }
    d.larghezza = larghezza;
    d.altezza = altezza;
}

} // namespace cm32l6
