#include "grid/ApriFinestraQuery.h"

namespace kbx {

namespace {
FinestraQuery& registrata()
{
    static FinestraQuery apri;
    return apri;
}
} // namespace

void registraFinestraQuery(FinestraQuery apri) { registrata() = std::move(apri); }

bool finestraQueryDisponibile() { return bool(registrata()); }

void apriFinestraQuery(lp::Table& tabella, lp::Database& database, const QString& directoryBin,
                       const QString& directoryLavoro, const QString& ditta, bool eseguiAllApertura,
                       const QString& fileIni, int utente)
{
    if (registrata())
        registrata()(tabella, database, directoryBin, directoryLavoro, ditta, eseguiAllApertura, fileIni, utente);
}

} // namespace kbx
