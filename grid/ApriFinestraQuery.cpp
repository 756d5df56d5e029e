/*
 * Holds the one process-wide callback that opens the query window; a later registration replaces
 * the earlier one.
 */
#include "grid/ApriFinestraQuery.h"

namespace kbx {

namespace {
FinestraQuery& registrata()
{
    // Built on first use, whatever the order of static initialisation.
    static FinestraQuery apri;
    return apri;
}
} // namespace

void registraFinestraQuery(FinestraQuery apri) { registrata() = std::move(apri); }

bool finestraQueryDisponibile() { return bool(registrata()); }

void apriFinestraQuery(const RichiestaFinestraQuery& richiesta)
{
    if (registrata())
        registrata()(richiesta);
}

} // namespace kbx
