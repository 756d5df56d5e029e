/*
 * Orders a grid's database table through indexFieldNames and searches it through onFilterRecord.
 * An open table takes a new order by closing and opening again, and that opening leads back to
 * DopoApertura, which loads the layout. Loading the layout may in turn ask PrimaDellAspetto for
 * the stored order, so the two call each other until the table's order matches.
 */
#include "grid/ListaTabella.h"

#include "grid/ApriFinestraQuery.h"
#include "grid/KBXGrid.h"
#include "platform/db/Table.h"

namespace kbx {

ListaTabella::ListaTabella(TKBXGrid& griglia, lp::Table& tabella) : ListaGriglia(griglia), m_tabella(&tabella) {}

lp::DataSet* ListaTabella::DataSet() const { return m_tabella.data(); }

lp::Database* ListaTabella::Database() const { return m_tabella ? m_tabella->database : nullptr; }

void ListaTabella::ImpostaCampiIndice(lp::Table& tabella, const QString& campi)
{
    // Without this test, choosing the order already in use would close and reopen the table for
    // nothing.
    if (tabella.indexFieldNames == campi)
        return;
    tabella.indexFieldNames = campi;
    if (tabella.active()) {
        tabella.close();
        tabella.open();
    }
}

void ListaTabella::RicostruisciCampiIndicizzati()
{
    if (!m_tabella)
        return;
    // Indexes on A and on B;C give "A;B;C". With no index the string stays empty, since chop does
    // nothing on an empty one.
    QString lista;
    for (const lp::IndexDef& d : m_tabella->indexDefs())
        lista += d.fields.join(QLatin1Char(';')) + QLatin1Char(';');
    lista.chop(1);
    m_griglia.CampiIndicizzati = lista;
}

void ListaTabella::DopoApertura()
{
    m_griglia.CaricaAspettoGriglia();
    if (!m_griglia.CampoRicerca.isEmpty())
        m_griglia.SelezionaColonnaDi(m_griglia.CampoRicerca);
    if (m_tabella)
        m_tabella->refreshIndexDefs();   // another program may have changed the table's indexes
    RicostruisciCampiIndicizzati();
}

bool ListaTabella::PrimaDellAspetto(bool ordinamentoSingolo)
{
    // While the search form exists the stored ordering is not applied, so it cannot replace the
    // order set by the search.
    if (!m_tabella || !ordinamentoSingolo || m_griglia.FormRicerca ||
        m_tabella->indexFieldNames == m_griglia.CampoOrdinamento)
        return false;
    // The fields change before the reopening: the nested layout load then finds them equal and
    // gets false here, which ends the recursion.
    m_tabella->indexFieldNames = m_griglia.CampoOrdinamento;
    m_tabella->close();
    m_tabella->open();   // the opening applies the layout
    return true;
}

void ListaTabella::DopoAspetto(bool ordinamentoSingolo)
{
    RicostruisciCampiIndicizzati();
    const int n = m_griglia.columnCount();
    for (const QString& nome : kbx::elementiLista(m_griglia.CampiIndicizzati))
        for (int i = 0; i < n; ++i)
            if (m_griglia.column(i).field()->fieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                m_griglia.column(i).setTitleColor(m_griglia.ColoreCampiIndic);
                break;
            }
    // This comes after the index colours so that the ordering colour wins on a column that has
    // both.
    if (ordinamentoSingolo)
        for (int i = 0; i < n; ++i)
            if (m_griglia.column(i).field()->fieldName().compare(m_griglia.CampoOrdinamento, Qt::CaseInsensitive) == 0)
                m_griglia.column(i).setTitleColor(m_griglia.ColoreCampoOrd);
}

void ListaTabella::EseguiRicerca(TRKBXGridForm&)
{
    if (!m_tabella)
        return;
    RicercaGriglia* ricerca = &m_griglia.m_ricerca;
    m_tabella->onFilterRecord = [ricerca](lp::DataSet& d) { return ricerca->FiltroRicerca(d); };
    m_tabella->setFiltered(false);
    m_tabella->setFiltered(true);
    // The searched field also becomes the order of the table; the ordering choice in the form is
    // not used.
    ImpostaCampiIndice(*m_tabella, m_griglia.CampoRicerca);
    m_tabella->first();
    // Needed even after ImpostaCampiIndice, which does not reopen the table when the fields are
    // unchanged.
    m_griglia.CaricaAspettoGriglia();
}

void ListaTabella::AnnullaRicerca()
{
    if (!m_tabella)
        return;
    m_tabella->setFiltered(false);
    m_griglia.CaricaAspettoGriglia();
}

void ListaTabella::ApplicaSceltaTitolo(const QString& chiave, int, int)
{
    if (!m_tabella)
        return;
    // Only the key counts here: index fields are given without a direction, so verso is ignored.
    ImpostaCampiIndice(*m_tabella, chiave);
    m_griglia.CaricaAspettoGriglia();
}

void ListaTabella::RipristinaAspettoBase()
{
    if (!m_tabella)
        return;
    m_tabella->close();
    m_tabella->open();
}

void ListaTabella::ApriQuery()
{
    if (m_tabella && m_tabella->database)
        kbx::apriFinestraQuery({m_tabella.data(), m_tabella->database, m_griglia.DirectoryBin, m_griglia.DirectoryLavoro,
                                m_griglia.Ditta, false, m_griglia.FileIni, 0});
}

} // namespace kbx
