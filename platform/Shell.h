#pragma once
// The shell's "open" action: start a program with one parameter, or open a document with the
// desktop's application for its kind. No command interpreter is involved: the parameter reaches
// the program as one argument, whatever blanks, quotes or shell characters it holds.

#include <QString>

namespace lp {

// `program` is an executable file (a path, or a name found on the executable search path) or a
// document; an empty parameter passes no argument. Documents ignore the parameter. The program
// runs detached from this process. True when it was started.
bool shellOpen(const QString& program, const QString& parameter = QString());

} // namespace lp
