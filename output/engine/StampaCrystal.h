#pragma once
// The Crystal print of the text listing through the print engine "crpe32.dll", loaded by name
// once for the whole program: its preview windows live on after the print command, so the
// engine is never unloaded (nor closed, as the program never closes it).

#include "output/report/SceltaGrafico.h"

#include <QString>
#include <vector>

class QWidget;

namespace lp {

// The engine loaded (once) and PEOpenEngine called (at each call: once per query window and
// once per chart dialog); false when the engine is missing or lacks one of its calls.
bool ApriMotoreCrystal();
// How many times PEOpenEngine was called in this process.
int AperturaMotoreCrystal();

// Template P + "report\" + name + ".rpt", table 0 the page table, table 1 the line table (full
// file paths), shown in the engine's window "STAMPA QUERY" over the window. When the engine is
// missing or cannot open the template: "ATTENZIONE: directory bin errata o CRW non
// inizializzato" (the remaining calls are made with job 0, as the engine expects).
void StampaListinoCrystal(const QString& modello, const QString& tabellaPagine, const QString& tabellaRighe,
                          QWidget* finestra);

// A chart template (full path) on the chart table (full file path) with its formulas, shown in
// the engine's window "STAMPA GRAFICO" at 80, 100, 550 x 350 without a parent window, not
// waited for. A missing engine or template: the same message as the listing.
void StampaGraficoCrystal(const QString& modello, const QString& tabella, const std::vector<FormulaGrafico>& formule,
                          QWidget* finestra);

// "ATTENZIONE: directory bin errata o CRW non inizializzato"
QString MessaggioCrystalNonInizializzato();

} // namespace lp
