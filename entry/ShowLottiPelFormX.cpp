// The exported entry of liblottipel: nothing else is visible outside the library.

#include "entry/AvvioLottiPel.h"
#include "entry/ShowLottiPelFormX.h"

extern "C" __attribute__((visibility("default"))) std::int32_t LOTTIPEL_CALL
ShowLottiPelFormX(std::int32_t utente, std::int32_t idFinestra) noexcept
{
    return lp::EseguiShowLottiPelFormX(utente, idFinestra);
}
