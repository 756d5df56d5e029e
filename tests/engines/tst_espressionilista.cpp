// The report library's expression language, number pictures and definition reader, in the
// test's own process: tables of texts and what they print.

#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/cm32l6/Espressione.h"
#include "engines/cm32l6/FormatoNumero.h"
#include "engines/cm32l6/ValoriDefiniti.h"
#include "engines/cm32l6/cm32l6.h"
#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"

#include <QHash>
#include <QtTest>

using namespace cm32l6;

namespace {
// Stands in for a print's fields when an expression is evaluated: valuta asks it for names and for
// the page number, so each test decides both without running a print.
class Nomi : public ContestoEspressione {
public:
    // Keys must be inserted in lower case. The lookup lowers the name it is asked for, not the
    // stored one, so a key written as "Titolo" would never be found.
    QHash<QString, Valore> valori;
    int numeroPagina = 1;
    // An undefined name gives nullopt, which stays distinct from a field that exists and is empty.
    std::optional<Valore> valore(const QString& nome) const override
    {
        auto it = valori.constFind(nome.toLower());
        if (it == valori.constEnd())
            return std::nullopt;
        return *it;
    }
    int pagina() const override { return numeroPagina; }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus _data fills the
// table that test runs over. QFETCH finds a column by its text, so the names passed to addColumn
// and the fetched variables must stay equal.
class TestEspressioniLista : public QObject {
    Q_OBJECT
private slots:
    void fstr_data()
    {
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("atteso");
        // The picture is written with commas between groups and a point before the decimals, while
        // the printed text has points between groups and a decimal comma. It has 18 characters and
        // 12 places for whole digits.
        const QString due = QStringLiteral("---,---,---,--&.##");
        QTest::newRow("migliaia") << 1234567.891 << due << QStringLiteral("1.234.567,89");
        QTest::newRow("zero") << 0.0 << due << QStringLiteral("0,00");
        QTest::newRow("meno di uno") << 0.5 << due << QStringLiteral("0,50");
        // The minus sign stands right before the first digit, and the unused places of the picture
        // leave no trace once the padding is gone.
        QTest::newRow("negativo") << -1234.5 << due << QStringLiteral("-1.234,50");
        // The trailing 1 keeps the row clear of binary rounding: the double nearest to 2.675 lies
        // slightly below it, so plain 2.675 could rightly print 2,67.
        QTest::newRow("arrotondato") << 2.675001 << due << QStringLiteral("2,68");
        // With no decimal part in the picture the number is rounded, not cut: 1234567.6 becomes
        // 1234568, and no decimal comma follows.
        QTest::newRow("senza decimali") << 1234567.6 << QStringLiteral("---,---,---,---") << QStringLiteral("1.234.568");
        QTest::newRow("sei decimali") << 3.25 << QStringLiteral("---,---,---,--&.######") << QStringLiteral("3,250000");
        QTest::newRow("un decimale") << 12.34 << QStringLiteral("---,---,---,--&.#") << QStringLiteral("12,3");
        // Fourteen whole digits against twelve places: the number is printed in full, grouped as
        // usual, and comes out at 21 characters, wider than its 18-character picture.
        QTest::newRow("oltre la figura") << 12345678901234.0 << due << QStringLiteral("12.345.678.901.234,00");
        // A double has no digit past the fifteenth decimal: the picture's further places print 0.
        QTest::newRow("venti decimali") << 1.5 << QStringLiteral("&.####################") << QStringLiteral("1,50000000000000000000");
        QTest::newRow("sedici decimali, negativo") << -0.25 << QStringLiteral("--&.################")
                                                   << QStringLiteral("-0,2500000000000000");
        // Thirty places are filled by fifteen digits of the third and fifteen zeros, so the two
        // counts in the expected text must add up to the count of # in the picture.
        QTest::newRow("un terzo a trenta decimali") << 1.0 / 3 << QStringLiteral("&.") + QString(30, QLatin1Char('#'))
                                                    << QStringLiteral("0,333333333333333") + QString(15, QLatin1Char('0'));
    }
    void fstr()
    {
        QFETCH(double, numero);
        QFETCH(QString, figura);
        QFETCH(QString, atteso);
        QCOMPARE(formatoFstr(numero, figura, 1), atteso);
        // Without flag 1 the picture's width is kept, right-aligned.
        const QString intero = formatoFstr(numero, figura, 0);
        // Trimming removes the padding, so both flags must agree on the digits and may differ in
        // the blanks around them.
        QCOMPARE(intero.trimmed(), atteso);
        // At least the picture's width, not exactly it, because the row whose number outgrows the
        // picture gives a longer text.
        QVERIFY(intero.size() >= figura.size());
    }

