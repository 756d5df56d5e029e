#pragma once
// The library's number and date conventions and every conversion between values and texts.
// One place for all of them: nothing in the program formats or parses through the C locale or
// the machine's regional settings.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace lp {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QChar timeSeparator = QLatin1Char(':');
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    // Two-digit years fall in the hundred years that end this many years after today.
    int twoDigitYearCenturyWindow = 50;
};

// The conventions in force. The library entry fixes them at every call.
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);
void fixLibraryConventions();
// Changes at every setting of the conventions: a text kept from before is stale when it differs.
quint64 formatSettingsVersion();

// Signed 32-bit integer text: leading blanks, optional sign, digits or "$"/"0x" and hex digits,
// nothing after them (a trailing blank makes the text invalid, as in the class library).
std::optional<qint32> strToInt(const QString& text);
std::optional<qint64> strToInt64(const QString& text);
QString intToStr(qint64 value);
// The same text written into out, whose buffer is written over when it is its own and large
// enough: a list or an export turns one value after another into text. The same holds for the
// other conversions that write into an out.
void intToStr(qint64 value, QString& out);

// Decimal text with the decimal separator ","; an exponent is accepted; no thousands separator.
std::optional<double> strToFloat(const QString& text);
// Shortest text that reads back as the same value, with the decimal separator ",".
QString floatToStr(double value);
void floatToStr(double value, QString& out);
// The same value with "." as decimal point, as SQL literals want it.
QString floatToSqlText(double value);

// A decimal stored as a whole number of its last places (scaled / 10^decimals): its digits
// exactly, with the decimal separator, trailing zeros after it dropped ("1234567890123456,78",
// "1,5", "-0,05", "3"), as floatToStr shows the same value wherever a float holds it.
QString decimalToStr(qint64 scaled, int decimals);
void decimalToStr(qint64 scaled, int decimals, QString& out);

// "%.<n>n": thousands separators and exactly n decimals ("1.234,50").
QString formatNumber(double value, int decimals);
// Delphi-style picture formats "0", "0.00", "#,##0.00", ",#", "0.0#": "," asks for thousands
// separators, the places after "." give the decimals ("#" ones are dropped when zero); an integer
// part of "#" alone shows nothing for a zero. Covers the pictures the program uses.
QString formatFloat(const QString& picture, double value);

// Dates in the short format "dd/MM/yyyy"; day, month, year in that order, "/" between them,
// blanks allowed around each part.
// Valid calendar dates only; a two-digit year is placed by the century window, a missing year is
// the current one.
std::optional<QDate> strToDate(const QString& text);
QString dateToStr(const QDate& date);
// dateToStr(QDate::fromJulianDay(julianDay)), made from the day number in whole numbers.
QString julianDayToStr(qint64 julianDay);
void julianDayToStr(qint64 julianDay, QString& out);
std::optional<QTime> strToTime(const QString& text);
QString timeToStr(const QTime& time);
QString dateTimeToStr(const QDateTime& value);
// The same text from the date and the time of day, without a QDateTime.
QString dateTimeToStr(const QDate& date, const QTime& time);

// 'mm/dd/yyyy' (with the quotes): the date literal of the statements.
QString dateSqlLiteral(const QDate& date);

// Serial day numbers counted from 30 December 1899 (day 0), with the time as the fraction. A
// serial outside the years 1 to 9999 (or not a number) gives an invalid date.
double dateTimeToSerial(const QDateTime& value);
QDateTime serialToDateTime(double serial);
int dateToSerial(const QDate& date);
QDate serialToDate(int serial);

// Delphi FormatDateTime patterns ("dd/mm/yyyy", "hh:nn:ss", "mm/dd/yyyy", "yyyy"): "m" after
// "h" or "hh" means minutes, "n" always means minutes.
QString formatDateTime(const QString& pattern, const QDateTime& value);

} // namespace lp
