#pragma once
// The query window's export command ("&Esporta"): the export dialog, then the writer of the
// chosen kind — a text file, a CSV file converted to a spreadsheet, a spreadsheet written by the
// suite's export library, or a new table of the company database — and the opening of the file
// in the user's spreadsheet program. When the writer fails, the older text-only writer runs.

namespace query {
struct DatiUscita;
}

namespace lp {

// The whole command: EsportaNuovo, and EsportaVecchio when it raises; no error leaves it.
void ButtonEsportaClick(const query::DatiUscita& dati);

// The writer on a statement run afresh; raises on failure.
void EsportaNuovo(const query::DatiUscita& dati);
// The older writer on the result as the grid shows it (text kind only); raises on failure.
void EsportaVecchio(const query::DatiUscita& dati);

// Makes "&Esporta" of every query window run ButtonEsportaClick.
void RegistraEsportaQuery();

} // namespace lp
