#pragma once
// An output command's own copy of the query window's changeable fields: every change is made on
// the copy and handed to the window at once, so that the window shows it also while a dialog of
// the command is still open.

#include "query/engine/DatiUscita.h"

#include <utility>

namespace lp {

class CambiamentiUscita {
public:
    explicit CambiamentiUscita(const query::DatiUscita& dati) : m_valori(dati.stato), m_applica(dati.applica) {}

    const query::StatoUscita& valori() const { return m_valori; }

    // Runs the change on the copy, then hands the copy to the window. A change that raises
    // reaches the caller and hands nothing (the definition writers leave the state as it was).
    template <class Cambio>
    void cambia(Cambio&& cambio)
    {
        std::forward<Cambio>(cambio)(m_valori);
        if (m_applica)
            m_applica(m_valori);
    }

private:
    query::StatoUscita m_valori;
    std::function<void(const query::StatoUscita&)> m_applica;
};

} // namespace lp
