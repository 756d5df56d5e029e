/*
 * Keeps records in the rows of the base dataset and adds what a table without a server needs:
 * fields built from stored definitions, an auto-increment counter and sorting. Definitions are
 * collected first and become fields at open, which fails when there are none. A new record is
 * given the counter's value, and posting an insert moves the counter past the number stored.
 * Sorting rearranges the base's natural order in place, then rebuilds the visible order from it.
 */
#include "platform/db/MemoryTable.h"

#include "platform/db/DatabaseError.h"

#include <algorithm>

namespace lp {

MemoryTable::MemoryTable(QObject* parent) : DataSet(parent) {}

void MemoryTable::addFieldDef(const QString& name, FieldKind kind, int size)
{
    m_defs.push_back({name, kind, size});
}

void MemoryTable::clearFieldDefs() { m_defs.clear(); }

void MemoryTable::internalOpen()
{
    if (m_defs.empty())
        throw DatabaseError(QStringLiteral("Cannot create a table without fields"));
    // Only String hands its size on; a size given for another kind is ignored here.
    for (const FieldDef& d : m_defs)
        addField(d.name, d.kind, d.kind == FieldKind::String ? d.size : 0);
    // Numbering restarts at 1 with each open. emptyTable itself does not touch the counter.
    m_nextAutoInc = 1;
}

void MemoryTable::internalClose() {}

// The counter is only read here and advances in internalPost, so a record that is never posted
// uses up no number.
void MemoryTable::initNewRecord(QVariantList& values)
{
    for (int i = 0; i < fieldSlotCount(); ++i)
        if (fieldByNo(i)->kind() == FieldKind::AutoInc)
            values[i] = m_nextAutoInc;
}

void MemoryTable::internalPost(bool inserting, const QVariantList& values, const QVariantList&)
{
    if (!inserting)
        return;
    // The counter never moves back: at 5, a posted 9 makes it 10, while a posted 3 leaves it at 5.
    for (int i = 0; i < fieldSlotCount(); ++i)
        if (fieldByNo(i)->kind() == FieldKind::AutoInc)
            m_nextAutoInc = std::max(m_nextAutoInc, values.value(i).toLongLong() + 1);
}

void MemoryTable::emptyTable()
{
    if (!active())
        return;
    cancel();
    resetRows();
    ensureFetched(0);
    notifyLayout();
    setCurrentPosition(-1);
}

void MemoryTable::sortOnFields(const QString& fieldNames, bool caseInsensitive, bool descending)
{
    checkBrowseMode();
    std::vector<int> fieldNos;
    std::vector<bool> textual;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Field* f = fieldByName(name.trimmed());
        fieldNos.push_back(f->fieldNo());
        textual.push_back(isTextKind(f->kind()));
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Fields are compared in the order named, and the first difference decides. Descending turns
    // the final test round, so records equal on every field still give false, as the sort
    // requires.
    auto compare = [&](RowId a, RowId b) {
        for (size_t i = 0; i < fieldNos.size(); ++i) {
            const QVariant va = storedValue(a, fieldNos[i]), vb = storedValue(b, fieldNos[i]);
            int c;
            // A null against a value gives 0 - 1 = -1, and two nulls give 0, so the next field
            // decides. With descending, nulls therefore come last.
            if (va.isNull() || vb.isNull())
                c = int(!va.isNull()) - int(!vb.isNull());   // nulls first
            else if (textual[i])
                c = va.toString().compare(vb.toString(), cs);
            else {
                const QPartialOrdering o = QVariant::compare(va, vb);
                c = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
            }
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    };
    // The sort is stable: sorting on B and then on A leaves records with the same A in B order.
    std::stable_sort(naturalOrder().begin(), naturalOrder().end(), compare);
    rebuildVisibleOrder();
    notifyLayout();
    first();
}

void MemoryTable::copyRecordFrom(const DataSet& source)
{
    append();
    const int n = std::min(fieldCount(), source.fieldCount());
    // Fields are paired by position, not by name, up to the shorter of the two lists. Each value
    // is converted by the receiving field, so the kinds may differ.
    for (int i = 0; i < n; ++i)
        setCurrentValue(field(i)->fieldNo(), field(i)->convert(source.field(i)->value()));
    post();
}

} // namespace lp
