#pragma once
// What one call of the library's entry does: fix the library's conventions, build the services
// object and the lot data module for the user, and hand them to the lot window when the company
// database is connected.

#include <QtGlobal>

namespace lp {

// The steps of the entry; errors of the database layer and others reach the caller.
void AvviaLottiPel(qint32 utente, qint32 idFinestra);

// The entry as exported: the steps above, with any error shown in an error box and nothing
// thrown. Always 0.
qint32 EseguiShowLottiPelFormX(qint32 utente, qint32 idFinestra) noexcept;

} // namespace lp
