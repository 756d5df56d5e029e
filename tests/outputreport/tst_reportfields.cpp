// The variables and fields the report library receives: type codes, contents (dates as serial
// days), the row kind, the running totals of the totalled columns and the designer's samples.

#include "output/report/CampiReportLST.h"

#include <QtTest>

using namespace lp;

namespace {

// Builds a column from the four properties these tests vary; whatever else ColonnaStampa holds
// keeps its default. Code 0 marks a column that is not totalled.
ColonnaStampa colonna(const QString& nome, FieldKind tipo, int codice = 0, bool visibile = true)
{
    ColonnaStampa c;
    c.nome = nome;
    c.tipo = tipo;
    c.codice = codice;
    c.visibile = visibile;
    return c;
}

constexpr int Totale = 10;   // digit 4 of the column code: totalled

// Flattens a field list to "name=content:type", with the type in hexadecimal, so that one
// comparison checks names, contents, type codes and order together.
QStringList descrivi(const CampiLST& campi)
{
    QStringList r;
    for (const CampoLST& c : campi)
        r << QStringLiteral("%1=%2:%3").arg(c.nome, c.contenuto).arg(c.tipo, 0, 16);
    return r;
}

} // namespace

class TestReportFields : public QObject {
    Q_OBJECT
private slots:
    void serialDaysAndNumbers()
    {
        // Day 0 is 30 December 1899, so 1 January 1900 is already day 2.
        QCOMPARE(GiornoSerialeLST(QDate(1899, 12, 30)), QStringLiteral("0"));
        QCOMPARE(GiornoSerialeLST(QDate(1900, 1, 1)), QStringLiteral("2"));
        QCOMPARE(GiornoSerialeLST(QDate(2024, 2, 29)), QStringLiteral("45351"));
        // An invalid date gives an empty string and not "0", which would stand for a real day.
        QCOMPARE(GiornoSerialeLST(QDate()), QString());
        QCOMPARE(NumeroLST(0), QStringLiteral("0"));
        // The decimal sign is a comma and thousands are not grouped; large values are written out
        // in full, without an exponent.
        QCOMPARE(NumeroLST(1234.5L), QStringLiteral("1234,5"));
        QCOMPARE(NumeroLST(-2), QStringLiteral("-2"));
        QCOMPARE(NumeroLST(1e15L), QStringLiteral("1000000000000000"));
    }

    void typeCodes_data()
    {
        // Both values travel as int, and typeCodes() casts the first back to FieldKind.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("codice");
        QTest::newRow("smallint") << int(FieldKind::SmallInt) << TipoLLNumero;
        QTest::newRow("integer") << int(FieldKind::Integer) << TipoLLNumero;
        QTest::newRow("float") << int(FieldKind::Float) << TipoLLNumero;
        QTest::newRow("decimal") << int(FieldKind::BCD) << TipoLLNumero;
        // Currency is sent as text although float and decimal go as numbers; in the same way
        // datetime is text while a plain date has its own type.
        QTest::newRow("currency") << int(FieldKind::Currency) << TipoLLTesto;
        QTest::newRow("boolean") << int(FieldKind::Boolean) << TipoLLBooleano;
        QTest::newRow("date") << int(FieldKind::Date) << TipoLLData;
        QTest::newRow("datetime") << int(FieldKind::DateTime) << TipoLLTesto;
        QTest::newRow("memo") << int(FieldKind::Memo) << TipoLLTesto;
        QTest::newRow("string") << int(FieldKind::String) << TipoLLTesto;
    }
    void typeCodes()
    {
        QFETCH(int, tipo);
        QFETCH(int, codice);
        QCOMPARE(TipoCampoAvanzato(FieldKind(tipo)), codice);
    }

    void variables()
    {
        // The flag becomes the word "Si" or "No" in a text variable, not a boolean one. The order
        // of the three variables is part of what is compared.
        QCOMPARE(descrivi(VariabiliLSTAvanzata(true, QStringLiteral("T"), QStringLiteral("N"))),
                 (QStringList{"NumeraPagine=Si:10000000", "Titolo=T:10000000", "Note=N:10000000"}));
        QCOMPARE(VariabiliLSTAvanzata(false, {}, {}).front().contenuto, QStringLiteral("No"));
    }

    // Totals only from visible totalled columns; never in the one-record view.
    void totalsPresence()
    {
        // Neither column qualifies: A is totalled but hidden, and B is visible with the totals
        // digit but holds text.
        const std::vector<ColonnaStampa> nascosta{colonna("A", FieldKind::Integer, Totale, false),
                                                  colonna("B", FieldKind::String, Totale)};
        QVERIFY(!CiSonoTotaliDi(nascosta, false));
        const std::vector<ColonnaStampa> visibile{colonna("A", FieldKind::Float, 0), colonna("B", FieldKind::Currency, Totale)};
        QVERIFY(CiSonoTotaliDi(visibile, false));
        QVERIFY(!CiSonoTotaliDi(visibile, true));
    }

