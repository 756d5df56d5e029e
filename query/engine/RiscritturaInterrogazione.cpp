/*
 * Swaps all rows of the interrogation table for new ones. The fixed-field guard and the view
 * suspension cover the emptying and the appends, and end before the cursor is placed.
 */
#include "query/engine/RiscritturaInterrogazione.h"

#include "platform/db/SuspendedViews.h"

namespace query {

void SostituisciRighe(TabellaInterrogazione& tabella, const RigheInterrogazione& righe, int posizione)
{
    tabella.checkBrowseMode();
    ModificaInternaInCorso interna(tabella);
    {
        ScritturaCampiFissi scrittura(tabella);
        lp::SuspendedViews viste(tabella, lp::SuspendedViews::Place::AsLeft);
        try {
            tabella.emptyTable();
            for (const RigaInterrogazione& r : righe) {
                tabella.append();
                tabella.Numero()->setValue(r.Numero);
                tabella.Nome()->setValue(r.Nome);
                tabella.Mostra()->setValue(r.Mostra);
                tabella.Condizione()->setValue(r.Condizione);
                tabella.post();
            }
        } catch (...) {
            // Drops the row being written; the error still reaches the caller.
            tabella.cancel();
            throw;
        }
    }
    // With 3 rows, posizione 2 selects row 2, while 0 or 5 selects row 3.
    const int n = int(righe.size());
    if (n > 0)
        tabella.setRecNo(posizione <= 0 || posizione > n ? n : posizione);
}

} // namespace query
