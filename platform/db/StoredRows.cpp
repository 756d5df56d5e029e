/*
 * Keeps the order of row ids and the values of rows added or changed locally, while the contents
 * of fetched rows are held elsewhere. Removing a row takes its id out of the orders but leaves its
 * slot in m_ownRows, so the other ids stay valid.
 */
#include "platform/db/StoredRows.h"

#include <algorithm>

namespace lp {

void StoredRows::clear()
{
    m_all.clear();
    m_visible.clear();
    m_ownRows.clear();
    m_changedFetched.clear();
    m_fetched = 0;
}

int StoredRows::positionOf(RowId row) const
{
    const auto& order = m_filtered ? m_visible : m_all;
    const auto it = std::find(order.begin(), order.end(), row);
    return it == order.end() ? -1 : int(it - order.begin());
}

// While a filter is on, the new row is not in the order in force until show() puts it there.
StoredRows::RowId StoredRows::addOwn(const QVariantList& values, int beforePosition)
{
    m_ownRows.push_back(values);
    // The first slot gives -1 and the third -3; -1 - row turns -3 back into index 2.
    const RowId id = -qint64(m_ownRows.size());
    if (beforePosition < 0)
        m_all.push_back(id);
    else
        m_all.insert(std::find(m_all.begin(), m_all.end(), at(beforePosition)), id);
    return id;
}

void StoredRows::show(RowId row, int position)
{
    if (position < 0)
        m_visible.push_back(row);
    else
        m_visible.insert(m_visible.begin() + position, row);
}

void StoredRows::remove(RowId row)
{
    std::erase(m_all, row);
    if (m_filtered)
        std::erase(m_visible, row);
}

const QVariantList* StoredRows::changedValues(RowId row) const
{
    if (row < 0)
        return &m_ownRows[size_t(-1 - row)];
    const auto it = m_changedFetched.find(row);
    return it == m_changedFetched.end() ? nullptr : &m_ownRows[size_t(it->second)];
}

void StoredRows::setValues(RowId row, const QVariantList& values)
{
    if (row < 0) {
        m_ownRows[size_t(-1 - row)] = values;
        return;
    }
    auto it = m_changedFetched.find(row);
    if (it != m_changedFetched.end()) {
        m_ownRows[size_t(it->second)] = values;
        return;
    }
    // Changed fetched rows share m_ownRows with added ones: after two added rows, changing fetched
    // row 7 maps 7 to index 2, and the next added row gets -4.
    m_ownRows.push_back(values);
    m_changedFetched.emplace(row, qint64(m_ownRows.size() - 1));
}

} // namespace lp
