// The engine's pure parts: the shipped templates and files that are no template, formula texts,
// texts of the calls, the chart data gathered from the chart table's rows.

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/ModelloStampa.h"
#include "engines/crpe/TestiMotore.h"
#include "engines/pages/TestiChiamata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace crpe;
using pagine::percorsoFile;
using pagine::testoChiamata;

// Lets the enum travel through the test table, which stores its columns as QVariant. It must stand
// outside any namespace and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(crpe::GenereGrafico)

class TestModelli : public QObject {
    Q_OBJECT

private slots:
    void shippedTemplatesStateTheirChart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<GenereGrafico>("genere");
        QTest::addColumn<bool>("verticale");
        QTest::addColumn<bool>("profondita");
        using G = GenereGrafico;
        // The expected values are written out because the file names do not settle them: QGr19B
        // has depth without a 3 in its name, and both bar templates are vertical without a V.
        const struct {
            const char* file;
            G genere;
            bool verticale, profondita;
        } righe[] = {
            {"QGr01N.RPT", G::Normale, false, false},     {"QGr01VN.RPT", G::Normale, true, false},
            {"QGr02N3.RPT", G::Normale, false, true},     {"QGr02VN3.RPT", G::Normale, true, true},
            {"QGr03L.RPT", G::Linee, false, false},       {"QGr03VL.RPT", G::Linee, true, false},
            {"QGr04B3.RPT", G::Barre, true, true},        {"QGr05T.RPT", G::Torta, false, false},
            {"QGr11N.RPT", G::Normale, false, false},     {"QGr11VN.RPT", G::Normale, true, false},
            {"QGr12N3.RPT", G::Normale, false, true},     {"QGr12VN3.RPT", G::Normale, true, true},
            {"QGr13P.RPT", G::InPila, false, false},      {"QGr13VP.RPT", G::InPila, true, false},
            {"QGr14P3.RPT", G::InPila, false, true},      {"QGr14VP3.RPT", G::InPila, true, true},
            {"QGr15P.RPT", G::Percentuali, false, false}, {"QGr15VP.RPT", G::Percentuali, true, false},
            {"QGr16P3.RPT", G::Percentuali, false, true}, {"QGr16VP3.RPT", G::Percentuali, true, true},
            {"QGr17L.RPT", G::Linee, false, false},       {"QGr17VL.RPT", G::Linee, true, false},
            {"QGr18A.RPT", G::Area, false, false},        {"QGr18VA.RPT", G::Area, true, false},
            {"QGr19B.RPT", G::Barre, true, true},         {"QGr20TF.RPT", G::TorteFisse, false, false},
            {"QGr21TP.RPT", G::TorteProporzionali, false, false},
        };
        for (const auto& r : righe)
            QTest::newRow(r.file) << QString::fromLatin1(r.file) << r.genere << r.verticale << r.profondita;
    }
    void shippedTemplatesStateTheirChart()
    {
        QFETCH(QString, file);
        QFETCH(GenereGrafico, genere);
        QFETCH(bool, verticale);
        QFETCH(bool, profondita);
        QString errore;
        // On failure the result is empty and errore holds the reason; the check that follows
        // leaves the test before anything is dereferenced.
        const auto modello = leggiModello(QStringLiteral(TEMPLATE_FOLDER "/") + file, &errore);
        QVERIFY2(modello, qPrintable(errore));
        QCOMPARE(modello->tipo, TipoModello::Grafico);
        QCOMPARE(modello->grafico.genere, genere);
        QCOMPARE(modello->grafico.verticale, verticale);
        QCOMPARE(modello->grafico.profondita, profondita);
        // The same 20 characters that the chart data tests below pass to raccogliDati.
        QCOMPARE(modello->grafico.lunghezzaEtichette, 20);
        QCOMPARE(modello->tabelle.size(), size_t(1));
        const TabellaModello& t = modello->tabelle[0];
        // The left names are keys of the template, the right ones columns of the chart table. If a
        // column is renamed in the table, the templates must follow.
        QCOMPARE(t.campo(QStringLiteral("CampoCategoria")), QStringLiteral("Descrizione1"));
        QCOMPARE(t.campo(QStringLiteral("CampoSerie")), QStringLiteral("Descrizione2"));
        QCOMPARE(t.campo(QStringLiteral("CampoValore")), QStringLiteral("Valore"));
        // The @ marks a reference to a formula, which is itself declared without it. The loop at
        // the end checks that all four references have their declaration.
        QCOMPARE(modello->grafico.titolo, QStringLiteral("@Titolo"));
        QCOMPARE(modello->grafico.didascaliaX, QStringLiteral("@DescrizioneX"));
        QCOMPARE(modello->grafico.didascaliaY, QStringLiteral("@DescrizioneY"));
        QCOMPARE(modello->grafico.didascaliaZ, QStringLiteral("@DescrizioneZ"));
        for (const char* f : {"Titolo", "DescrizioneX", "DescrizioneY", "DescrizioneZ"})
            QVERIFY(modello->haFormula(QLatin1String(f)));
    }

    void theListingTemplateReadsPagesAndLines()
    {
        QString errore;
        const auto modello = leggiModello(QStringLiteral(TEMPLATE_FOLDER "/TEXT.rpt"), &errore);
        QVERIFY2(modello, qPrintable(errore));
        QCOMPARE(modello->tipo, TipoModello::Elenco);
        // The order counts: table 0 holds the pages and table 1 the lines, and callers set the
        // locations by these numbers.
        QCOMPARE(modello->tabelle.size(), size_t(2));
        QCOMPARE(modello->tabelle[0].nome, QStringLiteral("TESTATT"));
        QCOMPARE(modello->tabelle[1].nome, QStringLiteral("RIGHET"));
        QCOMPARE(modello->tabelle[1].campo(QStringLiteral("CampoTesto")), QStringLiteral("Descrizione"));
        QVERIFY(modello->elenco.pagina.width() > modello->elenco.pagina.height());   // landscape for 137 characters
        // The listing declares no formulas, unlike the chart templates.
        QVERIFY(modello->formule.empty());
    }

    // Each row breaks one rule and gives a fragment of the message expected for it, so a text
    // refused for another reason fails the test.
    void textsThatAreNoTemplate_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<QString>("motivo");
        // The signature line, version number included, has to be the very first line of a
        // template.
        const QByteArray firma = "LOTTIPEL MODELLO DI STAMPA 1\n";
        // A chart template that is valid as far as its table goes. The rows built on it add only
        // the [Grafico] section, so the error has to come from there.
        const QByteArray grafico = firma + "[Modello]\nTipo=Grafico\n[Tabella0]\nCampoCategoria=a\nCampoSerie=b\nCampoValore=c\n";
        QTest::newRow("empty") << QByteArray() << "non è un modello";
        QTest::newRow("another version") << QByteArray("LOTTIPEL MODELLO DI STAMPA 2\n") << "non è un modello";
        QTest::newRow("signature not first") << QByteArray("x\n" + firma) << "non è un modello";
        QTest::newRow("no kind") << firma << "Tipo di modello";
        QTest::newRow("no tables") << QByteArray(firma + "[Modello]\nTipo=Elenco\n") << "non nomina tabelle";
        QTest::newRow("line outside a section") << QByteArray(firma + "Tipo=Elenco\n") << "Riga non valida";
        QTest::newRow("line without value") << QByteArray(firma + "[Modello]\nTipo\n") << "Riga non valida";
        // Section names are compared regardless of case, so [modello] repeats [Modello].
        QTest::newRow("section twice") << QByteArray(firma + "[Modello]\n[modello]\n") << "Sezione ripetuta";
        QTest::newRow("listing without lines") << QByteArray(firma + "[Modello]\nTipo=Elenco\n[Tabella0]\nCampoPagina=N\n")
                                               << "tabella delle pagine";
        QTest::newRow("unknown chart") << QByteArray(grafico + "[Grafico]\nGenere=Radar\n") << "Genere di grafico";
        // The kind Area is a known one, so the reader gets past it and stops at the orientation.
        QTest::newRow("bad orientation")
            << QByteArray(grafico + "[Grafico]\nGenere=Area\nOrientamento=Obliquo\nProfondita=No\n") << "Orientamento";
        QTest::newRow("bad depth") << QByteArray(grafico + "[Grafico]\nGenere=Area\nOrientamento=Verticale\nProfondita=3\n")
                                   << "Profondita";
        // Everything is valid except that @Titolo refers to a formula the text never declares.
        QTest::newRow("undeclared formula")
            << QByteArray(grafico + "[Grafico]\nGenere=Area\nOrientamento=Verticale\nProfondita=No\nTitolo=@Titolo\n")
            << "Formula non dichiarata";
        // A complete listing with both tables and a known page format, so that the margin is the
        // only thing left to refuse.
        QTest::newRow("page too small for its margin")
            << QByteArray(firma + "[Modello]\nTipo=Elenco\n[Tabella0]\nCampoPagina=N\n[Tabella1]\nCampoPagina=N\n"
                                  "CampoRiga=R\nCampoTesto=D\n[Pagina]\nFormato=A4\nOrientamento=Verticale\nMargine=300\n")
            << "Margine";
    }
    void textsThatAreNoTemplate()
    {
        QFETCH(QByteArray, testo);
        QFETCH(QString, motivo);
        QString errore;
        // Works on the bytes directly, so no files are needed; reading from disk is tested
        // separately below.
        QVERIFY(!interpretaModello(testo, &errore));
        QVERIFY2(errore.contains(motivo), qPrintable(errore));
    }

    void filesThatAreNoTemplate()
    {
        QTemporaryDir dir;
        QString errore;
        QVERIFY(!leggiModello(dir.filePath(QStringLiteral("manca.rpt")), &errore));
        QVERIFY(errore.contains(QStringLiteral("non esiste")));
        // The path exists but is a folder, so a check for existence alone would not be enough.
        QVERIFY(!leggiModello(dir.path(), &errore));   // a folder
        QFile grande(dir.filePath(QStringLiteral("grande.rpt")));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        grande.write("LOTTIPEL MODELLO DI STAMPA 1\n");
        // 307,200 semicolons after a correct signature: the first line cannot be the ground for
        // the refusal.
        grande.write(QByteArray(300 * 1024, ';'));
        // Closing writes out what is still buffered, so the reader sees the whole file.
        grande.close();
        QVERIFY(!leggiModello(grande.fileName(), &errore));
    }

    void formulaTexts_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("testo");
        QTest::newRow("title") << "'Pelli per mese'" << "Pelli per mese";
        // Spaces inside the quotes belong to the text and stay; only those outside are dropped, as
        // the row with spaces around shows.
        QTest::newRow("no title") << "'Senza titolo '" << "Senza titolo ";
        QTest::newRow("empty caption") << "' '" << " ";
        QTest::newRow("apostrophe inside") << "'L'anno'" << "L'anno";
        QTest::newRow("doubled apostrophe") << "'Quest''anno'" << "Quest'anno";
        QTest::newRow("double quotes") << "\"Asse X: Mese\"" << "Asse X: Mese";
        QTest::newRow("spaces around") << "  'x'  " << "x";
        // A text without quotes is passed on as it stands, apart from the outer spaces.
        QTest::newRow("not a string") << " 123 " << "123";
        // One apostrophe cannot both open and close a text, so it stays, as does the opening one
        // of the unclosed row.
        QTest::newRow("lone apostrophe") << "'" << "'";
        QTest::newRow("unclosed") << "'abc" << "'abc";
        QTest::newRow("empty") << "" << "";
        // The acute accent is an ordinary character here and neither ends nor doubles anything.
        QTest::newRow("acute accent") << "'L´anno'" << "L´anno";
    }
    void formulaTexts()
    {
        QFETCH(QString, formula);
        QFETCH(QString, testo);
        QCOMPARE(valoreFormula(formula), testo);
    }

    void callTextsInEitherEncoding()
    {
        // The bytes C3 A0 are valid UTF-8 for à, and that reading is preferred over two
        // Windows-1252 characters.
        QCOMPARE(testoChiamata("Citt\xc3\xa0"), QStringLiteral("Città"));     // UTF-8
        // E0 would begin a three-byte UTF-8 sequence, but the text ends there. It is therefore
        // invalid as UTF-8 and is read as Windows-1252.
        QCOMPARE(testoChiamata("Citt\xe0"), QStringLiteral("Città"));         // Windows-1252
        // The literal is split because a hex escape takes every hex digit that follows: without
        // the break, the a of anno would become part of the number.
        QCOMPARE(testoChiamata("L\xb4" "anno"), QStringLiteral("L´anno"));
        QCOMPARE(testoChiamata("\x80 10"), QStringLiteral("€ 10"));
        QCOMPARE(testoChiamata(nullptr), QString());
        // The second argument limits how much is read, for texts that come with a length.
        QCOMPARE(testoChiamata("abcdef", 3), QStringLiteral("abc"));
    }

    void templatePathsRegardlessOfCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin/report"))));
        QFile f(dir.filePath(QStringLiteral("bin/report/TEXT.rpt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Both the folder Report and the file name differ in case from what is on disk; the result
        // must carry the names as they are stored.
        QCOMPARE(percorsoFile(dir.path() + QStringLiteral("\\bin\\Report\\text.RPT")), f.fileName());
        QCOMPARE(percorsoFile(dir.path() + QStringLiteral("/bin/report/TEXT.rpt")), f.fileName());
        // When nothing matches, the path still comes back with forward slashes, so the caller can
        // report the missing file by name.
        QCOMPARE(percorsoFile(dir.path() + QStringLiteral("\\bin\\report\\.rpt")),
                 dir.path() + QStringLiteral("/bin/report/.rpt"));   // stays missing
    }

    void chartDataFromTheChartTable()
    {
        // A and a differ only in case and must stay two categories. The pair c and PREZZO has no
        // row at all, which is not the same as the empty value given for c and PESO.
        const QList<QVariantList> righe{
            {"b", "PESO", 1.0},       {"A", "PESO", 2.0},  {"a", "PESO", 3.0},     {"c", "PESO", QVariant()},
            {"b", "PREZZO", 10.0},    {"b", "PREZZO", 5.0},   // the same category twice: summed
            {"A", "PREZZO", 1e300},   {"a", "PREZZO", std::nan("")},
        };
        const DatiGrafico d = raccogliDati(righe, 20, 200);
        // Sorted, although b comes first in the rows.
        QCOMPARE(d.categorie, (QStringList{"A", "a", "b", "c"}));
        QCOMPARE(d.serie, (QStringList{"PESO", "PREZZO"}));
        // The first index is the series and the second the category in sorted order, so [0][0] is
        // PESO for A and [1][2] is PREZZO for b, where 10 + 5 gives 15.
        QCOMPARE(d.valori[0][0], std::optional<double>(2.0));
        QCOMPARE(d.valori[0][2], std::optional<double>(1.0));
        // An empty value leaves the cell without a number, not with 0, so a chart can tell the two
        // apart.
        QVERIFY(!d.valori[0][3]);
        QCOMPARE(d.valori[1][2], std::optional<double>(15.0));
        QVERIFY(!d.valori[1][0]);
        QVERIFY(!d.valori[1][1]);
        // The one empty value and the two refused ones, 1e300 and the NaN, are counted separately.
        // The absent pair c and PREZZO is in neither count.
        QCOMPARE(d.avvisi, (QStringList{"Valori vuoti: 1", "Valori non rappresentabili ignorati: 2"}));
    }

    void chartDataCutsAndLimits()
    {
        QList<QVariantList> righe;
        // The rows arrive from 250 down to 1, so the limit must apply after sorting; taken in
        // order of arrival, the first 200 would be 250 to 51.
        for (int i = 250; i >= 1; --i)
            righe << QVariantList{QStringLiteral("%1 categoria dal nome lungo").arg(i, 3, 10, QLatin1Char('0')),
                                  "UNA SERIE DAL NOME MOLTO LUNGO", double(i)};
        const DatiGrafico d = raccogliDati(righe, 20, 200);
        QCOMPARE(d.categorie.size(), 200);
        // The label is cut to exactly 20 characters. The leading number keeps the cut labels
        // distinct, so no two categories merge here.
        QCOMPARE(d.categorie.front(), QStringLiteral("001 categoria dal no"));
        QCOMPARE(d.categorie.back().left(3), QStringLiteral("200"));
        QCOMPARE(d.serie, QStringList{"UNA SERIE DAL NOME M"});
        // Index 199 is category 200, whose value is 200: values stay with their category through
        // the sorting and the cut.
        QCOMPARE(d.valore(0, 199), 200.0);
        // The note gives the full count of 250, including the 50 categories that were dropped.
        QCOMPARE(d.avvisi, QStringList{"Mostrate le prime 200 categorie di 250"});
        // No rows is a valid input: the result reports itself empty and carries a note for the
        // chart to show.
        QVERIFY(raccogliDati({}, 20, 200).vuoto());
        QCOMPARE(raccogliDati({}, 20, 200).avvisi, QStringList{"Nessun dato da rappresentare"});
    }
};

// Only a QCoreApplication is created, so these tests need no display; a test that opens widgets
// would not work here.
QTEST_GUILESS_MAIN(TestModelli)
#include "tst_modelli.moc"
