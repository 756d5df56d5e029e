/*
 * Filters and sorts the records of the grid's in-memory table where they are, without closing it.
 * The search filter asks the grid's m_ricerca about a record, while the search order, a title
 * choice and the stored layout all end in sortOnFields. The table is held through a QPointer, so
 * the operations that use it first check that it still exists.
 */
#include "grid/ListaMemoria.h"

#include "grid/ApriFinestraQuery.h"
#include "grid/KBXGrid.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/SuspendedViews.h"
#include "platform/db/Table.h"

namespace kbx {

ListaMemoria::ListaMemoria(TKBXGrid& griglia, lp::MemoryTable& memoria) : ListaGriglia(griglia), m_memoria(&memoria) {}

lp::DataSet* ListaMemoria::DataSet() const { return m_memoria.data(); }

bool ListaMemoria::QueryPossibile() const { return !m_griglia.TabellaPrincipale.isEmpty(); }

void ListaMemoria::DopoApertura()
{
    if (!m_griglia.CampoRicerca.isEmpty())
        m_griglia.SelezionaColonnaDi(m_griglia.CampoRicerca);
}

void ListaMemoria::DopoAspetto(bool ordinamentoSingolo)
{
    if (ordinamentoSingolo && m_memoria)
        m_memoria->sortOnFields(m_griglia.CampoOrdinamento, true, m_griglia.VersoOrdinamento == 2);
}

void ListaMemoria::EseguiRicerca(TRKBXGridForm& form)
{
    if (!m_memoria)
        return;
    // An empty text means no search: the filter goes off and the records keep their order,
    // whatever ordering the dialog shows.
    if (form.EditStringa->text().isEmpty()) {
        m_memoria->setFiltered(false);
        return;
    }
    // The filter stays on the table after this call and points into the grid, so the grid must
    // outlive its last use.
    RicercaGriglia* ricerca = &m_griglia.m_ricerca;
    m_memoria->onFilterRecord = [ricerca](lp::DataSet& d) { return ricerca->FiltroRicerca(d); };
    // Going off before on gives a change of state even when an earlier search left the filter
    // active.
    m_memoria->setFiltered(false);
    m_memoria->setFiltered(true);
    // Index 2 sets the same flag as a VersoOrdinamento of 2, index 1 leaves it false, and another
    // index does not sort.
    const int ordinamento = form.EditOrdinamento->ItemIndex();
    if (ordinamento == 1 || ordinamento == 2)
        m_memoria->sortOnFields(m_griglia.CampoRicerca, true, ordinamento == 2);
    m_memoria->first();
}

void ListaMemoria::Esc()
{
    if (m_memoria)
        m_memoria->setFiltered(false);
}

void ListaMemoria::AnnullaRicerca()
{
    if (m_memoria)
        m_memoria->setFiltered(false);
}

void ListaMemoria::ApplicaSceltaTitolo(const QString& chiave, int verso, int)
{
    if (m_memoria)
        m_memoria->sortOnFields(chiave, true, verso == 2);
}

void ListaMemoria::RipristinaAspettoBase()
{
    // An in-memory table would lose its records if closed: its columns go back to their default
    // look in place, and it keeps the order it has.
    m_griglia.restoreDefaultColumns();
    m_griglia.CampoOrdinamento.clear();
    m_griglia.ColonnaOrdinamento = -1;
    m_griglia.VersoOrdinamento = 1;
    m_griglia.ListaOrdinamento.clear();
    m_griglia.m_ordinamento.ColoraTitoli(true);
}

void ListaMemoria::ApriQuery()
{
    lp::Table* appoggio = m_griglia.TabellaAppoggio;
    if (!m_memoria || !appoggio || !appoggio->database)
        return;
    // The work table is closed while a separate statement empties it, then opened again to receive
    // the rows.
    appoggio->close();
    lp::Transaction* tr = appoggio->activeTransaction();
    if (tr && !tr->inTransaction())
        tr->start();
    {
        lp::SqlStatement svuota(appoggio->database, tr);
        svuota.sql << QStringLiteral("DELETE FROM ") + lp::sql::quotedIdentifier(appoggio->tableName);
        svuota.execQuery();
    }
    appoggio->open();
    {
        lp::DataSet& sorgente = *m_memoria;
        lp::SuspendedViews sospesi(sorgente, lp::SuspendedViews::Place::Kept);
        for (sorgente.first(); !sorgente.eof(); sorgente.next()) {
            appoggio->append();
            // Fields pair up by position, not by name, and the shorter list decides: from 5 fields
            // into 3, fields 0 to 2 are copied.
            for (int i = 0; i < sorgente.fieldCount() && i < appoggio->fieldCount(); ++i)
                appoggio->field(i)->setAsString(sorgente.field(i)->asString());
            appoggio->post();
        }
    }
    if (tr)
        tr->commitRetaining();
    kbx::apriFinestraQuery({appoggio, appoggio->database, m_griglia.DirectoryBin, m_griglia.DirectoryLavoro,
                            m_griglia.Ditta, false, m_griglia.FileIni, 0});
}

} // namespace kbx
