#pragma once
// The Crystal print of the text listing through the print engine "crpe32.dll", loaded by name
// once for the whole program: its preview windows live on after the print command, so the
// engine is never unloaded (nor closed, as the program never closes it).

#include <QString>

class QWidget;

namespace lp {

// The engine loaded and PEOpenEngine called, once; false when the engine is missing or lacks one
// of its calls.
bool ApriMotoreCrystal();

// Template P + "report\" + name + ".rpt", table 0 the page table, table 1 the line table (full
// file paths), shown in the engine's window "STAMPA QUERY" over the window. When the engine is
// missing or cannot open the template: "ATTENZIONE: directory bin errata o CRW non
// inizializzato" (the remaining calls are made with job 0, as the engine expects).
void StampaListinoCrystal(const QString& modello, const QString& tabellaPagine, const QString& tabellaRighe,
                          QWidget* finestra);

// "ATTENZIONE: directory bin errata o CRW non inizializzato"
QString MessaggioCrystalNonInizializzato();

} // namespace lp
