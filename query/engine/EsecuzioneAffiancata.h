#pragma once
// The run of a query with side-by-side copies: each segment built and opened on its own (or only
// built for the clipboard), then the kept statements joined by "UNION" lines and the union opened.

#include "query/engine/EsitoQuery.h"

namespace query {

class MotoreQuery;

// Succeeds when the union is open (or, with copiaSql, its clipboard text is ready); fails at the
// first segment the server refuses, or when the union itself is refused, with the result closed.
// The segments' messages are the run's.
EsitoQuery EseguiAffiancata(MotoreQuery& motore, bool copiaSql);

} // namespace query
