#include "platform/Conversions.h"

#include "platform/WritableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lp {

namespace {

// The text of a few ASCII characters, widened one by one: for the short texts of numbers this is
// quicker than the general conversion.
void writeAscii(const char* text, qsizetype size, QString& out)
{
    QChar* to = writableText(out, size);
    for (qsizetype i = 0; i < size; ++i)
        to[i] = QLatin1Char(text[i]);
}

QString asciiText(const char* text, qsizetype size)
{
    QString out;
    writeAscii(text, size, out);
    return out;
}

FormatSettings& mutableSettings()
{
    static FormatSettings settings;
    return settings;
}

QStringView trimmed(QStringView s)
{
    while (!s.isEmpty() && s.front().isSpace())
        s = s.mid(1);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The class library's integer reading: leading blanks are skipped, anything after the digits
// (trailing blanks included) makes the text invalid.
std::optional<qint64> parseInteger(QStringView s, qint64 min, qint64 max)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (!s.isEmpty() && s.front() == u'$') {
        base = 16;
        s = s.mid(1);
    } else if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return std::nullopt;
    // Accumulate as unsigned so that the most negative value parses.
    quint64 value = 0;
    const quint64 limit = negative ? quint64(-(min + 1)) + 1 : quint64(max);
    for (QChar c : s) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - '0';
        else if (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f')
            digit = c.toLower().unicode() - 'a' + 10;
        else
            return std::nullopt;
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    if (negative)
        return value == quint64(-(min + 1)) + 1 ? min : -qint64(value);
    return qint64(value);
}

QString groupThousands(const QString& digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Fixed notation of |value| with the given decimals, "." as point. Halves round away from zero,
// as the class library does (1234.5 with no decimals is "1235"): the rounding works on the exact
// decimal expansion of the double, which has at most 1074 fraction digits.
QString fixedAbs(double value, int decimals)
{
    static constexpr int kExactDigits = 1100;
    decimals = std::clamp(decimals, 0, 300);
    char buffer[kExactDigits + 400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::fixed, kExactDigits);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    std::string exact(buffer, result.ptr);
    if (exact.find('.') == std::string::npos)  // inf, nan
        return QString::fromStdString(exact);
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + std::size_t(decimals));
    const bool roundUp = exact[point + 1 + std::size_t(decimals)] >= '5';
    if (kept.back() == '.')
        kept.pop_back();
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] == '9') {
                kept[i] = '0';
                continue;
            }
            ++kept[i];
            break;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    return QString::fromStdString(kept);
}

QString formatWithSeparators(double value, int decimals, bool thousands)
{
    const FormatSettings& fs = formatSettings();
    QString fixed = fixedAbs(value, decimals);
    QString intPart = fixed.section(u'.', 0, 0);
    QString fracPart = fixed.section(u'.', 1, 1);
    QString out = thousands ? groupThousands(intPart, fs.thousandSeparator) : intPart;
    if (decimals > 0)
        out += fs.decimalSeparator + fracPart;
    bool allZero = true;
    for (QChar c : fixed)
        if (c != u'0' && c != u'.')
            allZero = false;
    if (std::signbit(value) && !allZero)
        out.prepend(u'-');
    return out;
}

int currentYear() { return QDate::currentDate().year(); }

int windowYear(int year, int digits)
{
    if (digits > 2 || year > 99)
        return year;
    const int centuryBase = currentYear() - formatSettings().twoDigitYearCenturyWindow;
    year += centuryBase / 100 * 100;
    if (formatSettings().twoDigitYearCenturyWindow > 0 && year < centuryBase)
        year += 100;
    return year;
}
} // namespace

namespace {
// The short date format is the library's own "dd/MM/yyyy", whose text is written digit by digit.
bool& shortDateIsLibraryForm()
{
    static bool form = mutableSettings().shortDateFormat == QLatin1String("dd/MM/yyyy");
    return form;
}
quint64& settingsVersion()
{
    static quint64 version = 0;
    return version;
}
void settingsChanged()
{
    shortDateIsLibraryForm() = mutableSettings().shortDateFormat == QLatin1String("dd/MM/yyyy");
    ++settingsVersion();
}
} // namespace

