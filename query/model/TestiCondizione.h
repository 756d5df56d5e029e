#pragma once
// The special words of a condition and the date conversion, as the statement builder reads them.

#include <QString>

namespace query {

// The position of a word in a text, any letter case: a whole word (neither letters, digits, "_"
// nor "$" on either side) outside string literals and quoted names; -1 when there is none.
// "CALC" is found in "(CALC (QTA*2))", neither in "(TIPOLOGIA='CALCE')" nor in "('CALC')".
int PosizioneParola(const QString& testo, const QString& parola);

// The computed column of a condition: at most 255 characters after the word CALC (any letter
// case), up to the ")" that closes more parentheses than were opened (those of literals not
// counted); empty without the word.
// "(CALC (PREZZO*QTA) AS TOTALE)" gives " (PREZZO*QTA) AS TOTALE".
QString EstraiCalc(const QString& condizione);

// The upper-case condition when it holds the word EXTRACT, else empty.
QString EstraiExtract(const QString& condizione);

// True when the upper-case text contains SUM, COUNT, MIN, MAX or AVG anywhere, also inside
// longer words: the loose test; a statement is grouped on ChiamaAggregato.
bool TestGroupBy(const QString& testo);

// True when the text calls SUM, COUNT, MIN, MAX or AVG (the word, then "(", outside literals):
// a column that makes the statement grouped, and that it cannot group by.
bool ChiamaAggregato(const QString& testo);

// A column's expression without its name: the text before its last " AS " that stands outside
// parentheses and literals, trailing spaces removed; the whole text when there is none.
// "(EXTRACT (YEAR FROM DATA)) AS ANNO" gives "(EXTRACT (YEAR FROM DATA))".
QString EspressioneSenzaNome(const QString& colonna);

// The condition with every occurrence of the field's name as a whole word outside string
// literals and quoted names written "XX." + name: "(STATUS<>'STATUS')" on STATUS gives
// "(XX.STATUS<>'STATUS')".
QString QualificaCampo(const QString& condizione, const QString& nome);

// Dates typed 'gg/mm/aaaa' (day and month of one or two digits, year of two or four) turned into
// 'mm/gg/aaaa' as the server reads them.
QString ConvertiDate(const QString& condizione);

} // namespace query
