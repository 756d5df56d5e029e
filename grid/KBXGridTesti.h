#pragma once
// Texts the grid builds its statements and field lists from.

#include <QStringList>

namespace kbx {

// A table name as the settings statements write it: between double-quote characters.
QString traVirgolette(const QString& nome);

// The three lines that select the rows of one grid of one user.
QStringList righeChiave(int situazione, int utente, int progetto);

// Items of a ';'-separated list, spaces removed; the text after the last ';' is the last item.
QStringList elementiLista(const QString& lista);
// Whether the name is an item of the list, without regard to letter case.
bool inLista(const QString& lista, const QString& nome);
// Position of the name among the lines, without regard to letter case; -1 when absent.
int indiceDi(const QStringList& righe, const QString& nome);

// The table name of a statement: after the first FROM, between the next two double quotes.
QString nomeTabellaDaSQL(const QStringList& sql);

// What goes between the two apostrophes of an SQL string literal holding the text: every
// apostrophe doubled. A NUL character, which would end the statement's text where it stands, is
// left out.
QString dentroLetterale(const QString& testo);

// The text with the letters a to z in upper case, every other character as it is: what the
// server's UPPER does on the suite's 8-bit texts.
QString maiuscoleAZ(const QString& testo);

// The refusal of a search or an ordering on a column of a large table that has no index.
extern const QString kCampoNonIndicizzato;

} // namespace kbx
