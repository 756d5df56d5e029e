/*
 * Adds computed columns to a query result by copying its rows into a local work table and then
 * making the result show that table. Totals and whole parts go through the same two steps,
 * preparaTabella and riempiEMostra, each with its own table. Totals come first, so when both apply
 * the whole parts are computed from the table holding the totals. The result must be open on
 * entry, since its fields shape the work table.
 */
#include "query/engine/PassoProcedurale.h"

#include "platform/db/DatabaseError.h"
#include "query/engine/RisultatoQuery.h"
#include "services/CreaCartella.h"
#include "services/TabelleLavoro.h"

namespace query {

PassoProcedurale::PassoProcedurale(RisultatoQuery& risultato, QString directoryLavoro)
    : m_risultato(risultato), m_directoryLavoro(std::move(directoryLavoro))
{
}

PassoProcedurale::~PassoProcedurale()
{
    // An exception leaving a destructor would end the program, so a failed deletion is dropped.
    try {
        // An empty file name means no run has prepared this table.
        if (!m_sommaProg.fileName().isEmpty())
            lp::EliminaTabellaSostitutiva(m_sommaProg, NomeSommaProg());
        if (!m_intero.fileName().isEmpty())
            lp::EliminaTabellaSostitutiva(m_intero, NomeIntero());
    } catch (...) {
    }
}

std::vector<CondizioneProcedurale> PassoProcedurale::condizioniDi(const Interrogazione& i, FunzioneProcedurale f) const
{
    std::vector<CondizioneProcedurale> esito;
    // Keeps the order of the conditions, which fixes the order of the added columns.
    for (const CondizioneProcedurale& c : i.procedurali)
        if (c.funzione == f)
            esito.push_back(c);
    return esito;
}

void PassoProcedurale::Esegui(const Interrogazione& interrogazione, std::vector<AvvisoQuery>& avvisi)
{
    if (interrogazione.sommeProgressive)
        SommeProgressive(interrogazione, avvisi);
    if (interrogazione.partiIntere)
        PartiIntere(interrogazione);
}

void PassoProcedurale::preparaTabella(lp::LocalTable& tabella, const QString& nomeUsuale,
                                      const std::vector<CondizioneProcedurale>& condizioni)
{
    // A substitute taken by an earlier run of this window is given back before the usual name
    // is tried again.
    if (!tabella.fileName().isEmpty())
        lp::EliminaTabellaSostitutiva(tabella, nomeUsuale);
    tabella.close();
    tabella.setFileName(nomeUsuale);
    lp::CreaCartella(tabella.folder());
    if (lp::StatoTabellaLocale(tabella) == lp::EsisteLibera)
        tabella.remove();
    std::vector<lp::LocalColumn> colonne;
    for (int i = 0; i < m_risultato.fieldCount(); ++i) {
        const lp::Field* f = m_risultato.field(i);
        colonne.push_back({f->fieldName(), f->kind(), f->size(), f->required});
    }
    // The added columns follow the result's fields, and riempiEMostra counts on it: with 5 fields,
    // conditions 0 and 1 own columns 5 and 6.
    for (const CondizioneProcedurale& c : condizioni)
        colonne.push_back({c.colonna, lp::FieldKind::Float, 0, false});
    tabella.create(colonne);
}

void PassoProcedurale::riempiEMostra(lp::LocalTable& tabella, const std::vector<CondizioneProcedurale>& condizioni)
{
    const int campiRisultato = m_risultato.fieldCount();
    // The field each condition reads, among the work table's columns; a field that is not there
    // is looked up in the result, which raises the data-access error.
    std::vector<int> letti;
    for (const CondizioneProcedurale& c : condizioni) {
        const int i = tabella.columnIndex(c.campo);
        // Left at -1, the index would make riga.value give an empty value and the column would
        // fill up with zeros.
        if (i < 0)
            m_risultato.fieldByName(c.campo);
        letti.push_back(i);
    }
    const int n = m_risultato.recordCount();
    std::vector<double> totali(condizioni.size(), 0.0);
    QVariantList riga;
    for (int r = 0; r < n; ++r) {
        riga.clear();
        for (int i = 0; i < campiRisultato; ++i)
            riga << m_risultato.valueAt(r, i);
        // Empty places first, so the assignments below have an element to write to.
        for (size_t k = 0; k < condizioni.size(); ++k)
            riga << QVariant();
        // Each condition in table order: an empty value counts as 0.
        for (size_t k = 0; k < condizioni.size(); ++k) {
            const QVariant v = riga.value(letti[k]);
            const double valore = v.isNull() ? 0.0 : v.toDouble();
            if (condizioni[k].funzione == FunzioneProcedurale::SommaProgressiva) {
                // Values 10, empty and 5 store 10, 10 and 15.
                totali[k] += valore;
                riga[campiRisultato + int(k)] = totali[k];
            } else {
                riga[campiRisultato + int(k)] = ParteIntera(valore);
            }
        }
        tabella.append(riga);
    }
    // The result reads the table while it is still ours, then the table is let go.
    m_risultato.MostraTabellaLocale(tabella);
    tabella.close();
}

void PassoProcedurale::SommeProgressive(const Interrogazione& interrogazione, std::vector<AvvisoQuery>& avvisi)
{
    const auto condizioni = condizioniDi(interrogazione, FunzioneProcedurale::SommaProgressiva);
    if (condizioni.empty())
        return;
    m_sommaProg.setFolder(m_directoryLavoro + CartellaSommaProg());
    preparaTabella(m_sommaProg, NomeSommaProg(), condizioni);
    // Totals depend on row order and share one pass over the rows, so a single ordering applies:
    // that of the last condition.
    const QString ordinamento = condizioni.back().ordinamento;
    if (!ordinamento.isEmpty() && !m_risultato.TabellaLocale()) {
        m_risultato.close();
        // Two list entries are added here, which is why a refusal removes two before the earlier
        // statement is opened again.
        m_risultato.sql << QStringLiteral("ORDER BY") << ordinamento;
        try {
            m_risultato.open();
        } catch (const lp::Error&) {
            avvisi.push_back({AvvisoQuery::Tipo::Messaggio, MessaggioOrdinamento()});
            m_risultato.close();
            m_risultato.sql.removeLast();
            m_risultato.sql.removeLast();
            // A second failure is not caught here and ends the run in Interroga.
            m_risultato.open();
        }
    }
    riempiEMostra(m_sommaProg, condizioni);
}

void PassoProcedurale::PartiIntere(const Interrogazione& interrogazione)
{
    const auto condizioni = condizioniDi(interrogazione, FunzioneProcedurale::ParteIntera);
    if (condizioni.empty())
        return;
    m_intero.setFolder(m_directoryLavoro + CartellaIntero());
    // After the totals the result's fields include their columns, so these are copied too and a
    // condition can read them.
    preparaTabella(m_intero, NomeIntero(), condizioni);
    riempiEMostra(m_intero, condizioni);
}

} // namespace query
