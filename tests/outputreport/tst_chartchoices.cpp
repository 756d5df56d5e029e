// The chart dialog's pure choices: the template of each chart type and orientation, the four
// formulas, the row numbers of "Originale" and the records of the chart table.

#include "output/report/SceltaGrafico.h"

#include <QtTest>

using lp::FormulaGrafico;
using lp::GruppoGrafico;
using lp::RigaGrafTmp;

// Lets addColumn and QFETCH carry the group through Qt's meta-type system. The macro must stand at
// global scope, hence the full name with its namespace.
Q_DECLARE_METATYPE(lp::GruppoGrafico)

class TestChartChoices : public QObject {
    Q_OBJECT

private slots:
    void templateOfEachTypeAndOrientation_data()
    {
        QTest::addColumn<GruppoGrafico>("gruppo");
        QTest::addColumn<int>("voce");
        QTest::addColumn<QString>("orizzontale");
        QTest::addColumn<QString>("verticale");
        // Where the two templates differ, the vertical one has a V after the number, as in QGr01N
        // and QGr01VN. Five types use one template for both orientations: "A barre", "A torta", "A
        // barre 3D" and the two pies of the x/y/z group.
        const struct {
            GruppoGrafico g;
            const char* voce;
            const char* o;
            const char* v;
        } casi[] = {
            {GruppoGrafico::XY, "Normale", "QGr01N.RPT", "QGr01VN.RPT"},
            {GruppoGrafico::XY, "Normale 3D", "QGr02N3.RPT", "QGr02VN3.RPT"},
            {GruppoGrafico::XY, "A linee", "QGr03L.RPT", "QGr03VL.RPT"},
            {GruppoGrafico::XY, "A barre", "QGr04B3.RPT", "QGr04B3.RPT"},
            {GruppoGrafico::XY, "A torta", "QGr05T.RPT", "QGr05T.RPT"},
            {GruppoGrafico::XYZ, "Normale", "QGr11N.RPT", "QGr11VN.RPT"},
            {GruppoGrafico::XYZ, "Normale 3D", "QGr12N3.RPT", "QGr12VN3.RPT"},
            {GruppoGrafico::XYZ, "In pila", "QGr13P.RPT", "QGr13VP.RPT"},
            {GruppoGrafico::XYZ, "In pila 3D", "QGr14P3.RPT", "QGr14VP3.RPT"},
            {GruppoGrafico::XYZ, "Percentuali", "QGr15P.RPT", "QGr15VP.RPT"},
            {GruppoGrafico::XYZ, "Percentuali 3D", "QGr16P3.RPT", "QGr16VP3.RPT"},
            {GruppoGrafico::XYZ, "A linee", "QGr17L.RPT", "QGr17VL.RPT"},
            {GruppoGrafico::XYZ, "Area", "QGr18A.RPT", "QGr18VA.RPT"},
            {GruppoGrafico::XYZ, "A barre 3D", "QGr19B.RPT", "QGr19B.RPT"},
            {GruppoGrafico::XYZ, "A torta con torte a dim. fissa", "QGr20TF.RPT", "QGr20TF.RPT"},
            {GruppoGrafico::XYZ, "A torta con torte a dim. proporz.", "QGr21TP.RPT", "QGr21TP.RPT"},
        };
        for (const auto& c : casi) {
            const QStringList voci = c.g == GruppoGrafico::XY ? lp::VociGraficoXY() : lp::VociGraficoXYZ();
            // The index comes from the label, so the table above does not depend on the order of
            // the two lists. A label missing from its list gives -1, which the test function
            // rejects before it asks for a template.
            const int voce = int(voci.indexOf(QString::fromLatin1(c.voce)));
            QTest::addRow("%s %s", c.g == GruppoGrafico::XY ? "x/y" : "x/y/z", c.voce)
                << c.g << voce << QString::fromLatin1(c.o) << QString::fromLatin1(c.v);
        }
    }

    void templateOfEachTypeAndOrientation()
    {
        QFETCH(GruppoGrafico, gruppo);
        QFETCH(int, voce);
        QFETCH(QString, orizzontale);
        QFETCH(QString, verticale);
        QVERIFY(voce >= 0);
        QCOMPARE(lp::ModelloGrafico(gruppo, voce, false), orizzontale);
        QCOMPARE(lp::ModelloGrafico(gruppo, voce, true), verticale);
    }

