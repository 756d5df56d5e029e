#pragma once
// The texts of the engine's formulas.

#include <QString>

namespace crpe {

// The text a formula shows. A string formula is written between apostrophes (or double quotes):
// what lies between the first and the last is the text, a doubled apostrophe standing for one.
// Any other formula text is shown as written, without the spaces around it.
QString valoreFormula(const QString& formula);

} // namespace crpe
