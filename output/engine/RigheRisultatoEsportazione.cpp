/*
 * Walks an open dataset once, from its first row, offering each row as export cells or as raw
 * values. Fields and column descriptions are sorted by field number and share their indexes. Both
 * reading methods advance the same position, so a row taken by one is not seen by the other, and
 * nothing rewinds it. The dataset must outlive the object, which keeps a reference to it and
 * pointers to its fields.
 */
#include "output/engine/RigheRisultatoEsportazione.h"

#include "output/engine/SorgenteEsportazione.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace lp {

RigheRisultatoEsportazione::RigheRisultatoEsportazione(DataSet& risultato, const std::vector<int>& codici)
    : m_risultato(risultato), m_viste(risultato, SuspendedViews::Place::Kept)
{
    for (int i = 0; i < risultato.fieldCount(); ++i)
        m_campi.push_back(risultato.field(i));
    std::sort(m_campi.begin(), m_campi.end(), [](const Field* a, const Field* b) { return a->fieldNo() < b->fieldNo(); });
    for (const Field* c : m_campi) {
        // The column as a statement opened afresh gives it: the grid's layout does not apply.
        const Field nuovo(nullptr, c->fieldNo(), c->fieldName(), c->kind(), c->size());
        m_colonne.push_back(ColonnaEsportazioneDi(nuovo, codici));
    }
}

qint64 RigheRisultatoEsportazione::righe() { return m_risultato.active() ? m_risultato.recordCount() : 0; }

bool RigheRisultatoEsportazione::avanza()
{
    if (!m_risultato.active())
        return false;
    // The first call goes to the first row wherever the dataset stood; later ones step on. Three
    // rows thus give true three times, and an empty or inactive dataset gives false at once.
    if (m_primo)
        m_risultato.first();
    else
        m_risultato.next();
    m_primo = false;
    return !m_risultato.eof();
}

bool RigheRisultatoEsportazione::prossima(std::vector<ValoreEsportazione>& valori, bool memoCompleti)
{
    if (!avanza())
        return false;
    valori.resize(m_campi.size());
    for (size_t i = 0; i < m_campi.size(); ++i)
        valori[i] = ValoreCella(*m_campi[i], m_campi[i]->value(), memoCompleti);
    return true;
}

bool RigheRisultatoEsportazione::prossimiValori(QVariantList& valori)
{
    // On false the caller's list keeps the previous row's values.
    if (!avanza())
        return false;
    valori.clear();
    for (const Field* c : m_campi)
        valori << c->value();
    return true;
}

} // namespace lp
