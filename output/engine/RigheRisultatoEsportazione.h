#pragma once
// The rows of a result that the server cannot run again (the work table of the procedural
// columns, which only the program holds), for every export kind: its columns as a freshly opened
// statement of the same columns gives them (in their own order, every one visible, the width of
// their kind and size), and its rows read from the first; the result's views rest meanwhile and
// the result is back on its row afterwards.

#include "output/model/ColonnaEsportazione.h"
#include "platform/db/SuspendedViews.h"

#include <QVariantList>
#include <vector>

namespace lp {

class DataSet;
class Field;

class RigheRisultatoEsportazione {
public:
    // codici are the column codes by the column's number from 0.
    RigheRisultatoEsportazione(DataSet& risultato, const std::vector<int>& codici);
    RigheRisultatoEsportazione(const RigheRisultatoEsportazione&) = delete;
    RigheRisultatoEsportazione& operator=(const RigheRisultatoEsportazione&) = delete;

    const std::vector<ColonnaEsportazione>& colonne() const { return m_colonne; }
    qint64 righe();
    // The next row's cells, one per column; false after the last row.
    bool prossima(std::vector<ValoreEsportazione>& valori, bool memoCompleti);
    // The next row's values, one per column, as a statement's parameters take them; false after
    // the last row.
    bool prossimiValori(QVariantList& valori);

private:
    bool avanza();

    DataSet& m_risultato;
    SuspendedViews m_viste;
    std::vector<const Field*> m_campi;   // by the column's number
    std::vector<ColonnaEsportazione> m_colonne;
    bool m_primo = true;
};

} // namespace lp
