#pragma once
// The widths of the query window's grid columns in the font the grid paints in, and the lists
// whose columns fill their width, so that no list opens, or scrolls, with its first column cut.

namespace lp {
class DBGrid;
class Field;
} // namespace lp

namespace query {

// The room a column of the result needs in the grid's own fonts: its display width in characters
// of the suite's data (capitals and digits, in the font the cells are painted in) with the cell's
// margins, or its title (the name cut to the display width) with the header's margins, whichever
// is wider.
int LarghezzaColonna(const lp::DBGrid& griglia, const lp::Field& campo);

// New columns of the grid (a run, the base layout, a font chosen) get that width.
void MisuraColonneNelFontDellaGriglia(lp::DBGrid& griglia);

// The visible columns, as new columns of their fields, fill the width of the grid's view: the
// column takes what the others leave, or, when they are wider than the
// grid, every column is narrowed in proportion, none below its title; the grid then shows its
// first column from its start.
void RiempiLarghezza(lp::DBGrid& griglia, int colonna);

// The column takes what the other visible columns, as they are, leave of the view's width, never
// less than its title needs; the grid then shows its first column from its start.
void DaiIlRestoAllaColonna(lp::DBGrid& griglia, int colonna);

// The column as wide as the longest of its texts in the rows read, or its title.
void AdattaAlContenuto(lp::DBGrid& griglia, int colonna);

} // namespace query
