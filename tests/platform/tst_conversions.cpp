// Number and date conversions hold the library's conventions whatever locale the process runs in:
// every case runs under the untouched process, the C locale, and Qt default locales with "." and
// with "," as decimal separator.

#include "platform/Conversions.h"

#include <QLocale>
#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace lp;

namespace {

// What one setup puts in force: the C library's locale and Qt's default locale are separate
// settings, and a conversion could depend on either.
struct LocaleSetup {
    const char* name;
    const char* cLocale;  // null: leave the process's locale alone
    QLocale qtLocale;
};

const QList<LocaleSetup>& localeSetups()
{
    // Built at the first call, which comes before the first LocaleScope changes anything, so the
    // "process" entry keeps the default locale the program started with.
    static const QList<LocaleSetup> setups{
        {"process", nullptr, QLocale()},
        {"C", "C", QLocale::c()},
        {"English", "C.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"German", "C.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
    };
    return setups;
}

// Puts one locale setup in force for the life of the object.
class LocaleScope {
public:
    // setlocale() returns a pointer to storage that a later call may overwrite, so the name is
    // copied at once into a QByteArray.
    explicit LocaleScope(int index) : m_savedC(std::setlocale(LC_ALL, nullptr))
    {
        const LocaleSetup& s = localeSetups().at(index);
        if (s.cLocale)
            std::setlocale(LC_ALL, s.cLocale);
        QLocale::setDefault(s.qtLocale);
    }
    // Runs also when a failed QCOMPARE returns early from the test, so one failing row does not
    // leave its locale to the next.
    ~LocaleScope()
    {
        std::setlocale(LC_ALL, m_savedC.constData());
        QLocale::setDefault(m_savedQt);
    }

private:
    QByteArray m_savedC;
    // A default constructed QLocale is the default of that moment, taken before the constructor's
    // body sets another.
    QLocale m_savedQt;
};

// One row per locale setup, the locale's index in the first column.
template <typename... Values>
void addRowInEveryLocale(const char* name, const Values&... values)
{
    // The fold streams the index and then the values in order, so "plain" becomes four rows, from
    // "plain [process]" to "plain [German]". The types must match the columns exactly: a double
    // column needs 0.0, not 0.
    for (int i = 0; i < localeSetups().size(); ++i)
        ((QTest::addRow("%s [%s]", name, localeSetups()[i].name) << i) << ... << values);
}

// Has to come before a test's other columns, because addRowInEveryLocale() streams the index
// first.
void addLocaleColumn() { QTest::addColumn<int>("locale"); }

} // namespace

// Each group of cases is a table of texts or values and a slot that enters the row's locale before
// converting, so the expected result is the same in all four setups. A refused text is expected as
// an empty optional, never as a default value.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class, so a test that changes the conventions has to put them back,
    // as decimalTexts() does.
    void initTestCase() { fixLibraryConventions(); }