const FormatSettings& formatSettings() { return mutableSettings(); }
quint64 formatSettingsVersion() { return settingsVersion(); }
void setFormatSettings(const FormatSettings& settings)
{
    mutableSettings() = settings;
    settingsChanged();
}
void fixLibraryConventions()
{
    mutableSettings() = FormatSettings{};
    settingsChanged();
}

std::optional<qint32> strToInt(const QString& text)
{
    auto v = parseInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!v)
        return std::nullopt;
    return qint32(*v);
}

std::optional<qint64> strToInt64(const QString& text)
{
    return parseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

QString intToStr(qint64 value)
{
    QString text;
    intToStr(value, text);
    return text;
}

void intToStr(qint64 value, QString& out)
{
    // Digit by digit: a list or an export turns many integers into text.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    writeAscii(buffer, qsizetype(result.ptr - buffer), out);
}

std::optional<double> strToFloat(const QString& text)
{
    const FormatSettings& fs = formatSettings();
    QStringView s = trimmed(text);
    if (s.isEmpty())
        return std::nullopt;
    // Translate to the C form digit by digit; anything else is an error.
    QByteArray c;
    c.reserve(s.size());
    int i = 0;
    if (s[i] == u'+' || s[i] == u'-')
        c += char(s[i++].unicode());
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        QChar ch = s[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            c += char(ch.unicode());
            digits = true;
        } else if (ch == fs.decimalSeparator && !point) {
            c += '.';
            point = true;
        } else
            break;
    }
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            c += char(s[i++].unicode());
        bool expDigits = false;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            c += char(s[i].unicode());
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    double value = 0;
    const char* first = c.constData();
    if (*first == '+')
        ++first;
    auto result = std::from_chars(first, c.constData() + c.size(), value);
    if (result.ec != std::errc() || result.ptr != c.constData() + c.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The float's text with point as its decimal separator.
static QString floatText(double value, char point);

// The characters of the float's text with point as its decimal separator, for the values whose
// text is their shortest reading back in plain notation with fifteen significant digits at most
// (prices, weights, rates): their length, or -1 for the others, whose text floatText makes.
static int floatChars(double value, char point, char (&buffer)[64])
{
    // Most prices and weights: the shortest text that reads back as the value, in plain notation,
    // is the fifteen-digit text below when it has fifteen significant digits at most (the value
    // is then within half a unit of its last place of that text), and it is much quicker to make.
    const double size = std::fabs(value);
    if (!(size >= 1e-4 && size < 1e15))
        return -1;
    // Quicker still for the few decimals of prices, rates and weights: the first k (0 to 4)
    // for which n / 10^k is the value (a division of exact numbers is rounded once, so that
    // is the nearest value to the decimal n / 10^k) gives the shortest text, n with k
    // decimals, when n has fifteen digits at most.
    auto testo = [&](long long n, int k) {
        char cifre[32];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n < 0 ? -n : n);
        const int quante = int(fine.ptr - cifre);
        char* out = buffer;
        if (value < 0)
            *out++ = '-';
        if (quante <= k) {   // below one: "0." and the leading zeros
            *out++ = '0';
            *out++ = point;
            for (int z = quante; z < k; ++z)
                *out++ = '0';
            out = std::copy(cifre, fine.ptr, out);
        } else {
            out = std::copy(cifre, fine.ptr - k, out);
            if (k > 0) {
                *out++ = point;
                out = std::copy(fine.ptr - k, fine.ptr, out);
            }
        }
        return int(out - buffer);
    };
    static constexpr double Potenze[] = {1, 10, 100, 1000, 10000};
    if (size * 1e4 < 1e15) {
        // One look with four decimals is enough: where n / 10^k is the value for some k, so
        // is n * 10^(4-k) / 10^4, and value * 10^4 is within a quarter of that integer (so its
        // rounding finds it); the first k is that of n with its trailing zeros taken away.
        const double scaled = value * 1e4;
        long long n = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        if (double(n) / 1e4 == value) {
            int k = 4;
            while (k > 0 && n % 10 == 0) {
                n /= 10;
                --k;
            }
            return testo(n, k);
        }
    } else {
        for (int k = 0; k < 5 && size * Potenze[k] < 9e15; ++k) {
            const double n = std::nearbyint(value * Potenze[k]);
            if (n / Potenze[k] != value)
                continue;
            if (std::fabs(n) >= 1e15)
                break;   // more digits than the fifteen shown: rounded below
            return testo(static_cast<long long>(n), k);
        }
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (shortest.ec != std::errc())
        return -1;
    int digits = 0;
    bool significant = false;
    for (const char* c = buffer; c != shortest.ptr; ++c)
        if (*c >= '0' && *c <= '9') {
            significant = significant || *c != '0';
            digits += significant ? 1 : 0;
        }
    if (digits > 15)
        return -1;
    std::replace(buffer, shortest.ptr, '.', point);
    return int(shortest.ptr - buffer);
}

// floatText() of the values floatChars() leaves.
static QString generalFloatText(double value, char point);

QString floatToStr(double value)
{
    QString text;
    floatToStr(value, text);
    return text;
}

void floatToStr(double value, QString& out)
{
    const QChar separator = formatSettings().decimalSeparator;
    if (separator.unicode() >= 0x80) {
        out = floatText(value, '.').replace(u'.', separator);
        return;
    }
    const char point = char(separator.unicode());
    char buffer[64];
    if (const int size = floatChars(value, point, buffer); size >= 0)
        writeAscii(buffer, size, out);
    else
        out = generalFloatText(value, point);
}

QString floatToSqlText(double value) { return floatText(value, '.'); }

static QString floatText(double value, char point)
{
    char buffer[64];
    if (const int size = floatChars(value, point, buffer); size >= 0)
        return asciiText(buffer, size);
    return generalFloatText(value, point);
}

static QString generalFloatText(double value, char point)
{
    char buffer[64];
    // Fifteen significant digits, as the class library shows floats; trailing zeros dropped.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (s.contains(u'e')) {
        // Keep plain notation where it stays short, as users expect from a price or a weight;
        // the digits are still the fifteen significant ones.
        double rounded = value;
        std::from_chars(buffer, result.ptr, rounded);
        auto fixed = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
        if (fixed.ec == std::errc() && fixed.ptr - buffer <= 20)
            s = QString::fromLatin1(buffer, int(fixed.ptr - buffer));
        else
            s.replace(u'e', u'E');
    }
    if (point != '.')
        s.replace(u'.', QLatin1Char(point));
    return s;
}

QString decimalToStr(qint64 scaled, int decimals)
{
    QString text;
    decimalToStr(scaled, decimals, text);
    return text;
}

void decimalToStr(qint64 scaled, int decimals, QString& out)
{
    char digits[24];
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? 0 - quint64(scaled) : quint64(scaled);
    int count = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    int places = magnitude == 0 ? 0 : std::max(0, decimals);
    while (places > 0 && digits[count - 1] == '0') {
        --count;
        --places;
    }
    const int whole = std::max(1, count - places);   // "0" before the separator of a value below one
    QChar* to = writableText(out, (negative ? 1 : 0) + whole + (places > 0 ? 1 + places : 0));
    if (negative)
        *to++ = u'-';
    const int leading = count >= places ? 0 : places - count;   // zeros after the separator
    if (count <= places)
        *to++ = u'0';
    else
        for (int i = 0; i < count - places; ++i)
            *to++ = QLatin1Char(digits[i]);
    if (places > 0) {
        *to++ = formatSettings().decimalSeparator;
        for (int i = 0; i < leading; ++i)
            *to++ = u'0';
        for (int i = std::max(0, count - places); i < count; ++i)
            *to++ = QLatin1Char(digits[i]);
    }
}

QString formatNumber(double value, int decimals) { return formatWithSeparators(value, decimals, true); }

QString formatFloat(const QString& picture, double value)
{
    const bool thousands = picture.contains(u',');
    const int point = picture.indexOf(u'.');
    const QStringView integerPicture = QStringView(picture).left(point < 0 ? picture.size() : point);
    int decimals = 0, requiredDecimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < picture.size() && (picture[i] == u'0' || picture[i] == u'#'); ++i) {
            ++decimals;
            if (picture[i] == u'0')
                requiredDecimals = decimals;
        }
    QString out = formatWithSeparators(value, decimals, thousands);
    // "#" places show nothing for zeros that carry no value: optional decimals lose their trailing
    // zeros (and the separator when nothing is left), an optional integer part loses its "0".
    int kept = decimals;
    while (kept > requiredDecimals && out.endsWith(u'0')) {
        out.chop(1);
        --kept;
    }
    if (decimals > 0 && kept == 0)
        out.chop(1);
    if (!integerPicture.contains(u'0')) {
        const int sign = out.startsWith(u'-') ? 1 : 0;
        if (out.mid(sign).startsWith(u'0'))
            out.remove(sign, 1);
        if (out == QStringLiteral("-"))
            out.clear();
    }
    return out;
}