    void itemsOfTheGroupsAndBeyondThem()
    {
        QCOMPARE(lp::VociGraficoXY().size(), 5);
        QCOMPARE(lp::VociGraficoXYZ().size(), 11);
        // Valid indexes run from 0 to 4 for x/y and from 0 to 10 for x/y/z. Those just outside,
        // and -1, give an empty name.
        QCOMPARE(lp::ModelloGrafico(GruppoGrafico::XY, -1, false), QString());
        QCOMPARE(lp::ModelloGrafico(GruppoGrafico::XY, 5, false), QString());
        QCOMPARE(lp::ModelloGrafico(GruppoGrafico::XYZ, 11, true), QString());
    }

    void formulasWithAndWithoutText_data()
    {
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QStringList>("formule");
        // An empty title gets a default text and an empty axis a single blank, each within quotes,
        // so a formula is never an empty string. Filled axes get their "Asse" label in front, the
        // title none.
        QTest::newRow("empty") << QStringList{"", "", "", ""}
                               << QStringList{"'Senza titolo '", "' '", "' '", "' '"};
        QTest::newRow("filled") << QStringList{"Pelli 2026", "FORNITORE", "NUMEROPELLI", "serie"}
                                << QStringList{"'Pelli 2026'", "'Asse X: FORNITORE'", "'Asse Y: NUMEROPELLI'",
                                               "'Asse Z: serie'"};
        QTest::newRow("title only") << QStringList{"T", "", "", ""} << QStringList{"'T'", "' '", "' '", "' '"};
        // An apostrophe of the text stays text: it is doubled inside the formula.
        QTest::newRow("apostrophes") << QStringList{"L'anno", "", "d'acquisto", "'"}
                                     << QStringList{"'L''anno'", "' '", "'Asse Y: d''acquisto'", "'Asse Z: '''"};
    }

    void formulasWithAndWithoutText()
    {
        QFETCH(QStringList, testi);
        QFETCH(QStringList, formule);
        // The order is title, x, y, z, and the texts are taken by index, so each data row must
        // hold four of them in both lists.
        const auto f = lp::FormuleGrafico({testi[0], testi[1], testi[2], testi[3]});
        // The outer parentheses keep the preprocessor from splitting the braces at their commas
        // into further macro arguments. Comparing whole vectors checks the order and the number of
        // the formulas as well as their texts.
        QCOMPARE(f, (std::vector<FormulaGrafico>{{"Titolo", formule[0]},
                                                 {"DescrizioneX", formule[1]},
                                                 {"DescrizioneY", formule[2]},
                                                 {"DescrizioneZ", formule[3]}}));
    }

    void digitsOfTheRowNumbers()
    {
        // The digits follow the row count but stay between two and four: 0 rows still give 2, and
        // 100000 rows give 4 although that number has six.
        QCOMPARE(lp::CifreNumerazione(0), 2);
        QCOMPARE(lp::CifreNumerazione(99), 2);
        QCOMPARE(lp::CifreNumerazione(100), 3);
        QCOMPARE(lp::CifreNumerazione(999), 3);
        QCOMPARE(lp::CifreNumerazione(1000), 4);
        QCOMPARE(lp::CifreNumerazione(100000), 4);
        // The arguments are row number, digits, x text, series name and value. Zeros fill the
        // number up to the digits, and a point parts it from the x text.
        QCOMPARE(lp::RigaGrafico(7, 4, "a", "s", 1).Descrizione1, QStringLiteral("0007.a"));
        // A number longer than the digits is written in full.
        QCOMPARE(lp::RigaGrafico(12345, 4, "a", "s", 1).Descrizione1, QStringLiteral("12345.a"));
    }

