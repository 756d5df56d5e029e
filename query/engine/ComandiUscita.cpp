/*
 * Keeps one program-wide set of callbacks, which the registering functions replace and the getters
 * return by reference. An entry not registered is an empty std::function, which throws if called,
 * so test it first.
 */
#include "query/engine/ComandiUscita.h"

#include <utility>

namespace query {

ComandiUscita::Registro& ComandiUscita::registro()
{
    // Built at the first call, so registration works even during static initialization.
    static Registro r;
    return r;
}

void ComandiUscita::registraStampa(Comando comando) { registro().stampa = std::move(comando); }
void ComandiUscita::registraEsporta(Comando comando) { registro().esporta = std::move(comando); }
void ComandiUscita::registraGrafico(Comando comando) { registro().grafico = std::move(comando); }
void ComandiUscita::registraApriMotoreStampa(std::function<void()> apri) { registro().apriMotoreStampa = std::move(apri); }

const ComandiUscita::Comando& ComandiUscita::stampa() { return registro().stampa; }
const ComandiUscita::Comando& ComandiUscita::esporta() { return registro().esporta; }
const ComandiUscita::Comando& ComandiUscita::grafico() { return registro().grafico; }
const std::function<void()>& ComandiUscita::apriMotoreStampa() { return registro().apriMotoreStampa; }

} // namespace query
