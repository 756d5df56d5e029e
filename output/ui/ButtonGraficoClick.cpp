/*
 * Opens the chart dialog on the query result and registers that action as the chart command.
 */
#include "output/ui/ButtonGraficoClick.h"

#include "output/ui/TGraficoForm.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/Query.h"
#include "query/engine/ComandiUscita.h"
#include "query/engine/DatiUscita.h"

namespace lp {

void ButtonGraficoClick(const query::DatiUscita& d)
{
    // The dialog is built inside the guard, so an error raised while constructing it is reported
    // like one raised while it runs.
    guarded(d.finestra, [&] {
        TGraficoForm dialogo(d.finestra, *d.risultato, d.directoryLavoro, d.stato.DirectoryBin, d.ditta);
        dialogo.setFont(d.fontFinestra);
        execModal(dialogo);
    });
}

void RegistraGraficoQuery()
{
    query::ComandiUscita::registraGrafico([](const query::DatiUscita& dati) { ButtonGraficoClick(dati); });
}

} // namespace lp
