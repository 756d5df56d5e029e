#include "entry/FinestraLotti.h"

#include "lots/DMQuorventa.h"
#include "services/TabX.h"

namespace lp {

bool ApriFinestraLotti(std::unique_ptr<TTabXForm>& servizi, std::unique_ptr<TDataModuleQuorventa>& modulo,
                       qint32 idFinestra)
{
    // The lot window is not part of the library yet: the caller releases what it built.
    return false;
}

} // namespace lp
