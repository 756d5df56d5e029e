#pragma once
// The program's 8-bit code page, Windows-1252. Database texts, text files, report definitions and
// ini files hold these bytes; Qt strings are converted at the edge, here and nowhere else.

#include <QByteArray>
#include <QString>

#include "platform/Error.h"

namespace lp {

QString fromWin1252(const char* data, qsizetype size);
// The same text written into out, whose buffer is written over when it is its own and large
// enough: a loop that reads one text after another.
void fromWin1252(const char* data, qsizetype size, QString& out);
inline QString fromWin1252(const QByteArray& bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

// Characters the code page cannot hold become "?": for comparisons and messages only, never
// where data is written.
QByteArray toWin1252(QStringView text);
// The same, appended to out: a line of a file put together from texts the code page holds.
void appendWin1252(QByteArray& out, QStringView text);

// True when every character of the text has a byte in the code page.
bool fitsWin1252(QStringView text);
// The characters of the text that the code page cannot hold, each once, in order of appearance.
QString outsideWin1252(QStringView text);
// The message that refuses those characters, in the program's language.
QString outsideWin1252Message(QStringView text);

// What is written (statements, parameters, files): a character the code page cannot hold raises
// CodePageError rather than being stored as something else.
QByteArray toWin1252Exact(QStringView text);

class CodePageError : public Error {
public:
    using Error::Error;
};

} // namespace lp
