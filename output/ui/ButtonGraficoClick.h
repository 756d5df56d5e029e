#pragma once
// The query window's chart command ("&Grafico"): the chart dialog on the result, with the
// window's working and program directories, company and font, shown modally.

namespace query {
struct DatiUscita;
}

namespace lp {

// No error leaves it (each reaches the user in a box).
void ButtonGraficoClick(const query::DatiUscita& dati);

// Makes "&Grafico" of every query window run ButtonGraficoClick.
void RegistraGraficoQuery();

} // namespace lp
