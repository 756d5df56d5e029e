// The entry fixes the library's number and date conventions whatever the process's regional
// settings are.

#include "entry/AvvioLottiPel.h"
#include "platform/Conversions.h"
#include "tests/entry/SuiteFolder.h"
#include "tests/support/MessageRecorder.h"

#include <QLocale>
#include <QtTest>
#include <clocale>

class TestConvenzioniEntrata : public QObject {
    Q_OBJECT

private slots:
    void regionalSettingsDoNotReachTheLibrary()
    {
        // A machine set up the English way: "." for decimals, "," for thousands, month first.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        lp::FormatSettings machine;
        machine.decimalSeparator = u'.';
        machine.thousandSeparator = u',';
        machine.shortDateFormat = QStringLiteral("MM/dd/yyyy");
        machine.longTimeFormat = QStringLiteral("h:nn:ss AMPM");
        // These settings are shared by the whole process. Setting them to other values first makes
        // sure the checks below cannot pass on defaults alone.
        lp::setFormatSettings(machine);

        lptest::SuiteFolder suite;
        suite.createUsersDatabase();
        lptest::MessageRecorder boxes;
        // The users table is empty, so the call stops at the missing archive and opens no window.
        // The conventions must be in place even on this short path, and the result is still 0.
        QCOMPARE(lp::EseguiShowLottiPelFormX(1, 0), 0);
        QCOMPARE(boxes.texts(),
                 QStringList{"Attenzione: l'archivio non è stato trovato.\r\nImpossibile procedere"});

        const lp::FormatSettings& s = lp::formatSettings();
        QCOMPARE(s.decimalSeparator, QChar(u','));
        QCOMPARE(s.thousandSeparator, QChar(u'.'));
        QCOMPARE(s.dateSeparator, QChar(u'/'));
        QCOMPARE(s.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(s.timeSeparator, QChar(u':'));
        QCOMPARE(s.longTimeFormat, QStringLiteral("hh:nn:ss"));
        QCOMPARE(lp::strToFloat(QStringLiteral("1234,5")), std::optional<double>(1234.5));
        // Grouping and decimals in one value: the point separates thousands, the comma decimals,
        // and the second argument pads 1234.5 to two decimals.
        QCOMPARE(lp::formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
        // Day first gives 3 July; with the month-first format set above, the same text would be 7
        // March.
        QCOMPARE(lp::strToDate(QStringLiteral("03/07/2024")), std::optional<QDate>(QDate(2024, 7, 3)));
    }
};

QTEST_MAIN(TestConvenzioniEntrata)
#include "tst_convenzionientrata.moc"
