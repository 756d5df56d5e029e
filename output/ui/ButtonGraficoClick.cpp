/*
 * Shows the chart dialog on TabRispTmp, the full result even while the one-record view is open,
 * and runs it inside guarded so that an error ends in a box.
 */
#include "output/ui/ButtonGraficoClick.h"

#include "output/ui/TGraficoForm.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "query/ui/TIBLQueryForm.h"

namespace lp {

void ButtonGraficoClick(query::TIBLQueryForm& f)
{
    guarded(&f, [&] {
        TGraficoForm dialogo(&f, f.TabRispTmp, f.DirectoryLavoro, f.DirectoryBin, f.Ditta);
        dialogo.setFont(f.font());
        execModal(dialogo);
    });
}

void RegistraGraficoQuery()
{
    query::TIBLQueryForm::registraComandoGrafico([](query::TIBLQueryForm& f) { ButtonGraficoClick(f); });
}

} // namespace lp
