#pragma once
// The special words of a condition and the date conversion, as the statement builder reads them.

#include <QString>

namespace query {

// The computed column of a condition: at most 255 characters after "CALC" (any letter case), up
// to the ")" that closes more parentheses than were opened; empty without "CALC".
// "(CALC (PREZZO*QTA) AS TOTALE)" gives " (PREZZO*QTA) AS TOTALE".
QString EstraiCalc(const QString& condizione);

// The upper-case condition when it contains "EXTRACT", else empty.
QString EstraiExtract(const QString& condizione);

// True when the upper-case text contains SUM, COUNT, MIN, MAX or AVG anywhere.
bool TestGroupBy(const QString& testo);

// Dates typed 'gg/mm/aaaa' (day and month of one or two digits, year of two or four) turned into
// 'mm/gg/aaaa' as the server reads them.
QString ConvertiDate(const QString& condizione);

} // namespace query
