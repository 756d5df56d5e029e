#include "output/ui/CreaCopiaTabellaExport.h"

#include "output/engine/DatabaseEsportazione.h"
#include "output/engine/RigheRisultatoEsportazione.h"
#include "output/model/IstruzioniEsportazione.h"
#include "output/ui/RisultatoLocale.h"
#include "output/ui/TIndicatoreEsportazioneForm.h"
#include "platform/Dialogs.h"
#include "platform/db/Query.h"
#include "platform/db/SuspendedViews.h"

namespace lp {

bool CreaCopiaTabellaExport(Query& risultato, QWidget* finestra, const QString& tipo, const QString& nome)
{
    Q_UNUSED(tipo);
    Database& db = *risultato.database;
    const QString errore = QStringLiteral("E' avvenuto un errore durante l'esportazione");
    // 1., 2. The table, committed with retention. A table that cannot be made (the name taken,
    // a kind without a type) is reported like a failed copy.
    QStringList crea;
    try {
        crea = IstruzioneCreaTabellaExport(nome, ColonneTabellaExport(risultato, db));
    } catch (const std::exception&) {
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, finestra);
        return false;
    }
    if (!EseguiIstruzioneExport(db, crea)) {
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, finestra);
        return false;
    }
    // 3. The result's place kept, its display held back, the gauge shown.
    SuspendedViews viste(risultato, SuspendedViews::Place::Kept);
    risultato.first();
    TIndicatoreEsportazioneForm indicatore(finestra);
    indicatore.Mostra();
    // 4. The copy: the server runs the result's statement again, or, for the work table of the
    // procedural columns, the program inserts the rows it holds.
    bool fatto = false;
    if (RisultatoLocale(risultato)) {
        RigheRisultatoEsportazione righe(risultato, {});
        fatto = CopiaRigheExport(db, nome, righe);
    } else {
        fatto = EseguiIstruzioneExport(db, IstruzioneInserimentoExport(nome, risultato.sql));
    }
    if (!fatto) {
        // No table is left half made: the one created for the copy goes again.
        EliminaTabellaExport(db, nome);
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, finestra);
    }
    // 5.
    indicatore.close();
    ConfermaTransazioneExport(db);
    return fatto;
}

} // namespace lp