    // Rows, then the totals row: a hidden totalled column is summed too; contents by kind.
    void rowsAndTotals()
    {
        const std::vector<ColonnaStampa> colonne{colonna("N", FieldKind::Integer, Totale, false),
                                                 colonna("D", FieldKind::Date), colonna("C", FieldKind::String),
                                                 colonna("P", FieldKind::Float, Totale)};
        // The same accumulator goes through every call below and is updated by each detail row, so
        // the expected sums depend on the order of the calls.
        TotaliColonne totali{};
        StatoCampiLST stato{0, true, false};
        // Each value carries its text, its number and its date. The date field is made from the
        // QDate: the text "01/01/1900" comes out as serial day 2.
        const RigaCampiLST r1{{"1", 1, {}}, {"01/01/1900", 0, QDate(1900, 1, 1)}, {"x", 0, {}}, {"2,5", 2.5, {}}};
        const RigaCampiLST r2{{"2", 2, {}}, {"", 0, {}}, {"y", 0, {}}, {"10", 10, {}}};
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, &r1, stato, totali)),
                 (QStringList{"N=1:8000000", "D=2:4000002", "C=x:10000000", "P=2,5:8000000", "TipoRiga=DETTAGLI:10000000",
                              "Totale.N=1:8000000", "Totale.P=2,5:8000000"}));
        // The sums now include both rows: N is 1 + 2 = 3 and P is 2,5 + 10 = 12,5. The row without
        // a date keeps the date type code with empty content.
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, &r2, stato, totali)),
                 (QStringList{"N=2:8000000", "D=:4000002", "C=y:10000000", "P=10:8000000", "TipoRiga=DETTAGLI:10000000",
                              "Totale.N=3:8000000", "Totale.P=12,5:8000000"}));
        // A null row asks for the totals row: the column fields stay in place with their types but
        // are empty, and the sums are reported without being changed.
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, nullptr, stato, totali)),
                 (QStringList{"N=:8000000", "D=:4000002", "C=:10000000", "P=:8000000", "TipoRiga=TOTALI:10000000",
                              "Totale.N=3:8000000", "Totale.P=12,5:8000000"}));
        // Without totals: no totals fields, and an empty row kind past the end, so that an empty
        // result meets the definition's "TipoRiga" and prints an empty list.
        stato.ciSonoTotali = false;
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, nullptr, stato, totali)),
                 (QStringList{"N=:8000000", "D=:4000002", "C=:10000000", "P=:8000000", "TipoRiga=:10000000"}));
        // With a row present the kind is "DETTAGLI" even without totals, and it is the last field
        // because no "Totale." fields follow it.
        QCOMPARE(CampiLSTAvanzata(colonne, &r1, stato, totali).back().contenuto, QStringLiteral("DETTAGLI"));
    }

    // The designer's sample values; the simple kind's designer knows "Descrizione" only.
    void designerSamples()
    {
        const std::vector<ColonnaStampa> colonne{colonna("P", FieldKind::Float, Totale)};
        TotaliColonne totali{};
        const RigaCampiLST r{{"7", 7, {}}};
        // In the designer the total field is present although the totals flag is false, so that it
        // can be placed in the layout. Here it shows 7, the value of the single sample row.
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, &r, {0, false, true}, totali)),
                 (QStringList{"P=7:8000000", "TipoRiga=DETTAGLI:10000000", "Totale.P=7:8000000"}));
        // A first member of 1 selects the simple kind: the columns and the row are ignored and one
        // fixed text field is returned.
        QCOMPARE(descrivi(CampiLSTAvanzata(colonne, &r, {1, true, true}, totali)),
                 QStringList{"Descrizione=Riga di prova:10000000"});
    }

    // Columns beyond position 255 are not totalled.
    void onlyTheFirst256Columns()
    {
        std::vector<ColonnaStampa> colonne;
        RigaCampiLST riga;
        // All 258 columns are numeric, visible and flagged as totalled, so only their position can
        // exclude one: indexes 0 to 255 get a total, 256 and 257 do not.
        for (int i = 0; i < 258; ++i) {
            colonne.push_back(colonna(QStringLiteral("C%1").arg(i), FieldKind::Integer, Totale));
            riga.push_back({"1", 1, {}});
        }
        TotaliColonne totali{};
        int conTotale = 0;
        for (const CampoLST& c : CampiLSTAvanzata(colonne, &riga, {0, true, false}, totali))
            conTotale += c.nome.startsWith(QLatin1String("Totale.")) ? 1 : 0;
        QCOMPARE(conTotale, 256);
    }

    void listingRecords()
    {
        // The columns follow the order of the record's members, and the kind of each decides its
        // type code.
        const std::vector<LocalColumn> colonne{{"NumeroPagina", FieldKind::Integer, 0, false},
                                               {"TipoRiga", FieldKind::String, 1, false},
                                               {"Descrizione", FieldKind::String, 137, false},
                                               {"Il", FieldKind::Date, 0, false},
                                               {"Ok", FieldKind::Boolean, 0, false}};
        // 31 December 1899 is serial day 1, and a true boolean is written as "True".
        QCOMPARE(descrivi(CampiRecordListino(colonne, {3, "D", "riga", QDate(1899, 12, 31), true})),
                 (QStringList{"NumeroPagina=3:8000000", "TipoRiga=D:10000000", "Descrizione=riga:10000000", "Il=1:4000002",
                              "Ok=True:2000000"}));
        // An empty record gives empty contents, not "0" or "False", while every field keeps its
        // name and type.
        QCOMPARE(descrivi(CampiRecordListino(colonne, {})),
                 (QStringList{"NumeroPagina=:8000000", "TipoRiga=:10000000", "Descrizione=:10000000", "Il=:4000002",
                              "Ok=:2000000"}));
    }
};

// Runs the test object under a QCoreApplication, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestReportFields)
#include "tst_reportfields.moc"
