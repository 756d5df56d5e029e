#pragma once
// The SQL quoting rules of the data-access layer, in one place: a text as a string literal with its
// apostrophes doubled, a name as a quoted identifier with its double quotes doubled, and the test for
// a plain identifier that may be written unquoted.

#include <QString>
#include <QStringList>

namespace lp::sql {

// 'text' with every apostrophe doubled: the literal holds exactly the text.
QString quoted(const QString& text);

// The text with every apostrophe doubled, without the surrounding apostrophes.
QString doubledApostrophes(const QString& text);

// "name" with every double quote doubled: a delimited identifier that holds exactly the name.
QString quotedIdentifier(const QString& name);

// The lines that create a database for a user: USER "user", PASSWORD "password" and PAGE_SIZE 4096,
// each value between double quotes with its double quotes doubled, so that the server receives it
// exactly as it is, whatever it holds.
QStringList creationParams(const QString& user, const QString& password);

// True for a name of letters, digits, "_" and "$" beginning with a letter, at most 31 characters:
// a name the server reads unquoted, so it can be put into a statement as written.
bool isPlainIdentifier(const QString& name);

// The expression as text in the connection's own 8-bit code page, for a comparison with a text
// literal (LIKE, CONTAINING, >=). The server writes a number or a date as text in its ASCII
// character set, which cannot hold an accented letter: a literal holding one ("%\u00E8%") then
// fails with "Malformed string" instead of matching nothing. Text columns need no conversion.
QString asText(const QString& expression);

} // namespace lp::sql
