#pragma once
// The ":NAME" parameters of a statement's text, as the update statements write them.

#include <QString>
#include <QStringList>

namespace lp {

// Replaces ":NAME" parameters outside literals and quoted names by "?" and lists the names.
QString replaceNamedParams(const QString& text, QStringList& names);

} // namespace lp
