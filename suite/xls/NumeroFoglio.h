#pragma once
// Which values a spreadsheet number holds. A cell's number is a double; a value is written as a
// number only when reading that number back gives the value again, otherwise as its exact text:
// - a double (DOUBLE PRECISION, FLOAT) is the number itself: every finite double is held;
//   infinities and NaN are not numbers of a spreadsheet;
// - a decimal (an integer of NUMERIC, DECIMAL, BIGINT columns with its scale, or a decimal text)
//   is held when the shortest text of its nearest double (the fewest significant digits that
//   read back as that double) has the decimal's own digits: 1234567890123456.78 is not held (its
//   double reads back as 1234567890123456.8), 9007199254740993 is not (…992), 2^62 is not
//   (4.611686018427388e18); 0.100000 of a NUMERIC(15,6) is held, as 0.1.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <string_view>

namespace xls {

// The double of intero / 10^decimali (decimali 0 to 18) when it holds that decimal; nothing
// otherwise.
std::optional<double> numeroEsatto(qint64 intero, int decimali);
// The same for a decimal text "[-]digits[.digits]" (at least one digit before the point, none
// or some after it, nothing else); nothing for any other text.
std::optional<double> numeroEsatto(std::string_view decimale);

// The decimal's exact text in the library's conventions, without thousands separators:
// "-1234567890123456,78", "0,100000" (every decimal place of the scale), "9007199254740993".
QString testoDecimale(qint64 intero, int decimali);

} // namespace xls
