#pragma once
// The messages of a query run shown as the query window shows them: in their order, a plain box
// or an error box, each with OK alone.

#include "query/engine/EsitoQuery.h"

class QWidget;

namespace query {

void MostraAvvisiQuery(const EsitoQuery& esito, QWidget* finestra);

} // namespace query
