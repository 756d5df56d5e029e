// The suite's rules for values written into SQL, as tables of cases.

#include "services/ValoriSql.h"

#include <QtTest>

// Two treatments of text are told apart: the utente form replaces an apostrophe with an acute
// accent, while the chiave form doubles it, so that SQL reads back the original character.
class TestValoriSql : public QObject {
    Q_OBJECT
private slots:
    void testi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("chiave");
        const QString acuto = QString(QChar(0x00B4));
        QTest::newRow("empty is NULL") << "" << "NULL" << "NULL";
        QTest::newRow("plain") << "VACCHE" << "'VACCHE'" << "'VACCHE'";
        QTest::newRow("typed apostrophe") << "DELL'ARNO" << "'DELL" + acuto + "ARNO'" << "'DELL''ARNO'";
        // In the key form each of the two apostrophes is doubled and the quotes add one at each
        // end: 2 * 2 + 2 = 6.
        QTest::newRow("two apostrophes") << "''" << "'" + acuto + acuto + "'" << "''''''";
        QTest::newRow("a blank is not empty") << " " << "' '" << "' '";
        QTest::newRow("accent stays") << "L" + acuto + "A" << "'L" + acuto + "A'" << "'L" + acuto + "A'";
    }
    void testi()
    {
        QFETCH(QString, testo);
        QFETCH(QString, utente);
        QFETCH(QString, chiave);
        QCOMPARE(lp::TestoUtenteONull(testo), utente);
        QCOMPARE(lp::TestoChiaveONull(testo), chiave);
        // The empty row expects NULL, which is asked of the ONull forms only; the plain forms are
        // compared on the other rows.
        if (!testo.isEmpty()) {
            QCOMPARE(lp::TestoUtenteSQL(testo), utente);
            QCOMPARE(lp::TestoChiaveSQL(testo), chiave);
        }
        QVERIFY(!lp::AccentoAlPostoDellApostrofo(testo).contains(QLatin1Char('\'')));
    }

    void dateEDecimali_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("letterale");
        // The month comes first in the literal: 3 April is 04/03, a date that would also be valid
        // the other way round.
        QTest::newRow("3 April") << QDate(2024, 4, 3) << "'04/03/2024'";
        QTest::newRow("31 December") << QDate(2006, 12, 31) << "'12/31/2006'";
        QTest::newRow("null date") << QDate() << "NULL";
    }
    void dateEDecimali()
    {
        QFETCH(QDate, data);
        QFETCH(QString, letterale);
        QCOMPARE(lp::DataONull(data), letterale);
    }

    void decimali_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("letterale");
        QTest::newRow("comma") << "12,5" << "'12.5'";
        QTest::newRow("whole") << "7" << "'7'";
        QTest::newRow("negative") << "-0,25" << "'-0.25'";
        QTest::newRow("empty") << "" << "NULL";
    }
    void decimali()
    {
        QFETCH(QString, testo);
        QFETCH(QString, letterale);
        QCOMPARE(lp::DecimaleONull(testo), letterale);
    }

    void righeChiave()
    {
        // Three different numbers reveal swapped arguments. The first line opens with WHERE and
        // the others with AND, so their order matters.
        QCOMPARE(lp::RigheChiaveSituazione(2, 7, 527),
                 QStringList({"WHERE (CodiceSituazione=2)", "AND (CodiceUtente=7)", "AND (CodiceProgetto=527)"}));
    }
};

// No application object is created; these slots need none for their string and date work.
QTEST_APPLESS_MAIN(TestValoriSql)
#include "tst_valorisql.moc"
