#include "grid/ListaQuery.h"

#include "grid/ApriFinestraQuery.h"
#include "grid/KBXGrid.h"
#include "grid/model/RicercaSql.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace kbx {

namespace {

// A list whose opening failed part way is closed, whatever else fails meanwhile.
void chiudiComunque(lp::Query& query) noexcept
{
    try {
        if (query.active())
            query.close();
    } catch (...) {
    }
}

} // namespace

ListaQuery::ListaQuery(TKBXGrid& griglia, lp::Query& query) : ListaGriglia(griglia), m_query(&query) {}

lp::DataSet* ListaQuery::DataSet() const { return m_query.data(); }

lp::Database* ListaQuery::Database() const { return m_query ? m_query->database : nullptr; }

bool ListaQuery::QueryPossibile() const
{
    return !m_griglia.TabellaPrincipale.isEmpty() || !m_griglia.TabellaDaSQLIniziale().isEmpty();
}

void ListaQuery::Riapri(const QStringList& sql)
{
    if (!m_query)
        return;
    m_query->close();
    m_query->sql = sql;
    try {
        m_query->open();
    } catch (...) {
        chiudiComunque(*m_query);
        throw;
    }
}

void ListaQuery::PrimaDiAprire(lp::DataSet& dataSet)
{
    if (!m_griglia.FormRicerca && m_griglia.OrderBy)
        if (auto* q = qobject_cast<lp::Query*>(&dataSet))
            m_griglia.m_ordinamento.AggiungiOrderBy(*q);
}

void ListaQuery::DopoApertura()
{
    // The list's statement is the base statement with a condition and an ordering: its fields'
    // origins are those of the base statement.
    const QStringList& base = m_griglia.SQLIniziale;
    if (m_query && !base.isEmpty() && m_query->sql.mid(0, base.size()) == base)
        m_griglia.m_ordinamento.RicordaOrigini(*m_query);
    m_griglia.CaricaAspettoGriglia();
    if (!m_griglia.CampoRicerca.isEmpty())
        m_griglia.SelezionaColonnaDi(m_griglia.CampoRicerca);
}

void ListaQuery::CaricaAspettoChiusa()
{
    if (m_query)
        m_query->sql << m_griglia.UltimaCondizione;
}

void ListaQuery::EseguiRicerca(TRKBXGridForm& form)
{
    if (!m_query)
        return;
    // A date and time field waits for a whole date.
    if (m_griglia.m_ricerca.AttendeDataCompleta(form))
        return;
    m_griglia.ConnettoreRicerca = kbx::ConnettoreDi(m_griglia.SQLIniziale);
    m_query->close();
    m_query->sql = m_griglia.SQLIniziale;
    try {
        const QString condizione = m_griglia.m_ricerca.CondizioneRicerca(form);
        if (!condizione.isEmpty())
            m_query->sql << condizione << m_griglia.m_ricerca.OrdinamentoRicerca(form);
        m_griglia.UltimaCondizione = condizione;
        m_query->open();
    } catch (...) {
        // A search that could not run is not repeated by the next refresh of the list, and the
        // list stays closed until the next good search or F6.
        m_griglia.UltimaCondizione.clear();
        chiudiComunque(*m_query);
        throw;
    }
}

void ListaQuery::Esc()
{
    m_griglia.UltimaCondizione.clear();
    Riapri(m_griglia.SQLIniziale);
}

void ListaQuery::AnnullaRicerca()
{
    m_griglia.UltimaCondizione.clear();
    Riapri(m_griglia.SQLIniziale);
}

void ListaQuery::ApplicaSceltaTitolo(const QString&, int, int colonna)
{
    Riapri(QStringList(m_griglia.SQLIniziale) << m_griglia.UltimaCondizione);
    m_griglia.setSelectedIndex(colonna);
}

void ListaQuery::RipristinaAspettoBase()
{
    Riapri(m_griglia.SQLIniziale);
    m_griglia.UltimaCondizione.clear();
}

void ListaQuery::ApriQuery()
{
    if (!m_query || !m_query->database)
        return;
    lp::Table tabella;
    tabella.database = m_query->database;
    tabella.transaction = m_query->transaction;
    tabella.tableName =
        m_griglia.TabellaPrincipale.isEmpty() ? m_griglia.TabellaDaSQLIniziale() : m_griglia.TabellaPrincipale;
    tabella.open();
    kbx::apriFinestraQuery({&tabella, m_query->database, m_griglia.DirectoryBin, m_griglia.DirectoryLavoro,
                            m_griglia.Ditta, false, m_griglia.FileIni, m_griglia.Utente});
    tabella.close();
}

} // namespace kbx
