#pragma once
// The printed dataset read into the plain values of the definitions and the listing: its
// columns in column order with the engine's codes, and its rows from the first one, its place
// and its views restored afterwards.

#include "output/report/ColonnaStampa.h"
#include "output/report/ListinoTesto.h"
#include "platform/db/DataSet.h"
#include "platform/db/SuspendedViews.h"

#include <vector>

namespace lp {

// The columns in column order; each takes the code of its field number (from 0) in codici,
// 0 beyond them.
std::vector<ColonnaStampa> ColonneStampaDi(const DataSet& dataSet, const std::vector<int>& codici);

// The current record: edit texts (memo texts whole) and, for number columns, their values.
RigaStampa RigaStampaCorrente(const DataSet& dataSet);

// While it lives the dataset's views are not told of its moves; it walks the rows from the
// first one and, when it ends, returns the dataset to the record it was on.
class ScorrimentoStampa {
public:
    explicit ScorrimentoStampa(DataSet& dataSet);
    ScorrimentoStampa(const ScorrimentoStampa&) = delete;
    ScorrimentoStampa& operator=(const ScorrimentoStampa&) = delete;

    // The next row, from the first one; false after the last.
    bool operator()(RigaStampa& riga);
    SorgenteRighe sorgente() { return [this](RigaStampa& riga) { return (*this)(riga); }; }

private:
    DataSet& m_dataSet;
    SuspendedViews m_viste;
    bool m_iniziato = false;
};

} // namespace lp
