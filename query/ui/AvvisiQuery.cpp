/*
 * Turns each message of a finished run into one box on the given window; a run without messages
 * shows nothing.
 */
#include "query/ui/AvvisiQuery.h"

#include "platform/Dialogs.h"

namespace query {

void MostraAvvisiQuery(const EsitoQuery& esito, QWidget* finestra)
{
    for (const AvvisoQuery& a : esito.avvisi)
        lp::messageBox(a.tipo == AvvisoQuery::Tipo::Errore ? lp::MessageKind::Error : lp::MessageKind::Plain, a.testo,
                       lp::Buttons::Ok, finestra);
}

} // namespace query
