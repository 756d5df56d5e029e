#pragma once
// The fields of a dataset, owned by it: in their display order, and by their column number.

#include "platform/db/Field.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lp {

class FieldList {
public:
    int count() const { return int(m_fields.size()); }
    Field* at(int index) const { return m_fields.at(size_t(index)).get(); }      // display order
    Field* operator[](int index) const { return m_fields[size_t(index)].get(); }  // in range
    int slotCount() const { return int(m_byNo.size()); }
    Field* byNo(int fieldNo) const { return m_byNo.at(size_t(fieldNo)); }

    // A new field at the end, numbered after the others.
    Field* add(DataSet* owner, const QString& name, FieldKind kind, int size);
    void clear();

    Field* find(const QString& name) const;   // names compare without regard to case
    QStringList names() const;
    int indexOf(const Field* field) const;     // -1 when it is not one of these
    // Moves the field to the position (kept within the list); false when it stays where it was.
    bool move(Field* field, int position);

private:
    std::vector<std::unique_ptr<Field>> m_fields;   // display order
    std::vector<Field*> m_byNo;
};

} // namespace lp
