#pragma once
// The run of a query with side-by-side copies: each segment built and opened on its own (or only
// built for the clipboard), then the kept statements joined by "UNION" lines and the union opened.

namespace query {

class MotoreQuery;

// True when the union is open (or its clipboard text is ready); false at the first segment the
// server refuses, or when the union itself is refused, with the result closed.
bool EseguiAffiancata(MotoreQuery& motore);

} // namespace query
