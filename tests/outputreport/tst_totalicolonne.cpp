// The report's running column totals: integer and decimal columns summed exactly from their
// texts (past what a double holds), doubles in extended precision, NULLs adding nothing; and a
// double's content with the digits that read back as the same double.

#include "output/report/CampiReportLST.h"

#include <QtTest>
#include <cfloat>
#include <limits>

using namespace lp;

namespace {

// One value in two forms: the text carries every digit of a decimal or integer, the number serves
// doubles and the cases where an exact sum is not possible. An empty text stands for NULL.
struct Valore {
    QString testo;
    long double numero;
};

} // namespace

// Lets test data columns hold these lists. It must stand at global scope, after the struct and
// before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(QList<Valore>)

class TestTotaliColonne : public QObject {
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QList<Valore>>("valori");
        QTest::addColumn<QString>("totale");
        // The kind travels as an int, and totals() casts it back.
        const int decimale = int(FieldKind::BCD);
        // The first two values cancel, leaving 12345678901234,56 + 1234567890123456. The result
        // has 18 significant digits, more than a double keeps, so a sum made in doubles would lose
        // the cents.
        QTest::newRow("decimals past a double") << decimale
                                                << QList<Valore>{{"1234567890123456,78", 1234567890123456.78L},
                                                                 {"-1234567890123456,78", -1234567890123456.78L},
                                                                 {"0", 0},
                                                                 {"12345678901234,56", 12345678901234.56L},
                                                                 {"1234567890123456", 1234567890123456.0L}}
                                                << "1246913569024690,56";
        // The sum takes the largest number of decimal places among its values, here six.
        QTest::newRow("places of their own") << decimale << QList<Valore>{{"1,123456", 1.123456L}, {"0,1", 0.1L}, {"2,5", 2.5L}}
                                             << "3,723456";
        QTest::newRow("NULLs add nothing") << decimale << QList<Valore>{{"", 0}, {"1,5", 1.5L}, {"", 0}} << "1,5";
        QTest::newRow("only NULLs") << decimale << QList<Valore>{{"", 0}, {"", 0}} << "0";
        QTest::newRow("back to zero") << decimale << QList<Valore>{{"0,01", 0.01L}, {"-0,01", -0.01L}} << "0";
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
        QTest::newRow("64-bit integers") << int(FieldKind::LargeInt)
                                         << QList<Valore>{{"9007199254740993", 9007199254740993.0L}, {"1", 1}}
                                         << "9007199254740994";
        QTest::newRow("small integers") << int(FieldKind::SmallInt) << QList<Valore>{{"32767", 32767}, {"-32768", -32768}}
                                        << "-1";
        // In plain doubles this sum would read 0,30000000000000004.
        QTest::newRow("doubles in extended precision") << int(FieldKind::Float)
                                                       << QList<Valore>{{"0,1", 0.1L}, {"0,2", 0.2L}} << "0,3";
        // The exponent form cannot be added digit by digit, so its number, 1500, is used, and the
        // 1,5 summed before it must not be lost.
        QTest::newRow("a text that is no decimal") << decimale << QList<Valore>{{"1,5", 1.5L}, {"1,5E+3", 1500}} << "1501,5";
    }
    void totals()
    {
        QFETCH(int, tipo);
        QFETCH(QList<Valore>, valori);
        QFETCH(QString, totale);
        TotaleColonnaLST t;
        for (const Valore& v : valori)
            t.aggiungi(FieldKind(tipo), v.testo, v.numero);
        QCOMPARE(t.testo(), totale);
    }

    // Past 38 digits the exact sum gives way to the extended one.
    void beyondThirtyEightDigits()
    {
        TotaleColonnaLST t;
        // Each value has 18 decimal places. Two hundred of them come close to 2 * 10^20, that is
        // 21 whole digits, and 21 + 18 = 39 passes the limit during the loop.
        const QString grande = QStringLiteral("999999999999999999,999999999999999999");
        for (int i = 0; i < 200; ++i)
            t.aggiungi(FieldKind::BCD, grande, 1e18L);
        QCOMPARE(t.testo(), NumeroLST(200 * 1e18L));
    }

    void doubles_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("testo");
        QTest::newRow("largest") << DBL_MAX << "1,7976931348623157E+308";
        QTest::newRow("smallest") << 5e-324 << "5E-324";
        // Small values switch to an exponent of at least two digits, so it reads E-07 and not E-7.
        QTest::newRow("below a millionth") << 1.25e-7 << "1,25E-07";
        // Seventeen digits are needed here; the shorter 0,3 would read back as a different double.
        QTest::newRow("a sum of tenths") << 0.1 + 0.2 << "0,30000000000000004";
        QTest::newRow("plain") << -1234.5 << "-1234,5";
        QTest::newRow("whole") << 1e15 << "1000000000000000";
        // Large whole values are written out in full, without an exponent, at least up to this
        // size.
        QTest::newRow("whole, past a double's digits") << 1e20 << "100000000000000000000";
        // Infinity has no digits to write and gives an empty text.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    }
    void doubles()
    {
        QFETCH(double, valore);
        QFETCH(QString, testo);
        QCOMPARE(NumeroDoppioLST(valore), testo);
    }
};

QTEST_GUILESS_MAIN(TestTotaliColonne)
#include "tst_totalicolonne.moc"