    void espressioni_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        // Two blanks come before the 7: one ends the constant text, the other is str$ padding the
        // single digit to its width of 2.
        QTest::newRow("pagina") << QStringLiteral("\"Pagina n° \"+str$(Page(),2,0)") << QStringLiteral("Pagina n°  7");
        QTest::newRow("variabile") << QStringLiteral("Titolo") << QStringLiteral("Lotti in arrivo");
        QTest::newRow("maiuscole") << QStringLiteral("TITOLO") << QStringLiteral("Lotti in arrivo");
        // The dotted name is looked up as one key, "totale.peso"; the point does not split it into
        // an object and a member.
        QTest::newRow("campo totale") << QStringLiteral("Fstr$(Totale.PESO,\"---,---,---,--&.##\",1)") << QStringLiteral("12.500,25");
        // Single quotes enclose a text just as double quotes do, and a comparison used as a text
        // prints Vero or Falso.
        QTest::newRow("confronto vero") << QStringLiteral("TipoRiga='DETTAGLI'") << QStringLiteral("Vero");
        QTest::newRow("confronto falso") << QStringLiteral("TipoRiga='TOTALI'") << QStringLiteral("Falso");
        QTest::newRow("diverso") << QStringLiteral("Page() <> 1") << QStringLiteral("Vero");
        QTest::newRow("testo costante") << QStringLiteral("\" \"") << QStringLiteral(" ");
        // A number field that is merely named prints the text it was given, so its leading zeros
        // survive; 42 here would mean the value had been reformatted.
        QTest::newRow("numero dato") << QStringLiteral("NUMERO") << QStringLiteral("0042");
        // Once arithmetic touches the field the result is a new number: 12500,25 + 1 prints with a
        // decimal comma but without grouping, unlike the Fstr$ row above.
        QTest::newRow("somma") << QStringLiteral("Totale.PESO + 1") << QStringLiteral("12501,25");
        // The field's content is the day count 45657, set in the test below; one day more, 45658,
        // is 01/01/2025 in valoriDefiniti.
        QTest::newRow("data") << QStringLiteral("ARRIVO") << QStringLiteral("31/12/2024");
        // An empty date prints nothing, rather than the date of day zero.
        QTest::newRow("data vuota") << QStringLiteral("VUOTA") << QString();
        // Left$ gives "Lotti", Upper$ turns it into "LOTTI", and since the page is 7 Cond adds its
        // second argument, "!".
        QTest::newRow("funzioni") << QStringLiteral("Upper$(Left$(Titolo,5))+Cond(Page()=7,\"!\",\"?\")") << QStringLiteral("LOTTI!");
        // Parts without names, computed once, beside names and pages evaluated each time.
        QTest::newRow("costanti") << QStringLiteral("Fstr$(1234.5*2,\"---,---,--&.##\",1)+\" \"+Str$(10/4,4,2)") << QStringLiteral("2.469,00 2,50");
        // The condition and the length 2+3 hold no names, while Titolo does, so one call mixes
        // parts that can be computed early with one that cannot: "Lotti" followed by "X".
        QTest::newRow("costanti e nome") << QStringLiteral("Cond(1<2 and not(3=4),Left$(Titolo,2+3),\"no\")+Upper$(\"x\")") << QStringLiteral("LottiX");
        // The product binds before the sum, so page 7 gives 7+6=13. Mid$ counts from 1: three
        // letters from the second of "abcdef" are "bcd".
        QTest::newRow("costanti e pagina") << QStringLiteral("Str$(Page()+2*3,0,0)+Mid$(\"abcdef\",2,3)") << QStringLiteral("13bcd");
        // The division by zero sits in the branch that is not taken. It must neither make the
        // analysis fail nor reach the result, and the chosen field keeps its text 0042 on its way
        // through Cond.
        QTest::newRow("condizione costante") << QStringLiteral("Cond(Len(\"abc\")=3,NUMERO,1/0)") << QStringLiteral("0042");
    }
    void espressioni()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        Nomi nomi;
        // The rows count on page 7: it appears in their expected texts and in the condition
        // Page()=7.
        nomi.numeroPagina = 7;
        nomi.valori.insert(QStringLiteral("titolo"), valoreDefinito(QStringLiteral("Lotti in arrivo"), LL_TEXT));
        // valoreDefinito takes the content as text together with its type, so the decimal comma
        // here goes through the same reading that numeriDeiCampi checks.
        nomi.valori.insert(QStringLiteral("totale.peso"), valoreDefinito(QStringLiteral("12500,25"), LL_NUMBER));
        nomi.valori.insert(QStringLiteral("tiporiga"), valoreDefinito(QStringLiteral("DETTAGLI"), LL_TEXT));
        nomi.valori.insert(QStringLiteral("numero"), valoreDefinito(QStringLiteral("0042"), LL_NUMBER));
        nomi.valori.insert(QStringLiteral("arrivo"), valoreDefinito(QStringLiteral("45657"), LL_DATE));
        nomi.valori.insert(QStringLiteral("vuota"), valoreDefinito(QString(), LL_DATE));
        QString errore;
        auto e = Espressione::analizza(testo, &errore);
        // A failed check returns from the slot, so the expression is not dereferenced when the
        // analysis gave none; the reason is shown as the test's message.
        QVERIFY2(e, qPrintable(errore));
        QCOMPARE(e->valuta(nomi).comeTesto(), atteso);
    }

