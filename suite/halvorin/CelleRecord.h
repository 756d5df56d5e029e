#pragma once
// The cells of the query's records: one typed cell per column, read straight from the record the
// client library fetched (numbers, decimals, dates and times from their binary values, texts as
// the database's Windows-1252 bytes), and the header's names and column widths.

#include "suite/xls/TabellaFogli.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace lp {
class FbStatement;
}

namespace halvorin {

class CelleRecord {
public:
    // The columns of the prepared statement, which must outlive this object.
    explicit CelleRecord(const lp::FbStatement& statement);

    QStringList nomi() const;
    // Widths in characters: the text's length for texts, wider for dates with times.
    std::vector<int> larghezze() const;
    // The record's cells in the table's current row; null values and binary blobs stay empty.
    void scrivi(const char* record, xls::TabellaFogli& tabella) const;

private:
    enum class Cella { Numero, Decimale, Testo, Data, DataOra, Ora, Booleano, Nessuna };
    struct Colonna {
        Cella cella;
        short tipo;      // SQL_* without the null bit
        int offset;
        int lunghezza;   // a CHAR's bytes
        int decimali;    // a decimal's places
    };
    void numero(int i, const Colonna& c, const char* valore, xls::TabellaFogli& tabella) const;

    const lp::FbStatement& m_statement;
    std::vector<Colonna> m_colonne;
};

} // namespace halvorin
