/*
 * Chooses the ListaGriglia that handles a dataset for the grid, testing its runtime type in turn
 * as table, query and in-memory table.
 */
#include "grid/ListaGriglia.h"

#include "grid/ListaMemoria.h"
#include "grid/ListaQuery.h"
#include "grid/ListaTabella.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace kbx {

std::unique_ptr<ListaGriglia> ListaGriglia::Per(TKBXGrid& griglia, lp::DataSet& dataSet)
{
    if (auto* t = qobject_cast<lp::Table*>(&dataSet))
        return std::make_unique<ListaTabella>(griglia, *t);
    if (auto* q = qobject_cast<lp::Query*>(&dataSet))
        return std::make_unique<ListaQuery>(griglia, *q);
    if (auto* m = qobject_cast<lp::MemoryTable*>(&dataSet))
        return std::make_unique<ListaMemoria>(griglia, *m);
    // Any other kind has no handler, so code using the result must test it for null.
    return nullptr;
}

} // namespace kbx
