#pragma once

#include "platform/db/Query.h"

namespace lp {

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
    bool descending = false;
};

// A database table by name: all its columns, its indexes, and its records in the order of the
// index fields chosen.
class Table : public Query {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);

    QString tableName;
    QString indexFieldNames;     // "A;B": the records come in that order

    // Read from the system tables at the first call after the table name changes, and again
    // after refreshIndexDefs.
    const std::vector<IndexDef>& indexDefs();
    void refreshIndexDefs() { m_indexDefsOf.clear(); }

protected:
    QStringList selectText() const override;

private:
    std::vector<IndexDef> m_indexDefs;
    QString m_indexDefsOf;
};

} // namespace lp
