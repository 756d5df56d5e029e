#pragma once
// Texts as the engine's callers hand them over, and the texts of its formulas.

#include <QString>

namespace crpe {

// A zero-terminated text of a call: UTF-8 when it is valid UTF-8, else Windows-1252. Null: empty.
QString testoChiamata(const char* testo, qsizetype massimo = 4096);

// The text a formula shows. A string formula is written between apostrophes (or double quotes):
// what lies between the first and the last is the text, a doubled apostrophe standing for one.
// Any other formula text is shown as written, without the spaces around it.
QString valoreFormula(const QString& formula);

// A file path as the program writes it ("...\report\QGr01N.RPT"): separators made the
// platform's, and each part that does not exist as written found regardless of letter case,
// as the suite's folders were found on its first platform.
QString percorsoFile(const QString& percorso);

} // namespace crpe
