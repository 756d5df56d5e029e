#pragma once
// The records of a dataset as it stores them: the rows fetched (0, 1, ... in the order read) and
// the rows added or changed here (own rows, negative), in their natural order and, while a filter
// is on, in the order of the rows the filter accepts. Positions count in the order in force.

#include <QVariantList>
#include <QtGlobal>
#include <unordered_map>
#include <vector>

namespace lp {

class StoredRows {
public:
    using RowId = qint64;

    void clear();
    int fetched() const { return m_fetched; }

    bool filtered() const { return m_filtered; }
    // Switches the order in force; the filtered order is filled by show().
    void setFiltered(bool filtered) { m_filtered = filtered; }
    int count() const { return int(m_filtered ? m_visible.size() : m_all.size()); }
    RowId at(int position) const { return m_filtered ? m_visible[size_t(position)] : m_all[size_t(position)]; }
    // The position of the row in the order in force, -1 when it is not there.
    int positionOf(RowId row) const;
    std::vector<RowId>& natural() { return m_all; }

    // The next fetched row, at the end of the natural order.
    RowId addFetched()
    {
        m_all.push_back(m_fetched);
        return m_fetched++;
    }
    // A new own row holding values, in the natural order before the row at that position of the
    // order in force (at the end for -1).
    RowId addOwn(const QVariantList& values, int beforePosition);
    // A row the filter accepts, into the filtered order at that position (at the end for -1).
    void show(RowId row, int position = -1);
    void clearFiltered() { m_visible.clear(); }
    void remove(RowId row);

    // A fetched row as it was read, not changed here since.
    bool asFetched(RowId row) const
    {
        return row >= 0 && (m_changedFetched.empty() || m_changedFetched.find(row) == m_changedFetched.end());
    }
    // The values kept here for a row: an own row's, or those of a fetched row changed here;
    // nullptr for a fetched row as it was read.
    const QVariantList* ownValues(RowId row) const
    {
        if (row >= 0 && m_changedFetched.empty())
            return nullptr;
        return changedValues(row);
    }
    void setValues(RowId row, const QVariantList& values);

private:
    const QVariantList* changedValues(RowId row) const;

    std::vector<RowId> m_all;                            // natural order of every stored row
    std::vector<RowId> m_visible;                        // filtered order, when filtered
    std::vector<QVariantList> m_ownRows;                 // rows added or changed here
    std::unordered_map<RowId, qint64> m_changedFetched;  // fetched row -> own row index
    int m_fetched = 0;
    bool m_filtered = false;
};

} // namespace lp
