#include "platform/db/RecordFetching.h"

#include "platform/db/DataSet.h"

namespace lp {

bool RecordFetching::fetchOne()
{
    DataSet& d = m_dataSet;
    if (m_allFetched || !d.active())
        return false;
    bool fetched = false;
    try {
        fetched = d.fetchRow();
    } catch (...) {
        // A cursor that failed gives nothing more: the records read so far stay, and no view
        // asks again for what cannot come.
        m_allFetched = true;
        throw;
    }
    if (!fetched) {
        m_allFetched = true;
        return false;
    }
    const DataSet::RowId row = d.m_rows.addFetched();
    if (d.m_rows.filtered() && d.accepts(row))
        d.m_rows.show(row);
    return true;
}

int RecordFetching::fetchWhile(const std::function<bool(int)>& more)
{
    DataSet& d = m_dataSet;
    // Views hear of the records read in one go, however many they were, and also of those read
    // before a failed read.
    const int before = d.visibleCount();
    auto announce = [&d, before] {
        if (const int added = d.visibleCount() - before; added > 0)
            d.emitOrDefer([&d, before, added] { emit d.recordsFetched(before, added); });
    };
    try {
        for (int i = 0; more(i) && fetchOne(); ++i) {
        }
    } catch (...) {
        announce();
        throw;
    }
    announce();
    return d.visibleCount() - before;
}

bool RecordFetching::ensureFetched(int position)
{
    DataSet& d = m_dataSet;
    fetchWhile([&d, position](int) { return d.visibleCount() <= position; });
    return position >= 0 && position < d.visibleCount();
}

} // namespace lp
