/*
 * Runs the query window as a modal dialog and registers that run as a callback, so that the grids
 * can open it without knowing its class. The private connection is built first, then the folders
 * are read from the settings, and the window works on the connection's table instead of the
 * grid's.
 */
#include "query/ui/FinestraQuery.h"

#include "grid/ApriFinestraQuery.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/db/Table.h"
#include "query/engine/ConnessioneQuery.h"
#include "query/engine/ImpostazioniQuery.h"
#include "query/ui/TIBLQueryForm.h"

#include <QApplication>
#include <memory>

namespace query {

void ApriFinestraQuery(lp::Table& tabella, lp::Database& database, const QString& directoryBin,
                       const QString& directoryLavoro, const QString& ditta, bool eseguiAllApertura,
                       const QString& fileIni, int utente)
{
    (void)utente;
    QWidget* sopra = QApplication::activeWindow();
    // Held outside the guarded calls because the window borrows its table: it must outlive the
    // window, which is destroyed when the second lambda ends.
    std::unique_ptr<ConnessioneQuery> connessione;
    if (!lp::guarded(sopra, [&] { connessione = std::make_unique<ConnessioneQuery>(database, tabella); }))
        return;
    const CartelleQuery cartelle = LeggiCartelle(lp::fileImpostazioniSuite(), ditta, directoryLavoro, directoryBin);
    lp::guarded(sopra, [&] {
        TIBLQueryForm finestra(ditta, cartelle.directoryLavoro, cartelle.directoryBin, connessione->tabella(), sopra);
        finestra.EseguiAllApertura = eseguiAllApertura;
        finestra.FileIni = fileIni;
        lp::execModal(finestra);
    });
    connessione.reset();
}

void RegistraFinestraQuery()
{
    kbx::registraFinestraQuery([](const kbx::RichiestaFinestraQuery& r) {
        // A request without a table or a database is dropped silently, since both are dereferenced
        // below.
        if (!r.tabella || !r.database)
            return;
        ApriFinestraQuery(*r.tabella, *r.database, r.directoryBin, r.directoryLavoro, r.ditta, r.eseguiAllApertura,
                          r.fileIni, r.utente);
    });
}

} // namespace query
