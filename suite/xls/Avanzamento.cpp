/*
 * Counts the records of an export and calls the caller's function at a set interval; once that
 * function asks to stop, it is not called again.
 */
#include "suite/xls/Avanzamento.h"

namespace xls {

Avanzamento::Avanzamento(const RichiestaAvanzamento& richiesta) : m_richiesta(richiesta)
{
    if (m_richiesta.ogniRighe <= 0)
        m_richiesta.ogniRighe = RighePredefinite;
    m_mancanti = m_richiesta.ogniRighe;
}

bool Avanzamento::chiama(std::int64_t totale)
{
    if (m_interrotto)
        return false;
    if (m_richiesta.funzione && m_richiesta.funzione(m_righe, totale, m_richiesta.contesto) != 0)
        m_interrotto = true;
    return !m_interrotto;
}

} // namespace xls
