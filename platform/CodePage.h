#pragma once
// The program's 8-bit code page, Windows-1252. Database texts, text files, report definitions and
// ini files hold these bytes; Qt strings are converted at the edge, here and nowhere else.

#include <QByteArray>
#include <QString>

namespace lp {

QString fromWin1252(const char* data, qsizetype size);
inline QString fromWin1252(const QByteArray& bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

// Characters the code page cannot hold become "?".
QByteArray toWin1252(QStringView text);

} // namespace lp
