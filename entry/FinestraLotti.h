#pragma once
// The hand-off to the lot window: with the company database connected, the window is created
// with the data module, its handle is written to the host's function log, it takes over the
// services object and the data module and is shown without blocking.

#include <QtGlobal>
#include <memory>

namespace lp {

class TTabXForm;
class TDataModuleQuorventa;

// True when a window took over both objects (the pointers are then empty); false when no window
// was opened, the objects staying with the caller.
bool ApriFinestraLotti(std::unique_ptr<TTabXForm>& servizi, std::unique_ptr<TDataModuleQuorventa>& modulo,
                       qint32 idFinestra);

} // namespace lp
