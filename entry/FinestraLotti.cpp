#include "entry/FinestraLotti.h"

#include "lots/DMQuorventa.h"
#include "lots/LottiPel.h"
#include "services/TabX.h"

namespace lp {

bool ApriFinestraLotti(std::unique_ptr<TTabXForm>& servizi, std::unique_ptr<TDataModuleQuorventa>& modulo,
                       qint32 idFinestra)
{
    // The window initialises itself completely (list open, place restored) before it is shown.
    auto finestra = std::make_unique<TLottiPelForm>(nullptr, modulo.get());
    servizi->ScritturaHandleDiApertura(idFinestra, quint64(finestra->winId()));
    finestra->PrendiServizi(std::move(servizi), std::move(modulo));
    // From here the window owns itself: it frees itself, and its services, when it closes.
    finestra.release()->show();
    return true;
}

} // namespace lp
