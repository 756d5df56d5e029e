/*
 * Recognises a local result by its dynamic type; any other Query counts as not local.
 */
#include "output/ui/RisultatoLocale.h"

#include "query/engine/RisultatoQuery.h"

namespace lp {

bool RisultatoLocale(const Query& risultato)
{
    const auto* r = dynamic_cast<const query::RisultatoQuery*>(&risultato);
    return r && r->TabellaLocale();
}

} // namespace lp
