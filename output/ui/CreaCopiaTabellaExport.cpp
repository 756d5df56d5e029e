/*
 * Exports the query result as a new database table, in two statements run by Esegui and committed
 * one after the other. The CREATE is built from the result's fields, and the INSERT ... SELECT
 * from the result's own statement, so the database copies the rows itself and none pass through
 * the grid. Meanwhile the grid's display is held back and a gauge is shown.
 */
#include "output/ui/CreaCopiaTabellaExport.h"
#include "platform/SaveFile.h"

#include "output/model/IstruzioniEsportazione.h"
#include "output/ui/TIndicatoreEsportazioneForm.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "query/ui/TIBLQueryForm.h"

#include <QSaveFile>
#include <algorithm>

namespace lp {

namespace {

// Sorting by fieldNo undoes a different order of the fields in the dataset: fields numbered 2, 1,
// 3 give the columns 1, 2, 3.
std::vector<ColonnaTabellaExport> ColonneRisultato(const DataSet& risultato)
{
    std::vector<const Field*> campi;
    for (int i = 0; i < risultato.fieldCount(); ++i)
        campi.push_back(risultato.field(i));
    // The statement's own order: the INSERT ... SELECT fills the columns by position.
    std::sort(campi.begin(), campi.end(), [](const Field* a, const Field* b) { return a->fieldNo() < b->fieldNo(); });
    std::vector<ColonnaTabellaExport> colonne;
    for (const Field* c : campi)
        colonne.push_back({c->fieldName(), c->kind(), c->size(), c->precision});
    return colonne;
}

// QSaveFile replaces the old file only on commit, so a failed open or write leaves the earlier
// "queryib.sql" in place. Such a failure is not reported.
void SalvaIstruzione(const QStringList& righe)
{
    QSaveFile file(joinPath(currentDirectory(), QStringLiteral("queryib.sql")));
    if (file.open(QIODevice::WriteOnly) && file.write(TestoFileIstruzione(righe)) >= 0)
        commitWhole(file);
}

// The commit is inside the try, so a failing commit counts as a failed statement too. Retaining
// keeps the transaction open, and the result being shown depends on it.
bool Esegui(Database& db, const QStringList& righe)
{
    try {
        SqlStatement s(&db, db.defaultTransaction());
        s.sql = righe;
        s.execQuery();
        s.close();
        db.defaultTransaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        SalvaIstruzione(righe);
        return false;
    }
}

} // namespace

bool CreaCopiaTabellaExport(query::TIBLQueryForm& f, const QString& tipo, const QString& nome)
{
    Q_UNUSED(tipo);
    Query& risultato = f.TabRispTmp;
    Database& db = *risultato.database;
    const QString errore = QStringLiteral("E' avvenuto un errore durante l'esportazione");
    // 1., 2. The table, committed with retention. A table that cannot be made (the name taken,
    // a kind without a type) is reported like a failed copy.
    QStringList crea;
    try {
        crea = IstruzioneCreaTabellaExport(nome, ColonneRisultato(risultato));
    } catch (const std::exception&) {
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, &f);
        return false;
    }
    if (!Esegui(db, crea)) {
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, &f);
        return false;
    }
    // 3. The result's place kept, its display held back, the gauge shown.
    const DataSet::Bookmark posto = risultato.bookmark();
    risultato.disableControls();
    // The destructor puts the result back on its row and enables the controls on every way out,
    // including an exception. Errors of the bookmark are swallowed because none may leave a
    // destructor, and enableControls must still run to match disableControls.
    struct Ripristino {
        Query& r;
        DataSet::Bookmark posto;
        ~Ripristino()
        {
            try {
                if (r.bookmarkValid(posto))
                    r.gotoBookmark(posto);
            } catch (...) {
            }
            r.enableControls();
        }
    } ripristino{risultato, posto};
    risultato.first();
    TIndicatoreEsportazioneForm indicatore(&f);
    indicatore.Mostra();
    // 4. The copy.
    const bool fatto = Esegui(db, IstruzioneInserimentoExport(nome, risultato.sql));
    if (!fatto)
        messageBox(MessageKind::Error, errore, Buttons::OkCancel, &f);
    // 5.
    indicatore.close();
    if (Transaction* tr = db.defaultTransaction(); tr && tr->inTransaction())
        tr->commitRetaining();
    return fatto;
}

} // namespace lp