    // Each text is wrong in one way and must be refused while it is analysed, before any field or
    // page is known. An unknown function or a wrong number of arguments therefore does not wait
    // for the evaluation.
    void espressioniSbagliate_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("testo aperto") << QStringLiteral("\"Pagina");
        QTest::newRow("parentesi") << QStringLiteral("str$(Page(),2,0");
        QTest::newRow("funzione ignota") << QStringLiteral("Nessuna$(1)");
        QTest::newRow("argomenti") << QStringLiteral("Fstr$(1)");
        // Titolo alone is a complete expression; what follows it without an operator must be
        // refused and not silently dropped.
        QTest::newRow("resto") << QStringLiteral("Titolo Note");
    }
    void espressioniSbagliate()
    {
        QFETCH(QString, testo);
        QString errore;
        QVERIFY(!Espressione::analizza(testo, &errore));
        // The wording is left free here; what counts is that a refusal carries some reason to
        // show.
        QVERIFY(!errore.isEmpty());
    }

    // Nesting deeper than the library reads is refused with its reason, whatever builds it;
    // nesting within it reads and evaluates.
    void espressioniAnnidate_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("letta");
        QTest::addColumn<QString>("atteso");
        auto ripeti = [](const char* parte, int volte) { return QString::fromLatin1(parte).repeated(volte); };
        // Far beyond the 256 levels named in the message below, so that a reader descending once
        // per level without a limit would risk exhausting the stack instead of returning an error.
        const int profondo = 30000;
        QTest::newRow("parentesi") << ripeti("(", profondo) + QStringLiteral("1") + ripeti(")", profondo) << false << QString();
        QTest::newRow("not") << ripeti("not ", profondo) + QStringLiteral("1") << false << QString();
        QTest::newRow("segni meno") << ripeti("-", profondo) + QStringLiteral("1") << false << QString();
        // Nothing is bracketed here, yet a long row of sums counts as deep nesting too: a limit
        // placed on brackets and calls alone would let this row through.
        QTest::newRow("somme in fila") << QStringLiteral("1") + ripeti("+1", profondo) << false << QString();
        QTest::newRow("funzioni") << ripeti("Upper$(", profondo) + QStringLiteral("Titolo") + ripeti(")", profondo) << false << QString();
        // The nesting runs through the second argument of each call, where the Upper$ row above
        // nests through the first.
        QTest::newRow("argomenti") << ripeti("Cond(1,", profondo) + QStringLiteral("2") + ripeti(")", profondo) << false << QString();
        // The three accepted rows stay below 256 with 200 brackets, 99 sums and 100 calls.
        // Lowering the limit under one of these counts makes its row fail.
        QTest::newRow("duecento parentesi") << ripeti("(", 200) + QStringLiteral("Titolo") + ripeti(")", 200) << true
                                            << QStringLiteral("Lotti in arrivo");
        // The leading 1 plus 99 times +1 gives 100, so the result also shows that no term was
        // lost.
        QTest::newRow("cento somme") << QStringLiteral("1") + ripeti("+1", 99) << true << QStringLiteral("100");
        QTest::newRow("cento funzioni") << ripeti("Upper$(", 100) + QStringLiteral("Titolo") + ripeti(")", 100) << true
                                        << QStringLiteral("LOTTI IN ARRIVO");
    }
    void espressioniAnnidate()
    {
        QFETCH(QString, testo);
        QFETCH(bool, letta);
        QFETCH(QString, atteso);
        QString errore;
        const auto e = Espressione::analizza(testo, &errore);
        QCOMPARE(bool(e), letta);
        if (!letta) {
            // The refused texts must fail for their depth and not for some other error, hence the
            // check on the wording. The limit is part of it, so changing the limit means changing
            // this text too.
            QVERIFY2(errore.contains(QStringLiteral("annidata oltre 256 livelli")), qPrintable(errore));
            return;
        }
        Nomi nomi;
        nomi.valori.insert(QStringLiteral("titolo"), valoreDefinito(QStringLiteral("Lotti in arrivo"), LL_TEXT));
        QCOMPARE(e->valuta(nomi).comeTesto(), atteso);
    }

    // The advanced definition the program writes reads back as its page, objects and blocks.
    void letturaDefinizioneAvanzata()
    {
        lp::DatiReportLST dati;
        lp::ColonnaStampa numero{QStringLiteral("NUMERO"), {}, lp::FieldKind::Integer, 0, 8, true, 0};
        lp::ColonnaStampa peso{QStringLiteral("PESO"), {}, lp::FieldKind::Float, 0, 12, true, 11};
        dati.colonne = {numero, peso};
        lp::OpzioniReportLST opzioni;
        // Landscape is what makes the width checked below larger than the height, with orientation
        // 2.
        opzioni.orizzontale = true;
        const lp::DefinizioneLST def = lp::CreaFileLSTAvanzato(dati, opzioni);
        QString errore;
        // A round trip: the lines the program writes become bytes as in a file and are read back
        // by the engine's own reader. A change of format on either side alone shows up here.
        auto d = leggiDefinizione(lp::ByteDefinizione(def.righe), &errore);
        QVERIFY2(d, qPrintable(errore));
        QCOMPARE(d->larghezza, 296300);
        QCOMPARE(d->altezza, 210000);
        QCOMPARE(d->orientamento, 2);
        QCOMPARE(int(d->livelli.size()), 3);
        // The condition is compared as its source text, since reading the definition keeps
        // expressions as written; analizzaEspressioni checks them further down.
        QCOMPARE(d->livelli[2].condizione.testo, QStringLiteral("Page() <> 1"));
        QCOMPARE(int(d->testi.size()), 3);
        QCOMPARE(d->testi[0].righe.at(0).testo, QStringLiteral("\"Pagina n° \"+str$(Page(),2,0)"));
        // QRect built from two points takes the second as the last point inside the rectangle, so
        // the comparison is corner against corner. A rectangle made from a position and a size
        // would differ by one unit.
        QCOMPARE(d->testi[0].riquadro, QRect(QPoint(242500, 196700), QPoint(269400, 204100)));
        QVERIFY(d->elenco);
        QCOMPARE(d->elenco->riquadro, QRect(QPoint(11600, 27400), QPoint(269400, 193600)));
        QCOMPARE(d->elenco->font.punti, 8.0);
        // One list holds two kinds of row, and the value of TipoRiga selects which is printed: the
        // detail rows or the totals.
        QCOMPARE(int(d->elenco->righe.size()), 2);
        QCOMPARE(d->elenco->righe[0].condizione.testo, QStringLiteral("TipoRiga='DETTAGLI'"));
        QCOMPARE(d->elenco->righe[1].condizione.testo, QStringLiteral("TipoRiga='TOTALI'"));
        QCOMPARE(int(d->elenco->righe[0].celle.size()), 2);
        QCOMPARE(d->elenco->righe[0].celle[1].testo.testo, QStringLiteral("Fstr$(PESO,\"---,---,---,--&.##\",1)"));
        QCOMPARE(d->elenco->righe[0].celle[1].allineamento, 2);
        QCOMPARE(d->elenco->righe[0].celle[1].larghezza, 24000);
        QVERIFY(d->elenco->righe[1].celle[1].font->grassetto);
        // The first column has no total, so its cell in the totals row is a constant blank instead
        // of a field.
        QCOMPARE(d->elenco->righe[1].celle[0].testo.testo, QStringLiteral("\" \""));
        QCOMPARE(int(d->elenco->intestazione.size()), 1);
        // The quotes belong to the expression: the heading is the constant word NUMERO, whereas
        // the bare name would print the field's value.
        QCOMPARE(d->elenco->intestazione[0].celle[0].testo.testo, QStringLiteral("\"NUMERO\""));
        // One frame line per result column: two columns frame the left and top sides.
        QVERIFY(d->elenco->righe[0].cornice[0] && d->elenco->righe[0].cornice[1] && !d->elenco->righe[0].cornice[2]);

        // Every expression checks against the names the print defines, and fails on one missing.
        QStringList definiti{QStringLiteral("numero"), QStringLiteral("peso"), QStringLiteral("totale.peso"),
                             QStringLiteral("tiporiga"), QStringLiteral("titolo"), QStringLiteral("note")};
        // The caller decides which names exist. The predicate lowers each name because the list is
        // in lower case while the definition writes Totale.PESO.
        QVERIFY2(analizzaEspressioni(*d, [&](const QString& n) { return definiti.contains(n.toLower()); }, &errore),
                 qPrintable(errore));
        definiti.removeAll(QStringLiteral("totale.peso"));
        QVERIFY(!analizzaEspressioni(*d, [&](const QString& n) { return definiti.contains(n.toLower()); }, &errore));
        // The message must give the missing name in the spelling of the definition, where whoever
        // reads it has to find it.
        QVERIFY2(errore.contains(QStringLiteral("Totale.PESO")), qPrintable(errore));
    }

    // A definition written by hand with sections and keys of its own still reads.
    void sezioniSconosciute()
    {
        // TextQuote 168 is byte 0xA8, the mark around the texts. The literal is split after \xA8
        // because a hex escape takes in all hex digits that follow: without the split the D and e
        // of Descrizione would become part of it.
        const QByteArray testo =
            "[Description]\r\n TextQuote.Start=168\r\n TextQuote.End=168\r\n[Altro]\r\n Chiave=valore\r\n"
            "[Layout]\r\n xSize=210000\r\n ySize=297000\r\n Sconosciuta=1\r\n"
            "[Object]\r\n ObjectName=Elenco\r\n Rect=(10000,10000,200000,280000)\r\n NuovaChiave=(1,2)\r\n"
            " [Qualcosa]\r\n  {\r\n  x=1\r\n  }\r\n"
            " [Columns]\r\n  {\r\n  ,Width=50000,Nuovo=3,Text=\xA8" "Descrizione\xA8\r\n  Frame9=,Show=TRUE\r\n  Ignota\r\n  }\r\n";
        QString errore;
        auto d = leggiDefinizione(testo, &errore);
        QVERIFY2(d, qPrintable(errore));
        QVERIFY(d->elenco);
        QCOMPARE(int(d->elenco->righe.size()), 1);
        // The marks are stripped and the cell is found although its line also carries the unknown
        // key Nuovo and starts with a comma.
        QCOMPARE(d->elenco->righe[0].celle[0].testo.testo, QStringLiteral("Descrizione"));
        // All 23 lines of the text are kept, the unknown ones included, and the final line break
        // adds no empty line.
        QCOMPARE(d->righe.size(), 23);
    }

    // The number texts a field of type number holds: decimal comma with points grouping
    // thousands, decimal point with commas grouping, points alone grouping when every group
    // after the first has three digits, spaces around; anything else is no number.
    void numeriDeiCampi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<double>("valore");
        QTest::newRow("intero") << QStringLiteral("1234") << true << 1234.0;
        QTest::newRow("zeri davanti") << QStringLiteral("0042") << true << 42.0;
        QTest::newRow("negativo con virgola") << QStringLiteral("-1.234,5") << true << -1234.5;
        QTest::newRow("virgola") << QStringLiteral("12500,25") << true << 12500.25;
        QTest::newRow("punto decimale") << QStringLiteral("1234.5") << true << 1234.5;
        QTest::newRow("virgole di migliaia") << QStringLiteral("1,234,567.25") << true << 1234567.25;
        // Two points cannot both be decimal, and each group after the first has three digits, so
        // they are read as grouping.
        QTest::newRow("punti di migliaia") << QStringLiteral("1.234.567") << true << 1234567.0;
        QTest::newRow("punto non di migliaia") << QStringLiteral("1.23") << true << 1.23;
        // Three digits follow the point, but the four before it are too many for a first group, so
        // the point is decimal.
        QTest::newRow("gruppo di quattro") << QStringLiteral("1234.567") << true << 1234.567;
        QTest::newRow("spazi intorno") << QStringLiteral("  3,5 ") << true << 3.5;
        QTest::newRow("a capo intorno") << QStringLiteral("\t7\n") << true << 7.0;
        QTest::newRow("segno piu") << QStringLiteral("+2,5") << true << 2.5;
        QTest::newRow("esponente") << QStringLiteral("1e3") << true << 1000.0;
        QTest::newRow("punto in fondo") << QStringLiteral("5.") << true << 5.0;
        // Commas alone do not group: one comma is decimal, and several without a decimal point are
        // no number.
        QTest::newRow("due virgole") << QStringLiteral("1,2,3") << false << 0.0;
        QTest::newRow("due punti") << QStringLiteral("1.2.3") << false << 0.0;
        QTest::newRow("lettere") << QStringLiteral("12a") << false << 0.0;
        QTest::newRow("meno in mezzo") << QStringLiteral("1-2") << false << 0.0;
        QTest::newRow("solo segno") << QStringLiteral("-") << false << 0.0;
        QTest::newRow("vuoto") << QString() << false << 0.0;
        // The text is well formed, but its value exceeds the range of a double; it is refused
        // instead of becoming infinite.
        QTest::newRow("infinito") << QStringLiteral("1e400") << false << 0.0;
    }
    void numeriDeiCampi()
    {
        QFETCH(QString, testo);
        QFETCH(bool, numero);
        QFETCH(double, valore);
        // No row holds this value, so finding it again after a refusal proves that leggiNumero
        // left the target untouched.
        double letto = -99;
        QCOMPARE(leggiNumero(testo, &letto), numero);
        if (numero)
            QCOMPARE(letto, valore);
        else
            QCOMPARE(letto, -99.0);
        const Valore v = valoreDefinito(testo, LL_NUMBER);
        // A content that is no number counts as 0 in a number field, but its text is kept as
        // given, surrounding blanks included.
        QCOMPARE(v.numero, numero ? valore : 0.0);
        QCOMPARE(v.testo, testo);
    }

    // The fields as the calls define them, row after row: a name found in any letter case and
    // taking the case of its last definition, the value of the content and type given last,
    // texts in UTF-8 or in the code page, names cut at 256 bytes, a missing content empty.
    void valoriDefiniti()
    {
        ValoriDefiniti campi;
        campi.definisci("PESO", "1.234,50", LL_NUMBER);
        // A lone \xe0 at the end is not valid UTF-8, so the text is read in the code page and
        // gives "à".
        campi.definisci("Note", "citt\xe0", LL_TEXT);                 // Windows-1252
        campi.definisci("Arrivo", "45658", LL_DATE);
        QCOMPARE(campi.trova(QStringLiteral("peso"))->numero, 1234.5);
        QCOMPARE(campi.trova(QStringLiteral("Peso"))->testo, QStringLiteral("1.234,50"));
        QCOMPARE(campi.trova(QStringLiteral("NOTE"))->testo, QStringLiteral("citt\u00e0"));
        QCOMPARE(campi.trova(QStringLiteral("arrivo"))->comeTesto(), QStringLiteral("01/01/2025"));
        QVERIFY(!campi.trova(QStringLiteral("manca")));
        // PESO keeps its content in the first round, changes to 7,25 in the second and returns to
        // 1.234,50 in the third. A value wrongly kept from an earlier round would show in the
        // checks after the loop.
        for (int riga = 0; riga < 3; ++riga) {   // the same names again, the same or new contents
            campi.definisci("PESO", riga == 1 ? "7,25" : "1.234,50", LL_NUMBER);
            campi.definisci("Note", "perch\xc3\xa9", LL_TEXT);           // UTF-8
            campi.definisci("Arrivo", "", LL_DATE);
        }
        QCOMPARE(campi.trova(QStringLiteral("PESO"))->numero, 1234.5);
        QCOMPARE(campi.trova(QStringLiteral("note"))->testo, QStringLiteral("perch\u00e9"));
        QVERIFY(campi.trova(QStringLiteral("arrivo"))->vuoto);
        // The content equals the last one and only the type differs, so a comparison of contents
        // alone would wrongly keep the number.
        campi.definisci("PESO", "1.234,50", LL_TEXT);   // the same content as another type
        QCOMPARE(campi.trova(QStringLiteral("peso"))->tipo, TipoValore::Testo);
        campi.definisci("peso", "3", LL_NUMBER);        // another letter case: the same field
        QCOMPARE(campi.trova(QStringLiteral("PESO"))->numero, 3.0);
        campi.definisci("Note", nullptr, LL_TEXT);
        QCOMPARE(campi.trova(QStringLiteral("note"))->testo, QString());
        const QByteArray lungo = QByteArray(300, 'X');
        // 300 and 258 bytes are both cut to the same 256, so the second call redefines the first
        // field and its value 2 is the one found.
        campi.definisci(lungo.constData(), "1", LL_TEXT);
        campi.definisci((QByteArray(256, 'X') + "YY").constData(), "2", LL_TEXT);
        QCOMPARE(campi.trova(QString(256, QLatin1Char('x')))->testo, QStringLiteral("2"));
        // The names come in the order of their first definition; defining PESO again as peso
        // changes its spelling but not its place.
        QCOMPARE(campi.nomi(), (QStringList{QStringLiteral("peso"), QStringLiteral("Note"), QStringLiteral("Arrivo"),
                                            QString(256, QLatin1Char('X'))}));
        campi.svuota();
        QVERIFY(!campi.trova(QStringLiteral("peso")));
        QVERIFY(campi.nomi().isEmpty());
    }

    void definizioniNonValide_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::newRow("vuota") << QByteArray();
        QTest::newRow("senza layout") << QByteArray("[Object]\r\n Rect=(0,0,1,1)\r\n");
        // The length is given because the bytes contain zeros: built from the pointer alone, the
        // array would end after the eighth byte.
        QTest::newRow("testo binario") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
        QTest::newRow("senza oggetti") << QByteArray("[Layout]\r\n xSize=210000\r\n ySize=297000\r\n");
        // The text opens and its line ends without the closing mark. The literal is split because
        // a, b and c are hex digits and would be taken into the escape.
        QTest::newRow("testo non chiuso")
            << QByteArray("[Layout]\r\n xSize=210000\r\n[Object]\r\n Rect=(0,0,9,9)\r\n [Columns]\r\n  {\r\n  ,Width=1,Text=\xA8" "abc\r\n  }\r\n");
    }
    void definizioniNonValide()
    {
        QFETCH(QByteArray, testo);
        QString errore;
        QVERIFY(!leggiDefinizione(testo, &errore));
        QVERIFY(!errore.isEmpty());
    }
};

// Runs the slots under a QCoreApplication, without a window system, so tests added here cannot
// rely on painting or on fonts.
QTEST_GUILESS_MAIN(TestEspressioniLista)
#include "tst_espressionilista.moc"
