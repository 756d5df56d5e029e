#pragma once
// What a company database lacks of the tables, indexes and generators the program needs, and
// their addition. An index counts as present when one of that name exists, or one on the same
// table with the same order and the same columns or expression under another name.

#include "tools/SchemaArchivi.h"

#include <QStringList>
#include <vector>

namespace lp {
class Database;
}

namespace schema {

struct Mancanze {
    std::vector<Oggetto> oggetti;   // objects to create, in the schema's order
    QStringList colonne;            // "TABLE.COLUMN" of tables that exist without a column they need
    QStringList nonCreabili;        // indexes whose table lacks one of their columns, as "INDEX (TABLE.COLUMN)"
};

// What the connected company database lacks. Raises DatabaseError.
Mancanze mancanzeAzienda(lp::Database& database);

// Creates what is missing, each object in its own committed transaction, and returns one Italian
// line per object added ("aggiunta la tabella LOTTIPEL"). Raises DatabaseError on the first
// statement the server refuses; what was added before it stays.
QStringList aggiungiMancanze(lp::Database& database, const Mancanze& mancanze);

// The line that tells what was added, for an object.
QString descrizioneAggiunta(const Oggetto& oggetto);

} // namespace schema
