// The result's pure rules: column codes read as five digits, the order dialog's lists and codes,
// the ORDER BY lines and their removal, the procedural conditions and their arithmetic.

#include "query/model/CodiciColonna.h"
#include "query/model/CondizioniProcedurali.h"
#include "query/model/CostruttoreInterrogazione.h"
#include "query/model/OrdinamentoRisultato.h"

#include <QtTest>

using namespace query;

// Checks the rules that work on a query's result: the decimal digits of a column code, the
// ordering built from them, and the procedural columns computed outside SQL. A code packs a
// column's place in the ordering, its totals mark and its grouping into one int. CodiciAggiornati
// writes the codes from the chosen fields, RigheOrderBy turns them into lines, and
// TogliOrdinamento and LeggiOrderBy remove or read such lines. Everything runs on literal values,
// with no database.
class TestQueryResultModel : public QObject {
    Q_OBJECT
private slots:
    void digitsOfACode_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<bool>("decrescente");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<bool>("totali");
        QTest::addColumn<int>("raggruppamento");
        QTest::newRow("zero") << 0 << "00000" << false << 0 << false << 0;
        QTest::newRow("grouping") << 2 << "00002" << false << 0 << false << 2;
        QTest::newRow("totals") << 10 << "00010" << false << 0 << true << 0;
        QTest::newRow("first ascending") << 100 << "00100" << false << 1 << false << 0;
        // Read from the left, 13111 is 1 for descending, 31 for the place in the ordering, 1 for
        // totals and 1 for grouping.
        QTest::newRow("31st descending, totals, grouped") << 13111 << "13111" << true << 31 << true << 1;
        // Higher digits are ignored: 1210201 is read as 10201, which is descending, second place,
        // no totals, grouping 1.
        QTest::newRow("only the last five digits") << 1210201 << "10201" << true << 2 << false << 1;
    }
    void digitsOfACode()
    {
        QFETCH(int, codice);
        QFETCH(QString, cifre);
        QFETCH(bool, decrescente);
        QFETCH(int, posizione);
        QFETCH(bool, totali);
        QFETCH(int, raggruppamento);
        QCOMPARE(CifreCodice(codice), cifre);
        QCOMPARE(OrdinamentoDecrescente(codice), decrescente);
        QCOMPARE(EstraiPosizioneOrdinamento(codice), posizione);
        QCOMPARE(ControlloSuTotali(codice), totali);
        QCOMPARE(TipoRaggruppamento(codice), raggruppamento);
    }

    void groupingCyclesAndKeepsTheOtherDigits()
    {
        // Grouping runs 0, 1, 2 and back to 0 in the last digit, while 1, 02 and 1 in front of it
        // must survive each step.
        int c = 10210;
        QStringList visti;
        for (int i = 0; i < 3; ++i) {
            c = AggTipoRaggruppamento(c, ProssimoRaggruppamento(TipoRaggruppamento(c)));
            visti << CifreCodice(c);
        }
        QCOMPARE(visti, (QStringList{"10211", "10212", "10210"}));
        // A field with place 0 is outside the ordering, so the descending digit is dropped
        // although true is passed. Only the grouping digit 2 is kept from the old code.
        QCOMPARE(CodiceAggiornato(10212, 0, true, false), 2);
        // Place 3, descending and totals are written around the kept grouping digit: 1, 03, 1, 2.
        QCOMPARE(CodiceAggiornato(2, 3, true, true), 10312);
        QCOMPARE(CodiceAggiornato(10111, 1, false, false), 101);
    }

    // CODICE, DESCR, DATA with the key DATA then CODICE, descending.
    void theOrderByOfTheExample()
    {
        const std::vector<CampoRisultato> campi{{"CODICE", TipoCampo::String, 0},
                                                {"DESCR", TipoCampo::String, 0},
                                                {"DATA", TipoCampo::Date, 1}};
        // The key holds field indexes in order of importance, so {2, 0} gives DATA place 1 and
        // CODICE place 2. The next list, empty here, names the fields to total.
        const std::vector<int> codici = CodiciAggiornati(campi, {2, 0}, {}, true);
        QCOMPARE(CifreCodice(codici[2]).left(3), QStringLiteral("101"));
        QCOMPARE(CifreCodice(codici[0]).left(3), QStringLiteral("102"));
        QCOMPARE(codici[2] % 10, 1);   // digit 5 kept
        QCOMPARE(codici[1], 0);
        // Columns are named by number, counted from 1, so index 2 is written as 3. DESCENDING
        // appears once, on a line after the last column.
        QCOMPARE(RigheOrderBy(codici), (QStringList{"ORDER BY", "3, ", "1", "DESCENDING"}));
        QCOMPARE(RigheOrderBy(CodiciAggiornati(campi, {2, 0}, {}, false)), (QStringList{"ORDER BY", "3, ", "1"}));
        // Totals alone give no place in the ordering, so no ORDER BY lines are written at all.
        QCOMPARE(RigheOrderBy(CodiciAggiornati(campi, {}, {1}, true)), QStringList());
        QCOMPARE(RigheOrderBy({0, 12, 2}), QStringList());
    }

    void theDialogsListsFromTheCodes()
    {
        const std::vector<CampoRisultato> campi{{"A", TipoCampo::Integer, 0},     {"B", TipoCampo::Memo, 0},
                                                {"C", TipoCampo::Float, 10200},   {"D", TipoCampo::String, 100},
                                                {"E", TipoCampo::LargeInt, 0},    {"F", TipoCampo::String, 10},
                                                {"G", TipoCampo::BCD, 0}};
        const ListeOrdinamento l = ListeIniziali(campi);
        // The memo field B cannot be chosen for ordering, and C and D are missing because they are
        // already in the key.
        QCOMPARE(l.disponibili, (std::vector<int>{0, 4, 5, 6}));
        // The key follows the places in the codes, not the field order: D has 00100 and comes
        // first, C has 10200 and comes second.
        QCOMPARE(l.chiave, (std::vector<int>{3, 2}));
        // The LargeInt field E is not offered among the numeric fields, while the BCD field G is.
        QCOMPARE(l.numerici, (std::vector<int>{0, 2, 6}));
        QCOMPARE(l.totali, (std::vector<int>{5}));
        QVERIFY(l.decrescente);
        // 9999 is read as 09999, so its first digit is 0 and the order is ascending.
        QVERIFY(!ListeIniziali({{"A", TipoCampo::Integer, 9999}}).decrescente);
    }

    void removingThePreviousOrdering()
    {
        const QStringList base{"SELECT", "XX.CODICE", "FROM ", "\"T\" XX "};
        // Everything from the ORDER BY line to the end goes, however many columns it names, and
        // the lines before it stay unchanged.
        QCOMPARE(TogliOrdinamento(base + QStringList{"ORDER BY", "3, ", "1", "DESCENDING"}), base);
        QCOMPARE(TogliOrdinamento(base + QStringList{"ORDER BY", "2"}), base);
        QCOMPARE(TogliOrdinamento({"x", "y"}), QStringList());
    }

    void readingAnOrderBy()
    {
        bool ok = false;
        const auto k = LeggiOrderBy({"SELECT * FROM SUMPROG.DB", "ORDER BY", "3, ", "1", "DESCENDING"}, &ok);
        QVERIFY(ok);
        QCOMPARE(int(k.size()), 2);
        QCOMPARE(k[0].colonna, 3);
        // DESCENDING belongs only to the column it follows, so column 3 is read as ascending and
        // column 1 as descending.
        QVERIFY(!k[0].decrescente);
        QCOMPARE(k[1].colonna, 1);
        QVERIFY(k[1].decrescente);
        // An empty list has two meanings, and ok tells them apart: true when there is no ORDER BY,
        // false when a column is given by name instead of number. The call stands to the left of
        // && so that ok is set before it is read.
        QVERIFY(LeggiOrderBy({"SELECT"}, &ok).empty() && ok);
        QVERIFY(LeggiOrderBy({"SELECT", "ORDER BY", "DATA"}, &ok).empty() && !ok);
    }

    void proceduralConditions_data()
    {
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<bool>("procedurale");
        QTest::addColumn<int>("funzione");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ordinamento");
        // Function 0 is the running total and 1 the whole part. The first argument is the field to
        // work on, and those after it are the ordering fields.
        QTest::newRow("running total ordered") << "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)" << true << 0 << "PROGR"
                                               << "IMPORTO" << "DATA";
        // Spaces are dropped from the arguments and even from inside the column name, so "Pro gr"
        // becomes Progr.
        QTest::newRow("spaces and two ordering fields")
            << "(calc (SommaProg( IMPORTO , DATA, CODICE )) as Pro gr)" << true << 0 << "Progr" << "IMPORTO" << "DATA,CODICE";
        QTest::newRow("no ordering") << "(CALC (SOMMAPROG(IMPORTO)) AS P)" << true << 0 << "P" << "IMPORTO" << "";
        // Without AS the column still needs a name and gets XXXXXX.
        QTest::newRow("no AS") << "(CALC (SOMMAPROG(IMPORTO)))" << true << 0 << "XXXXXX" << "IMPORTO" << "";
        QTest::newRow("whole part") << "(CALC (INTEROKBX(PREZZO)) AS INTERO)" << true << 1 << "INTERO" << "PREZZO" << "";
        QTest::newRow("plain CALC") << "(CALC (PREZZO*QTA) AS TOTALE)" << false << 0 << "" << "" << "";
        QTest::newRow("no CALC") << "SOMMAPROG" << false << 0 << "" << "" << "";
    }
    void proceduralConditions()
    {
        QFETCH(QString, condizione);
        QFETCH(bool, procedurale);
        QFETCH(int, funzione);
        QFETCH(QString, colonna);
        QFETCH(QString, campo);
        QFETCH(QString, ordinamento);
        const auto c = LeggiCondizioneProcedurale(condizione);
        QCOMPARE(c.has_value(), procedurale);
        // The rows that are not procedural have no result to read, so the comparisons on its
        // members must not be reached.
        if (!c)
            return;
        QCOMPARE(int(c->funzione), funzione);
        QCOMPARE(c->colonna, colonna);
        QCOMPARE(c->campo, campo);
        QCOMPARE(c->ordinamento, ordinamento);
    }

    void theStatementCarriesItsProceduralConditions()
    {
        const RigheInterrogazione righe{{1, "IMPORTO", Mostrato, "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"},
                                        {2, "DATA", Mostrato, ""},
                                        {3, "PREZZO", Mostrato, "(CALC (INTEROKBX(PREZZO)) AS INTERO)"}};
        const Interrogazione i = CostruisciInterrogazione(righe, "T", [](const QString&) { return TipoCampo::Float; });
        QVERIFY(i.sommeProgressive && i.partiIntere);
        // The conditions are collected in row order and only for rows that have one. DATA adds
        // none, so index 1 is the whole part of row 3.
        QCOMPARE(int(i.procedurali.size()), 2);
        QCOMPARE(i.procedurali[1].colonna, QStringLiteral("INTERO"));
        QCOMPARE(i.righe, (QStringList{"SELECT", "XX.IMPORTO,", "XX.DATA,", "XX.PREZZO", "FROM ", "\"T\" XX "}));
    }

    // Negative values tell cutting from rounding down: -3.99 gives -3, where a floor would give
    // -4. Infinity passes through unchanged.
    void wholePartsCutTowardZero()
    {
        QCOMPARE(ParteIntera(3.99), 3.0);
        QCOMPARE(ParteIntera(-3.99), -3.0);
        QCOMPARE(ParteIntera(-2.7), -2.0);
        QCOMPARE(ParteIntera(0.0), 0.0);
        QVERIFY(std::isinf(ParteIntera(HUGE_VAL)));
    }
};

// The appless main creates no application object, which is enough for plain functions on values.
QTEST_APPLESS_MAIN(TestQueryResultModel)
#include "tst_queryresultmodel.moc"
