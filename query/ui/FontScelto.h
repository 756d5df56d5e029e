#pragma once
// The query window's fonts (its own font and the font dialog's) carry a sentinel name, which no
// installed font bears, until the user chooses one.

#include <QFont>
#include <QString>

namespace query {

inline QString FontSentinella() { return QStringLiteral("KBX Nessun Font"); }
// The font is one the user chose.
inline bool FontScelto(const QFont& font) { return font.family() != FontSentinella(); }

} // namespace query
