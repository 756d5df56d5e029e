#pragma once
// The rows of a result statement run afresh for an export: a forward-only cursor on the result's
// connection and transaction that keeps no row once it is read, with the statement's own columns
// (their names, kinds and the widths a freshly opened statement gives them).

#include "output/model/ColonnaEsportazione.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lp {

class Database;
class FbStatement;
class Field;
class Transaction;

class SorgenteEsportazione {
public:
    // Prepares and opens the statement (the transaction is started when it is not active);
    // codici are the column codes by the column's number from 0. Raises on a failing statement.
    SorgenteEsportazione(Database& database, Transaction& transaction, const QStringList& sql,
                         const std::vector<int>& codici);
    ~SorgenteEsportazione();
    SorgenteEsportazione(const SorgenteEsportazione&) = delete;
    SorgenteEsportazione& operator=(const SorgenteEsportazione&) = delete;

    const std::vector<ColonnaEsportazione>& colonne() const { return m_colonne; }
    // The next row's cells, one per column; false after the last row. Whole memo texts are read
    // only when asked for.
    bool prossima(std::vector<ValoreEsportazione>& valori, bool memoCompleti);

private:
    std::unique_ptr<FbStatement> m_statement;
    std::vector<std::unique_ptr<Field>> m_campi;
    std::vector<ColonnaEsportazione> m_colonne;
    std::vector<char> m_record;
};

// One cell as the text writer needs it: the field's edit text, its value as a number (0 for
// NULL) and, for memo and binary columns, the whole stored text.
ValoreEsportazione ValoreCella(const Field& campo, const QVariant& valore, bool memoCompleti);

// The exported column of a field: its name, kind, visibility, W from its display width and
// label, and the digit grouping of its code (codici by the field's number from 0; 0 beyond them).
ColonnaEsportazione ColonnaEsportazioneDi(const Field& campo, const std::vector<int>& codici);

} // namespace lp
