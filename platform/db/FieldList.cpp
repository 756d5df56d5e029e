/*
 * Keeps a dataset's fields in two orders: m_fields owns them in display order, while m_byNo points
 * to them by column number. add() fills both, but move() reorders only the first, so column
 * numbers stay valid.
 */
#include "platform/db/FieldList.h"

#include <algorithm>

namespace lp {

Field* FieldList::add(DataSet* owner, const QString& name, FieldKind kind, int size)
{
    auto field = std::make_unique<Field>(owner, int(m_byNo.size()), name, kind, size);
    m_byNo.push_back(field.get());
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

void FieldList::clear()
{
    m_byNo.clear();
    m_fields.clear();
}

Field* FieldList::find(const QString& name) const
{
    // With duplicate names, the first in display order wins.
    for (const auto& f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

QStringList FieldList::names() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->fieldName();
    return names;
}

int FieldList::indexOf(const Field* field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == field)
            return int(i);
    return -1;
}

bool FieldList::move(Field* field, int position)
{
    const int from = indexOf(field);
    if (from < 0)
        return false;
    // The field was found, so the list is not empty and the upper bound is at least 0.
    position = std::clamp(position, 0, count() - 1);
    if (from == position)
        return false;
    // Taken out before the erase, which would otherwise destroy the field. Moving A to 2 in A, B,
    // C leaves B, C, then gives B, C, A.
    auto owned = std::move(m_fields[size_t(from)]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + position, std::move(owned));
    return true;
}

} // namespace lp
