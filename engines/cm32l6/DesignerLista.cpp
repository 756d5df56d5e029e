#include "engines/cm32l6/DesignerLista.h"

#include "engines/cm32l6/LavoroLista.h"
#include "engines/cm32l6/cm32l6.h"
#include "platform/Dialogs.h"

namespace cm32l6 {

int apriDesigner(LavoroLista& lavoro, WId finestra, const QString& titolo, const QString& file)
{
    (void)titolo;
    (void)file;
    lp::messageBoxInProcess(lp::MessageKind::Information,
                            QStringLiteral("Il designer dei report non è disponibile in questa versione"),
                            lp::Buttons::Ok, LavoroLista::genitore(finestra));
    (void)lavoro;
    return LL_ERR_USER_ABORTED;
}

} // namespace cm32l6
