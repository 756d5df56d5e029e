#pragma once
// Texts the grid reads its table name from, and its refusal of a column of a large table.

#include <QStringList>

namespace kbx {

// The table name of a statement: after the first FROM, between the next two double quotes.
QString nomeTabellaDaSQL(const QStringList& sql);

// The refusal of a search or an ordering on a column of a large table that has no index.
extern const QString kCampoNonIndicizzato;

} // namespace kbx
