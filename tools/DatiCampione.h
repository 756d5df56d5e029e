#pragma once
// Sample data of an Italian tannery for the demo suite: articles, suppliers, lots of raw hides
// and the lots put in use. The same seed gives the same data.

#include <QString>
#include <QStringList>

namespace lp {
class Database;
}

namespace demo {

// The eight loaders of the demo data.
QStringList caricatori();

// Fills the company database's ANAMAG, FORNITO, LOTTIPEL and LOTTI and sets IDLOTTICOUNTER to
// the last lot's ID. Raises DatabaseError.
void riempiAzienda(lp::Database& database, int lotti, quint32 seme);

} // namespace demo
