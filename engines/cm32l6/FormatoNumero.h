#pragma once
// Number pictures of the report's expressions, in the library's conventions (decimal ",",
// thousands "."):
//   Fstr$(n, picture, flags) - picture characters: "&" a digit always printed; "-" and "#" a
//     digit or a blank before the first significant digit, the minus sign of a negative number
//     floating just before the first digit printed; "*" a digit or "*"; "," the thousands
//     separator (printed as "." between digits, else blank); "." the decimal point (","); after
//     it every "#", "&", "-" is a decimal digit (rounded half away from zero). Digits beyond the
//     picture's integer positions are printed all the same. flags bit 1: leading blanks removed.
//   Str$(n, length, decimals) - n with that many decimals, right-aligned in length characters.

#include <QString>

namespace cm32l6 {

QString formatoFstr(double numero, const QString& figura, int opzioni);
// The same of a decimal given by its digits ("-1234567890123456.78", "." the point, see
// leggiDecimale): every digit it has printed, rounded half away from zero at the picture's places.
QString formatoFstrEsatto(const QString& numero, const QString& figura, int opzioni);
QString formatoStr(double numero, int lunghezza, int decimali);
// A number as it prints bare: no thousands separator, decimal comma, no trailing zeros.
QString testoNumero(double numero);

} // namespace cm32l6
