#pragma once
// What a run of the query engine tells: whether the result is open (or the clipboard text
// ready), and the messages the window shows for it, in their order, each with its box kind.

#include <QString>
#include <vector>

namespace query {

struct AvvisoQuery {
    enum class Tipo {
        Messaggio,   // a plain box with OK
        Errore,      // an error box with OK
    };
    Tipo tipo = Tipo::Messaggio;
    QString testo;
};

struct EsitoQuery {
    bool riuscita = false;
    std::vector<AvvisoQuery> avvisi;

    bool conErrore() const
    {
        for (const AvvisoQuery& a : avvisi)
            if (a.tipo == AvvisoQuery::Tipo::Errore)
                return true;
        return false;
    }
};

} // namespace query
