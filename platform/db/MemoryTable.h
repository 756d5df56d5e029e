#pragma once

#include "platform/db/DataSet.h"

namespace lp {

// A table held in memory, with fields defined at run time.
class MemoryTable : public DataSet {
    Q_OBJECT
public:
    explicit MemoryTable(QObject* parent = nullptr);

    struct FieldDef {
        QString name;
        FieldKind kind;
        int size = 0;
    };
    // Kinds: String (with its length), SmallInt, Integer, LargeInt, Float, Date, DateTime, Memo,
    // AutoInc, Boolean. Definitions take effect at the next open.
    void addFieldDef(const QString& name, FieldKind kind, int size = 0);
    void clearFieldDefs();
    const std::vector<FieldDef>& fieldDefs() const { return m_defs; }

    void emptyTable();
    // Orders the records on "A;B" (compared without regard to case when asked).
    void sortOnFields(const QString& fieldNames, bool caseInsensitive = false, bool descending = false);
    // Appends a record holding the current record of source, field by field position.
    void copyRecordFrom(const DataSet& source);

    bool canModify() const override { return true; }

protected:
    void internalOpen() override;
    void internalClose() override;
    void internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues) override;
    void internalDelete(const QVariantList& values) override {}
    void initNewRecord(QVariantList& values) override;

private:
    std::vector<FieldDef> m_defs;
    qint64 m_nextAutoInc = 1;
};

} // namespace lp
