#pragma once
// Rewriting the interrogation table as a whole, as the query tools do: the rows are replaced in
// one go with the guards lifted, the read-only marks set again afterwards.

#include "query/engine/TabellaInterrogazione.h"

namespace query {

// Replaces every row with the given ones, in their order; the cursor goes to the row at
// posizione (from 1, within the new rows; the last row when it is 0 or beyond).
void SostituisciRighe(TabellaInterrogazione& tabella, const RigheInterrogazione& righe, int posizione = 0);

// Sets ModificaInterna for a scope (a dialog open, a tool at work) and puts it back afterwards.
class ModificaInternaInCorso {
public:
    explicit ModificaInternaInCorso(TabellaInterrogazione& tabella) : m_tabella(tabella), m_prima(tabella.ModificaInterna)
    {
        m_tabella.setModificaInterna(true);
    }
    ~ModificaInternaInCorso() { m_tabella.setModificaInterna(m_prima); }
    ModificaInternaInCorso(const ModificaInternaInCorso&) = delete;
    ModificaInternaInCorso& operator=(const ModificaInternaInCorso&) = delete;

private:
    TabellaInterrogazione& m_tabella;
    bool m_prima;
};

} // namespace query
