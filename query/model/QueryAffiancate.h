#pragma once
// Side-by-side copies of a locked query: the segments of the interrogation rows (segment 1, its
// lock row, then for each copy a header, the copy's rows and its lock row "UNION"), adding and
// removing the last copy, and the UNION of the segments' statements.

#include "query/model/RigaInterrogazione.h"

#include <QStringList>
#include <optional>
#include <utility>

namespace query {

QString MessaggioNessunCampoDaVisualizzare();   // "Selezionare almeno un campo da visualizzare!"

// AggiungiUnioneQuery: the rows with one more copy, or nothing when no row is of kind 1. The
// copy holds the rows of segment 1 as they were (join headers and links unchanged, so that a copy
// of a query with joined tables runs), its lock row with the condition "UNION".
std::optional<RigheInterrogazione> AggiungiUnioneQuery(const RigheInterrogazione& righe, const QString& nomeTabella);

// EliminaUltimaQueryAffiancata: the rows without the last copy; affiancata tells whether an
// earlier copy remains (when none does, the shown fields are of kind 1 again).
RigheInterrogazione EliminaUltimaQueryAffiancata(const RigheInterrogazione& righe, bool& affiancata);

// The segments of a side-by-side query as positions from 1 (first, last), each ending at a lock
// row; the segment headers are left out.
std::vector<std::pair<int, int>> SegmentiAffiancati(const RigheInterrogazione& righe);

// The kept statements one after the other, a line "UNION" between each two.
QStringList UnisciInterrogazioni(const std::vector<QStringList>& interrogazioni);

} // namespace query
