#pragma once
// The designer's edits of a list definition, on its values alone: columns added, removed and
// moved in every block of the list at once (a column is the cell at the same position of each
// block), text objects added and removed, the page turned or given another paper size.
// Lengths in thousandths of a millimetre.

#include "engines/cm32l6/DefinizioneLista.h"

#include <QSize>
#include <functional>
#include <optional>

namespace cm32l6 {

// A name's sample value (the program's variables and fields), nothing when not defined.
using ValoreNome = std::function<std::optional<Valore>(const QString&)>;

// The width of a column added by the designer.
constexpr int LarghezzaNuovaColonna = 20000;

// The columns of the list: the cells of its first row block (0 without a list).
int numeroColonne(const DefinizioneLista& d);
// The width the list's columns take, and the width of the list.
int larghezzaColonne(const DefinizioneLista& d);
int larghezzaElenco(const DefinizioneLista& d);

// Adds the column of the name at position dove (0 first; past the last: at the end) of every
// block: the header prints the name, a row block its value (a number with two decimals,
// right-aligned), the totals block ("TOTALI" in its condition) the name's total when
// "Totale." + name is defined, any other block a blank. Each new cell takes the look (font,
// spacing, separator) of its neighbour in the block. False without a list or a name.
bool aggiungiColonna(DefinizioneLista& d, int dove, const QString& nome, const ValoreNome& valore);
// Removes the column at that position from every block; false when there is none.
bool eliminaColonna(DefinizioneLista& d, int colonna);
// Swaps the column with its neighbour before (verso -1) or after (+1); false at either end.
bool spostaColonna(DefinizioneLista& d, int colonna, int verso);

// Adds a text object printing the expression, as wide as the list, just below it (at the
// page's top when the page has no room there); its position in d.testi.
int aggiungiTesto(DefinizioneLista& d, const QString& espressione);
// Removes the text object at that position; false when there is none.
bool eliminaTesto(DefinizioneLista& d, int indice);

// A text constant of the expressions that the file's quotes can carry ("..." or '...').
QString costanteTesto(const DefinizioneLista& d, const QString& testo);

// Turns the page: its sides swap, the list's rectangle turns with it, and the objects below
// the list keep their distance from the page's bottom and follow its right side.
void cambiaOrientamento(DefinizioneLista& d, bool orizzontale);
// Another paper, given portrait (width < height), in the page's orientation: the list and the
// objects spanning the page grow or shrink with it, those in its right or bottom half move
// with that side.
void cambiaFormato(DefinizioneLista& d, QSize verticale);

} // namespace cm32l6
