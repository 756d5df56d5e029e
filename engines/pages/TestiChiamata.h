#pragma once
// Texts as the engines' callers hand them over: the zero-terminated texts of the C calls and the
// file paths the program writes.

#include <QString>

namespace pagine {

// A zero-terminated text of a call: UTF-8 when it is valid UTF-8, else Windows-1252. Null: empty.
QString testoChiamata(const char* testo, qsizetype massimo = 4096);

// A file path as the program writes it ("...\report\QGr01N.RPT"): separators made the
// platform's, and each part that does not exist as written found regardless of letter case,
// as the suite's folders were found on its first platform.
QString percorsoFile(const QString& percorso);

} // namespace pagine
