#pragma once
// Drives an edit box with real key events and writes down what it shows.

#include <QString>

class QLineEdit;

namespace lptest {

// The box's text with its caret as "|" ("05/|") or, when text is selected, the selection
// between brackets ("12/[13]").
QString boxState(const QLineEdit& box);

// Sends one key to the box: a single character is clicked as on a keyboard that has it;
// "<BS>", "<DEL>", "<LEFT>", "<RIGHT>", "<HOME>", "<END>", "<SHIFT>", "<SHIFT+LEFT>",
// "<CANCEL>" click those keys; "<press X>" and "<release X>" press or release the key of
// character X alone (overlapping keys of a fast typist); "<shift7 X>" types X with Shift+7, as
// a layout that has X there does; "<text X>" types X from a key the keyboard does not name;
// "<im X>" commits X through the input method.
void sendKey(QLineEdit& box, const QString& key);

// Splits "05<BS>/" into "0", "5", "<BS>", "/".
QStringList splitKeys(const QString& keys);

// Sends the keys one by one and compares the box's state after each with the expected one.
void typeAndCompare(QLineEdit& box, const QString& keys, const QStringList& states);

} // namespace lptest