    // In the rows marked invalid the value is a filler that integers() does not compare.
    void integers_data()
    {
        addLocaleColumn();
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        addRowInEveryLocale("plain", QString("12"), true, 12);
        addRowInEveryLocale("leading blank and sign", QString(" -7"), true, -7);
        addRowInEveryLocale("plus sign", QString("+5"), true, 5);
        addRowInEveryLocale("largest", QString("2147483647"), true, 2147483647);
        addRowInEveryLocale("one past largest", QString("2147483648"), false, 0);
        // Written as a subtraction because 2147483648 does not fit an int before the minus is
        // applied.
        addRowInEveryLocale("smallest", QString("-2147483648"), true, int(-2147483647 - 1));
        addRowInEveryLocale("one past smallest", QString("-2147483649"), false, 0);
        addRowInEveryLocale("letters", QString("abc"), false, 0);
        addRowInEveryLocale("empty", QString(""), false, 0);
        addRowInEveryLocale("blank", QString(" "), false, 0);
        addRowInEveryLocale("decimal comma", QString("1,5"), false, 0);
        addRowInEveryLocale("decimal point", QString("1.5"), false, 0);
        // A blank is accepted before the number but not after it, unlike in strToFloat(), which
        // takes both.
        addRowInEveryLocale("trailing blank", QString("12 "), false, 0);
        // The dollar marks a hexadecimal number: 1 * 16 + 15 = 31. A sign goes before it, as in
        // the next row.
        addRowInEveryLocale("hex dollar", QString("$1F"), true, 31);
        addRowInEveryLocale("negative hex", QString("-$10"), true, -16);
        addRowInEveryLocale("hex 0x", QString("0x1f"), true, 31);
        addRowInEveryLocale("bad hex digit", QString("$1G"), false, 0);
    }
    void integers()
    {
        QFETCH(int, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        LocaleScope scope(locale);
        const std::optional<qint32> result = strToInt(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(*result, value);
    }

    void decimals_data()
    {
        addLocaleColumn();
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        addRowInEveryLocale("decimal comma", QString("12,5"), true, 12.5);
        // Grouped text is refused on input although formatNumber() writes it, so "1.234,50" cannot
        // be read back with strToFloat().
        addRowInEveryLocale("thousands separator", QString("1.234,5"), false, 0.0);
        // The point is refused also under the English setup, where Qt's own locale would accept
        // it.
        addRowInEveryLocale("decimal point", QString("12.5"), false, 0.0);
        addRowInEveryLocale("letters", QString("abc"), false, 0.0);
        addRowInEveryLocale("negative", QString("-0,5"), true, -0.5);
        addRowInEveryLocale("exponent", QString("1e3"), true, 1000.0);
        addRowInEveryLocale("negative exponent", QString("25E-1"), true, 2.5);
        addRowInEveryLocale("exponent without digits", QString("1e"), false, 0.0);
        addRowInEveryLocale("no integer digits", QString(",5"), true, 0.5);
        addRowInEveryLocale("surrounding blanks", QString(" 3,25 "), true, 3.25);
        addRowInEveryLocale("integer", QString("42"), true, 42.0);
        addRowInEveryLocale("empty", QString(""), false, 0.0);
        addRowInEveryLocale("separator alone", QString(","), false, 0.0);
        addRowInEveryLocale("two separators", QString("1,2,3"), false, 0.0);
        // Beyond the largest double, about 1.8e308, the answer is no value and not infinity.
        addRowInEveryLocale("overflow", QString("1e400"), false, 0.0);
    }
    void decimals()
    {
        QFETCH(int, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        LocaleScope scope(locale);
        const std::optional<double> result = strToFloat(text);
        QCOMPARE(result.has_value(), valid);
        // QCOMPARE takes two doubles as equal within a small relative difference, so this does not
        // check the last bit.
        if (valid)
            QCOMPARE(*result, value);
    }

    void dates_data()
    {
        addLocaleColumn();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");  // invalid: the text is not a date
        // A text without a year takes the current one, so the expected date has to be built when
        // the test runs.
        const int thisYear = QDate::currentDate().year();
        addRowInEveryLocale("full", QString("03/04/2024"), QDate(2024, 4, 3));
        addRowInEveryLocale("30 February", QString("31/02/2024"), QDate());
        // Two-digit years fall in two centuries: 24 becomes 2024, while 90 in the next row becomes
        // 1990.
        addRowInEveryLocale("short parts", QString("1/1/24"), QDate(2024, 1, 1));
        addRowInEveryLocale("two-digit year of last century", QString("1/1/90"), QDate(1990, 1, 1));
        addRowInEveryLocale("29 February, common year", QString("29/02/2023"), QDate());
        addRowInEveryLocale("29 February, leap year", QString("29/02/2024"), QDate(2024, 2, 29));
        addRowInEveryLocale("no year", QString("1/1"), QDate(thisYear, 1, 1));
        addRowInEveryLocale("day 32", QString("32/01/2024"), QDate());
        addRowInEveryLocale("month 13", QString("01/13/2024"), QDate());
        addRowInEveryLocale("blanks around parts", QString(" 3 / 4 / 2024 "), QDate(2024, 4, 3));
        addRowInEveryLocale("dash separator", QString("03-04-2024"), QDate());
        addRowInEveryLocale("trailing text", QString("03/04/2024x"), QDate());
        addRowInEveryLocale("day alone", QString("03"), QDate());
        addRowInEveryLocale("empty", QString(""), QDate());
        addRowInEveryLocale("missing year digits", QString("03/04/"), QDate());
    }
    void dates()
    {
        QFETCH(int, locale);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        LocaleScope scope(locale);
        const std::optional<QDate> result = strToDate(text);
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(*result, expected);
    }

    // An invalid QTime() marks a text that must be refused; at least hours and minutes are needed.
    void times_data()
    {
        addLocaleColumn();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        addRowInEveryLocale("hours and minutes", QString("12:30"), QTime(12, 30));
        addRowInEveryLocale("with seconds", QString("08:05:09"), QTime(8, 5, 9));
        addRowInEveryLocale("hour 25", QString("25:00"), QTime());
        addRowInEveryLocale("minute 60", QString("12:60"), QTime());
        addRowInEveryLocale("negative", QString("-1:30"), QTime());
        // strToInt() reads "$A" as 10, but a part of a time must not be hexadecimal.
        addRowInEveryLocale("hex", QString("$A:00"), QTime());
        addRowInEveryLocale("hour alone", QString("12"), QTime());
    }
    void times()
    {
        QFETCH(int, locale);
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        LocaleScope scope(locale);
        const std::optional<QTime> result = strToTime(text);
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(*result, expected);
    }

    void formatNumbers_data()
    {
        addLocaleColumn();
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        addRowInEveryLocale("two decimals", 1234.5, 2, QString("1.234,50"));
        // 1234.5 is exact in binary, a true half, and goes away from zero to 1235; the point in
        // the result groups the thousands.
        addRowInEveryLocale("half rounds up", 1234.5, 0, QString("1.235"));
        addRowInEveryLocale("zero, two decimals", 0.0, 2, QString("0,00"));
        addRowInEveryLocale("zero, no decimals", 0.0, 0, QString("0"));
        addRowInEveryLocale("negative", -1234.5, 2, QString("-1.234,50"));
        addRowInEveryLocale("negative half rounds away from zero", -1234.5, 0, QString("-1.235"));
        addRowInEveryLocale("millions", 1234567.891, 2, QString("1.234.567,89"));
        addRowInEveryLocale("millions, no decimals", 1234567.891, 0, QString("1.234.568"));
        // 0.125 is exact too: rounding halves to the even digit would give 0,12.
        addRowInEveryLocale("exact half in decimals", 0.125, 2, QString("0,13"));
        // The double nearest to 2.675 is slightly less, 2.67499999..., so it goes down. Rounding
        // works on the stored value, not on its short decimal text.
        addRowInEveryLocale("binary value just below a half", 2.675, 2, QString("2,67"));
        // Grouping has to follow the rounding: 999999.5 has six integer digits and its rounded
        // value seven.
        addRowInEveryLocale("carry into a new group", 999999.5, 0, QString("1.000.000"));
        // The sign is decided after rounding, when nothing but zeros is left to show.
        addRowInEveryLocale("tiny negative shows no sign", -0.001, 2, QString("0,00"));
        addRowInEveryLocale("three digits, no group", 999.0, 1, QString("999,0"));
    }
    void formatNumbers()
    {
        QFETCH(int, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        LocaleScope scope(locale);
        QCOMPARE(formatNumber(value, decimals), expected);
    }

    // The picture is written with "," for grouping and "." for decimals whatever the conventions,
    // and the result uses theirs. A 0 shows its digit in any case, a # just where the number needs
    // it.
    void formatPictures_data()
    {
        addLocaleColumn();
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        addRowInEveryLocale("grouped", QString("#,##0.00"), 1234.5, QString("1.234,50"));
        addRowInEveryLocale("plain", QString("0.00"), 1234.5, QString("1234,50"));
        addRowInEveryLocale("integer", QString("0"), 2.5, QString("3"));
        addRowInEveryLocale("grouped integer", QString(",#"), 1234567.0, QString("1.234.567"));
        // With no compulsory digit in the picture, zero gives an empty text.
        addRowInEveryLocale("optional zero", QString(",#"), 0.0, QString(""));
        addRowInEveryLocale("optional decimal dropped", QString("0.0#"), 1.5, QString("1,5"));
        addRowInEveryLocale("optional decimal kept", QString("0.0#"), 1.25, QString("1,25"));
        addRowInEveryLocale("optional decimals all zero", QString("0.##"), 3.0, QString("3"));
        addRowInEveryLocale("optional integer part", QString("#.##"), 0.5, QString(",5"));
    }
    void formatPictures()
    {
        QFETCH(int, locale);
        QFETCH(QString, picture);
        QFETCH(double, value);
        QFETCH(QString, expected);
        LocaleScope scope(locale);
        QCOMPARE(formatFloat(picture, value), expected);
    }

    void floatTexts_data()
    {
        addLocaleColumn();
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");
        addRowInEveryLocale("decimal", 12.5, QString("12,5"), QString("12.5"));
        // The sum is stored as 0.30000000000000004; fifteen significant digits hide the tail.
        addRowInEveryLocale("fifteen digits", 0.1 + 0.2, QString("0,3"), QString("0.3"));
        addRowInEveryLocale("negative", -0.5, QString("-0,5"), QString("-0.5"));
        addRowInEveryLocale("integer", 100.0, QString("100"), QString("100"));
    }
    void floatTexts()
    {
        QFETCH(int, locale);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(QString, sql);
        LocaleScope scope(locale);
        QCOMPARE(floatToStr(value), shown);
        QCOMPARE(floatToSqlText(value), sql);
        // The shown text must read back as the number the SQL text holds. The fallback -1 appears
        // in no row, so a refused text fails the comparison.
        QCOMPARE(strToFloat(floatToStr(value)).value_or(-1), std::stod(sql.toStdString()));
    }

    // A decimal's text holds its stored digits exactly, past what a float holds, with the
    // conventions' separator, its trailing zeros dropped; and is the float's text wherever a float
    // holds the value.
    void decimalTexts_data()
    {
        addLocaleColumn();
        // The value is this integer divided by ten to the number of decimals: 1250 with 2 is
        // 12.50, shown as 12,5.
        QTest::addColumn<qint64>("scaled");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        addRowInEveryLocale("sixteen digits", qint64(123456789012345678), 2, QString("1234567890123456,78"));
        // The magnitude of this number is one more than the largest qint64, so it cannot be had by
        // simply changing the sign.
        addRowInEveryLocale("largest negative", std::numeric_limits<qint64>::min(), 2, QString("-92233720368547758,08"));
        // The integer part is zero and carries no sign of its own, so the minus has to come from
        // the whole number; the 5 needs a zero before it to fill two places.
        addRowInEveryLocale("below one", qint64(-5), 2, QString("-0,05"));
        addRowInEveryLocale("trailing zeros", qint64(1250), 2, QString("12,5"));
        addRowInEveryLocale("whole", qint64(10000), 4, QString("1"));
        addRowInEveryLocale("zero", qint64(0), 6, QString("0"));
        addRowInEveryLocale("eighteen places", qint64(1), 18, QString("0,000000000000000001"));
        addRowInEveryLocale("no places", qint64(-42), 0, QString("-42"));
    }
    void decimalTexts()
    {
        QFETCH(int, locale);
        QFETCH(qint64, scaled);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        LocaleScope scope(locale);
        QCOMPARE(decimalToStr(scaled, decimals), shown);
        // The overload that writes into a given string has to replace its content entirely, even
        // when the new text is shorter.
        QString reused = QStringLiteral("a longer text written over");
        decimalToStr(scaled, decimals, reused);
        QCOMPARE(reused, shown);
        // The separator is taken from the settings in force at the call, so the same number must
        // come out with a point while they say so.
        FormatSettings punto = formatSettings();
        const FormatSettings prima = punto;
        punto.decimalSeparator = QLatin1Char('.');
        setFormatSettings(punto);
        const QString conPunto = decimalToStr(scaled, decimals);
        // Put back before the comparison: a failing QCOMPARE returns at once and would leave the
        // point to the tests that follow.
        setFormatSettings(prima);
        QCOMPARE(conPunto, QString(shown).replace(u',', u'.'));
        if (std::llabs(scaled) < 1000000000000000LL)   // fifteen digits: a float holds it
            QCOMPARE(shown, floatToStr(double(scaled) / std::pow(10.0, decimals)));
    }

    // The quick text of usual values is the fifteen-digit text, with the decimal separator in the
    // shown one: values of every magnitude around the limits of the quick path, with few and with
    // many digits, and their neighbours.
    void floatTextsAreTheFifteenDigitTexts()
    {
        // The reference is the standard library's shortest of fixed and exponent notation at
        // fifteen digits, which ignores locales and drops trailing zeros: 0.1 + 0.2 gives "0.3".
        // The 64 characters are ample, since such a text takes about 22 at most.
        auto quindiciCifre = [](double v) {
            char b[64];
            const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
            return QString::fromLatin1(b, qsizetype(r.ptr - b));
        };
        // Hand-picked values at the edges: 0.0001 is the last power of ten written without an
        // exponent, 999999999999999 the largest whole number of fifteen digits, and others lie
        // close to a rounding half.
        std::vector<double> valori{0.0001, 0.00099999, 0.001, 0.3, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1.25, 1234.5, 99999.995,
                                   1e14, 999999999999999.0, 123456789012345.0, 12345678901234.5, 0.000123456789012345,
                                   4.35, 1.0823, 1e5, 100000.5, 2.675, 1.005, 3.1, 0.05, 0.0025, 0.5, 10.1, 99.99,
                                   1234.5678, 0.1234, 0.0005, 766707784349999.9, 900719925474099.1,
                                   99999999999.9999, 100000000000.0001, 1e11, 123456789.1234, 0.00015, 899999999999.99};
        // A fixed start gives the same values at every run, so a failure can be repeated. It must
        // not be zero, which the steps below would turn into zero for ever.
        std::uint64_t seme = 88172645463325252ull;
        for (int i = 0; i < 20000; ++i) {
            seme ^= seme << 13;
            seme ^= seme >> 7;
            seme ^= seme << 17;
            // From 0 to 99999.999999, with at most six decimals.
            const double mantissa = double(seme % 100000000000ull) / 1e6;
            // The top six bits give 0 to 63, reduced to 0 to 21 and shifted to between -8 and 13.
            // Bits 63 give 63 % 22 - 8 = 11.
            const int esponente = int(seme >> 58) % 22 - 8;
            valori.push_back(mantissa * std::pow(10.0, esponente));
            valori.push_back(std::round(mantissa * 100) / 100);   // a price with two decimals
            // The remainder keeps the sign of the exponent, so the scale goes from -4 to 4: -8
            // gives -3 and 13 gives 3.
            valori.push_back(std::round(mantissa * 10000) / 10000 * std::pow(10.0, esponente % 5));   // a rate
        }
        for (const double base : std::vector<double>(valori))
            for (const double v : {base, -base, std::nextafter(base, 0.0), std::nextafter(base, 1e300)}) {
                // The neighbours are the doubles just below and just above each value, where a
                // quick rounding would first go the wrong way.
                const QString atteso = quindiciCifre(v);
                if (atteso.contains(u'e'))
                    continue;   // the long notation has rules of its own, checked above
                QCOMPARE(floatToSqlText(v), atteso);
                QCOMPARE(floatToStr(v), QString(atteso).replace(u'.', formatSettings().decimalSeparator));
            }
    }

    // A day number's text is that of its date: every day of the years a lot can have, and days
    // across the whole calendar, its first and last days and beyond them.
    void dayNumbersTextsAreTheDatesTexts()
    {
        // The message is put together just for a day that differs, which keeps the long loops
        // quick. QFAIL returns from the lambda alone, so the loop goes on although the test has
        // failed.
        auto check = [](qint64 day) {
            const QString expected = dateToStr(QDate::fromJulianDay(day));
            if (julianDayToStr(day) != expected)
                QFAIL(qPrintable(QStringLiteral("day %1: %2, expected %3").arg(day).arg(julianDayToStr(day), expected)));
        };
        // Some 110,000 days, one by one, so each month's end and each leap day between 1850 and
        // 2150 is met.
        for (qint64 day = QDate(1850, 1, 1).toJulianDay(); day <= QDate(2150, 12, 31).toJulianDay(); ++day)
            check(day);
        // A step of 97 days matches no month or year length, so the samples move through the days
        // and months over about ten thousand years.
        for (qint64 day = QDate(-2, 1, 1).toJulianDay(); day <= QDate(10001, 12, 31).toJulianDay(); day += 97)
            check(day);
        // QDate has no year 0: 31/12 of year -1 is the day before 1/1 of year 1. The century years
        // differ too: 1600 and 2000 have a 29 February, 1700 goes from 28 February to 1 March.
        for (const QDate d : {QDate(1, 1, 1), QDate(-1, 12, 31), QDate(-1, 3, 1), QDate(1, 2, 28), QDate(9999, 12, 31),
                              QDate(10000, 1, 1), QDate(1600, 2, 29), QDate(1700, 3, 1), QDate(2000, 2, 29)})
            check(d.toJulianDay());
    }

    // The same letter has two meanings: m is the month, except after hours, where it is the
    // minutes, so "hh:mm" gives 09:07 and not 09:04. The letter n is the minutes without that
    // rule, and quoted text is copied as it stands.
    void dateTexts_data()
    {
        addLocaleColumn();
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDateTime when(QDate(2024, 4, 3), QTime(9, 7, 5));
        addRowInEveryLocale("short date", when, QString("dd/mm/yyyy"), QString("03/04/2024"));
        addRowInEveryLocale("sql order", when, QString("mm/dd/yyyy"), QString("04/03/2024"));
        addRowInEveryLocale("minutes after hours", when, QString("hh:mm"), QString("09:07"));
        addRowInEveryLocale("long time", when, QString("hh:nn:ss"), QString("09:07:05"));
        addRowInEveryLocale("quoted text", when, QString("yyyy 'mm' m"), QString("2024 mm 4"));
        addRowInEveryLocale("short year", when, QString("d/m/yy"), QString("3/4/24"));
    }
    void dateTexts()
    {
        QFETCH(int, locale);
        QFETCH(QDateTime, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        LocaleScope scope(locale);
        QCOMPARE(formatDateTime(pattern, value), expected);
    }

    // Goes through the setups itself instead of using rows; the scope ends with each turn, so the
    // next setup starts from the original locales.
    void sqlDateLiteral()
    {
        for (int i = 0; i < localeSetups().size(); ++i) {
            LocaleScope scope(i);
            // The literal brings its own quotes and puts the month first, while the text shown for
            // the same date puts the day first.
            QCOMPARE(dateSqlLiteral(QDate(2024, 4, 3)), QString("'04/03/2024'"));
            QCOMPARE(dateToStr(QDate(2024, 4, 3)), QString("03/04/2024"));
            QCOMPARE(timeToStr(QTime(9, 7, 5)), QString("09:07:05"));
        }
    }

    // A serial counts days from 30 December 1899, and its fraction is the part of the day gone by:
    // noon on 3 April 2024 is 45385 + 0.5.
    void serials_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<double>("serial");
        QTest::newRow("origin") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("1 January 1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
        QTest::newRow("3 April 2024") << QDateTime(QDate(2024, 4, 3), QTime(0, 0)) << 45385.0;
        QTest::newRow("noon") << QDateTime(QDate(2024, 4, 3), QTime(12, 0)) << 45385.5;
        // Before the origin the time still counts forward from that day's midnight.
        QTest::newRow("before origin") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    }
    void serials()
    {
        QFETCH(QDateTime, value);
        QFETCH(double, serial);
        QCOMPARE(dateTimeToSerial(value), serial);
        QCOMPARE(serialToDateTime(serial), value);
        // Truncation, not rounding down, gives the day before the origin: -1.25 becomes -1, which
        // is 29 December, where floor would give -2 and the 28th.
        QCOMPARE(dateToSerial(value.date()), int(std::trunc(serial)));
        QCOMPARE(serialToDate(int(std::trunc(serial))), value.date());
    }

    // The serial lies about nine microseconds before midnight. Rounded to milliseconds that is a
    // full day, which has to carry to the next date, serial 2, because a QTime cannot hold 24:00.
    void serialJustBeforeMidnight()
    {
        QCOMPARE(serialToDateTime(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    }

    // Serial 2958465 is 31/12/9999 and -693593 is 1/1/1, so two rows lie just outside the range.
    // The others cannot be turned into an int at all, so they have to be recognised before any
    // such conversion.
    void serialsThatAreNoDate_data()
    {
        QTest::addColumn<double>("serial");
        QTest::newRow("beyond int") << 1e12;
        QTest::newRow("far before") << -1e12;
        QTest::newRow("after 9999") << 2958466.0;
        QTest::newRow("before year 1") << -693594.5;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }

    void serialsThatAreNoDate()
    {
        QFETCH(double, serial);
        QVERIFY(!serialToDateTime(serial).isValid());
        // From here on the checks do not depend on the row: they confirm that the first and last
        // valid days are still accepted.
        QVERIFY(serialToDateTime(2958465.5).isValid());   // 31/12/9999 noon
        QCOMPARE(serialToDateTime(-693593).date(), QDate(1, 1, 1));
        QVERIFY(!serialToDate(2958466).isValid());
        // Adding the origin's Julian day to this number exceeds an int, so a plain int sum would
        // overflow.
        QVERIFY(!serialToDate(std::numeric_limits<int>::max()).isValid());
    }
};

// Nothing here needs a window, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