namespace {
// The class library's date and time scanning: blanks may stand before every number and separator.
void skipBlanks(QStringView s, int& i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

bool scanChar(QStringView s, int& i, QChar c)
{
    skipBlanks(s, i);
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

// Up to four digits; gives the value and how many digits were read.
bool scanNumber(QStringView s, int& i, int& value, int& digits)
{
    skipBlanks(s, i);
    value = 0;
    digits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && digits < 4) {
        value = value * 10 + (s[i].unicode() - '0');
        ++digits;
        ++i;
    }
    return digits > 0;
}
} // namespace

std::optional<QDate> strToDate(const QString& text)
{
    const QChar sep = formatSettings().dateSeparator;
    const QStringView s(text);
    int i = 0;
    int day, month, year, dayDigits, monthDigits, yearDigits;
    if (!scanNumber(s, i, day, dayDigits) || !scanChar(s, i, sep) || !scanNumber(s, i, month, monthDigits))
        return std::nullopt;
    if (scanChar(s, i, sep)) {
        if (!scanNumber(s, i, year, yearDigits))
            return std::nullopt;
        year = windowYear(year, yearDigits);
    } else {
        year = currentYear();
    }
    skipBlanks(s, i);
    if (i != s.size())
        return std::nullopt;
    QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        return std::nullopt;
    return date;
}

namespace {
void putTwo(QChar*& out, int v)
{
    *out++ = QChar(u'0' + v / 10);
    *out++ = QChar(u'0' + v % 10);
}

// The library's own short date, digit by digit: a list shows many dates.
void writeLibraryDate(int y, int m, int d, QString& text)
{
    const QChar separator = formatSettings().dateSeparator;
    QChar* out = writableText(text, 10);
    putTwo(out, d);
    *out++ = separator;
    putTwo(out, m);
    *out++ = separator;
    putTwo(out, y / 100);
    putTwo(out, y % 100);
}

QString libraryDateText(int y, int m, int d)
{
    QString text;
    writeLibraryDate(y, m, d, text);
    return text;
}
} // namespace

QString dateToStr(const QDate& date)
{
    int y = -1, m = 0, d = 0;
    if (date.isValid() && shortDateIsLibraryForm())
        date.getDate(&y, &m, &d);
    if (y >= 0 && y <= 9999)
        return libraryDateText(y, m, d);
    return formatDateTime(formatSettings().shortDateFormat, QDateTime(date, QTime(0, 0)));
}

QString julianDayToStr(qint64 julianDay)
{
    QString text;
    julianDayToStr(julianDay, text);
    return text;
}

void julianDayToStr(qint64 julianDay, QString& out)
{
    // The proleptic Gregorian calendar's day, month and year of the day number, in whole numbers
    // (days counted from 1 March of the year 0, in eras of 400 years).
    const qint64 z = julianDay - 1721120;
    if (!shortDateIsLibraryForm() || z < 0 || z > 3652500) {
        out = dateToStr(QDate::fromJulianDay(julianDay));
        return;
    }
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    if (year < 1 || year > 9999)
        out = dateToStr(QDate::fromJulianDay(julianDay));
    else
        writeLibraryDate(year, month, day, out);
}

std::optional<QTime> strToTime(const QString& text)
{
    const QChar sep = formatSettings().timeSeparator;
    const QStringView s(text);
    int i = 0;
    int hour, minute, second = 0, digits;
    if (!scanNumber(s, i, hour, digits) || !scanChar(s, i, sep) || !scanNumber(s, i, minute, digits))
        return std::nullopt;
    if (scanChar(s, i, sep) && !scanNumber(s, i, second, digits))
        return std::nullopt;
    skipBlanks(s, i);
    if (i != s.size())
        return std::nullopt;
    QTime t(hour, minute, second);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString timeToStr(const QTime& time)
{
    const FormatSettings& fs = formatSettings();
    if (fs.longTimeFormat == QLatin1String("hh:nn:ss") && time.isValid()) {
        QString text(8, Qt::Uninitialized);
        QChar* out = text.data();
        putTwo(out, time.hour());
        *out++ = fs.timeSeparator;
        putTwo(out, time.minute());
        *out++ = fs.timeSeparator;
        putTwo(out, time.second());
        return text;
    }
    return formatDateTime(fs.longTimeFormat, QDateTime(QDate(1899, 12, 30), time));
}

QString dateTimeToStr(const QDateTime& value) { return dateTimeToStr(value.date(), value.time()); }

QString dateTimeToStr(const QDate& date, const QTime& time)
{
    if (time == QTime(0, 0))
        return dateToStr(date);
    return dateToStr(date) + u' ' + timeToStr(time);
}

QString dateSqlLiteral(const QDate& date)
{
    return u'\'' + formatDateTime(QStringLiteral("mm/dd/yyyy"), QDateTime(date, QTime(0, 0))) + u'\'';
}

int dateToSerial(const QDate& date) { return int(QDate(1899, 12, 30).daysTo(date)); }
QDate serialToDate(int serial)
{
    if (serial < -693593 || serial > 2958465)
        return QDate();
    return QDate(1899, 12, 30).addDays(serial);
}

double dateTimeToSerial(const QDateTime& value)
{
    const double days = dateToSerial(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the origin the fraction still counts forward from midnight, as in the class library.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime serialToDateTime(double serial)
{
    // Only days of the years 1 to 9999 are dates: anything else (huge, not a number) is refused.
    constexpr double kFirst = -693593, kLast = 2958466;
    if (!std::isfinite(serial) || serial <= kFirst - 1 || serial >= kLast)
        return QDateTime();
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    int day = int(whole);
    if (ms >= 86400000) {  // a fraction that rounds to the next midnight
        ms -= 86400000;
        ++day;
    }
    return QDateTime(serialToDate(day), QTime(0, 0).addMSecs(int(ms)));
}

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        if (c == u'\'' || c == u'"') {
            const int end = pattern.indexOf(pattern[i], i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (c == u'd') {
            out += run >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == u'm') {
            if (lastWasHour)
                out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
            else
                out += run >= 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == u'y') {
            out += run <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
        } else if (c == u'h') {
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (c == u'n') {
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == u's') {
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
        } else if (c == u'/') {
            out += QString(run, formatSettings().dateSeparator);
        } else if (c == u':') {
            out += QString(run, formatSettings().timeSeparator);
        } else {
            out += pattern.mid(i, run);
        }
        if (c != u':' && c != u' ')
            lastWasHour = c == u'h';
        i += run;
    }
    return out;
}

} // namespace lp
