#pragma once
// The wiring of the query window's output commands: "&Stampa", "&Esporta" and "&Grafico" of every
// query window run the print, export and chart commands with what the window hands them.

namespace lp {

// "&Stampa" runs ButtonStampaClick, and every query window opens the print engine at its creation.
void RegistraStampaQuery();
// "&Esporta" runs ButtonEsportaClick.
void RegistraEsportaQuery();
// "&Grafico" runs ButtonGraficoClick.
void RegistraGraficoQuery();

} // namespace lp