    // "Originale" numbers the rows of every series from 1, with as many digits as the row count
    // needs; "Ordina" keeps the bare x texts.
    void recordsOfTheChartTable_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("originale");
        QTest::addColumn<QString>("primo");
        QTest::addColumn<QString>("ultimo");
        // Both ends of the table are checked, since the first record shows the leading zeros and
        // the last the full number: 120 rows need three digits, so row 1 is "001" and row 120 is
        // "120".
        QTest::newRow("5 rows, original") << 5 << true << "01.x1" << "05.x5";
        QTest::newRow("99 rows, original") << 99 << true << "01.x1" << "99.x99";
        QTest::newRow("120 rows, original") << 120 << true << "001.x1" << "120.x120";
        QTest::newRow("1000 rows, original") << 1000 << true << "0001.x1" << "1000.x1000";
        QTest::newRow("120 rows, sorted") << 120 << false << "x1" << "x120";
    }

    void recordsOfTheChartTable()
    {
        QFETCH(int, righe);
        QFETCH(bool, originale);
        QFETCH(QString, primo);
        QFETCH(QString, ultimo);
        QStringList x;
        QVariantList y;
        for (int i = 1; i <= righe; ++i) {
            x << QStringLiteral("x%1").arg(i);
            // A value of 1.5 times the row number ties the last record to its own row: with 5 rows
            // it must hold 7.5.
            y << i * 1.5;
        }
        const auto r = lp::RigheGrafTmp(x, {{"QTA", y}}, originale);
        QCOMPARE(int(r.size()), righe);
        QCOMPARE(r.front().Descrizione1, primo);
        QCOMPARE(r.back().Descrizione1, ultimo);
        QCOMPARE(r.front().Descrizione2, QStringLiteral("QTA"));
        QCOMPARE(r.back().Valore, QVariant(righe * 1.5));
    }

    // Two further series on 10 rows: 30 records, the y column first, each series over all rows
    // with the numbers restarting at 1.
    void furtherSeriesFollowTheYColumn()
    {
        QStringList x;
        QVariantList a, b, c;
        for (int i = 1; i <= 10; ++i) {
            x << QString::number(i);
            a << i;
            b << i * 10;
            c << i * 100;
        }
        const auto r = lp::RigheGrafTmp(x, {{"A", a}, {"B", b}, {"C", c}}, true);
        QCOMPARE(int(r.size()), 30);
        // The index of a record is the series number times 10 plus the row, both from 0. Index 10
        // is thus row 1 of B, and index 29, as 2 * 10 + 9, is row 10 of C. The values went in as
        // integers and are expected as doubles.
        QCOMPARE(r[0], (RigaGrafTmp{"01.1", "A", 1.0}));
        QCOMPARE(r[10], (RigaGrafTmp{"01.1", "B", 10.0}));
        QCOMPARE(r[29], (RigaGrafTmp{"10.10", "C", 1000.0}));
    }

    // Texts longer than the table's 20 characters are cut; an empty or unreadable value stays
    // empty; a huge one is kept (the chart leaves out what it cannot draw).
    void badValues()
    {
        const QString lunga = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // With 0 digits no row number is put in front, so the whole 20 characters are left for the
        // text. The series name has the same limit.
        QCOMPARE(lp::RigaGrafico(1, 0, lunga, lunga, 1).Descrizione1, lunga.left(20));
        QCOMPARE(lp::RigaGrafico(1, 0, lunga, lunga, 1).Descrizione2, lunga.left(20));
        // The number counts towards the 20 characters: "001." takes four, which leaves 16 of the
        // 26 letters.
        QCOMPARE(lp::RigaGrafico(1, 3, lunga, "s", 1).Descrizione1, QStringLiteral("001.") + lunga.left(16));
        // A missing value, a text that is no number and a NaN all end as a null variant, not as 0,
        // so they cannot be mistaken for a real zero.
        QVERIFY(lp::RigaGrafico(1, 0, "a", "s", QVariant()).Valore.isNull());
        QVERIFY(lp::RigaGrafico(1, 0, "a", "s", QStringLiteral("abc")).Valore.isNull());
        QVERIFY(lp::RigaGrafico(1, 0, "a", "s", std::nan("")).Valore.isNull());
        QCOMPARE(lp::RigaGrafico(1, 0, "a", "s", 1e300).Valore, QVariant(1e300));
        // An integer comes back as a double, so the value column has one type whatever the source
        // column held.
        QCOMPARE(lp::RigaGrafico(1, 0, "a", "s", 42).Valore.typeId(), QMetaType::Double);
    }
};

// Makes a main() with a QCoreApplication, so the test needs no display. The moc file is included
// after it because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestChartChoices)
#include "tst_chartchoices.moc"
