/*
 * Hands out job numbers in rising order and owns each job until chiudi erases it, which destroys
 * the job and leaves pointers obtained from trova dangling.
 */
#include "engines/crpe/RegistroLavori.h"

namespace crpe {

RegistroLavori& RegistroLavori::istanza()
{
    static RegistroLavori registro;
    return registro;
}

std::int16_t RegistroLavori::apri(std::unique_ptr<LavoroStampa> lavoro)
{
    // Tries each number at most once: 32767 is followed by 1, and numbers still in use are passed
    // over.
    for (int tentativi = 0; tentativi < 32767; ++tentativi) {
        const std::int16_t numero = m_prossimo;
        m_prossimo = m_prossimo == 32767 ? 1 : std::int16_t(m_prossimo + 1);
        if (!m_lavori.count(numero)) {
            m_lavori.emplace(numero, std::move(lavoro));
            return numero;
        }
    }
    return 0;
}

LavoroStampa* RegistroLavori::trova(std::int16_t numero) const
{
    const auto it = m_lavori.find(numero);
    return it == m_lavori.end() ? nullptr : it->second.get();
}

bool RegistroLavori::chiudi(std::int16_t numero) { return m_lavori.erase(numero) > 0; }

} // namespace crpe
