#pragma once
// The result RISPTMP: a query over the private connection, or, after the procedural columns, the
// fields and rows of a local work table in the table's order. An ORDER BY of column numbers at
// the end of the statement orders the work table's rows as the server would order its own.

#include "platform/LocalTableRows.h"
#include "platform/db/Query.h"

#include <vector>

namespace lp {
class LocalTable;
}

namespace query {

class RisultatoQuery : public lp::Query {
    Q_OBJECT
public:
    explicit RisultatoQuery(QObject* parent = nullptr) : lp::Query(parent) {}

    // Closes the result and makes it show every field and row of the work table (read now, in
    // its order, and held as compactly as the values allow); the statement becomes a SELECT of
    // the table. Raises on a table that cannot be read.
    void MostraTabellaLocale(const QString& cartella, const QString& nomeFile);
    // The same from a table this process holds open (it stays open).
    void MostraTabellaLocale(const lp::LocalTable& tabella);
    // The next open runs the statement on the server again.
    void UsaServer();
    bool TabellaLocale() const { return m_locale; }

protected:
    void internalOpen() override;
    void internalClose() override;
    bool fetchRow() override;
    QVariant fetchedValue(int row, int fieldNo) const override;
    bool fetchedIsNull(int row, int fieldNo) const override;

private:
    bool m_locale = false;
    lp::LocalTableRows m_righe;         // the work table's fields and rows, in its order
    std::vector<int> m_ordine;          // the rows shown, after the ORDER BY
    int m_letti = 0;
};

} // namespace query
