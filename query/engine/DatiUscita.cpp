/*
 * Picks the dataset an output command works on and looks up company settings, using only the
 * values the window put in DatiUscita.
 */
#include "query/engine/DatiUscita.h"

#include "platform/db/Query.h"
#include "query/engine/ImpostazioniQuery.h"
#include "platform/ImpostazioniSuite.h"

namespace query {

lp::DataSet& DatiUscita::DataSetStampato() const
{
    if (vistaRecord)
        return *recordSingolo;
    return *risultato;
}

QString DatiUscita::CaricaParametro(const QString& chiave) const
{
    return query::CaricaParametro(lp::fileImpostazioniSuite(), ditta, chiave);
}

} // namespace query
