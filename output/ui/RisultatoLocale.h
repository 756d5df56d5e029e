#pragma once
// Which results the server cannot give again: the work table of the procedural columns, whose
// rows only the program holds. Every export reads such a result's own rows.

namespace lp {

class Query;

bool RisultatoLocale(const Query& risultato);

} // namespace lp
