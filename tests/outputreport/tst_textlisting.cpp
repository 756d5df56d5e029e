// The text listing as pages of lines, without tables: page structure with and without page
// numbers, the 137-character cap, memo lines, cell formats, totals, widths.

#include "output/report/ListinoTesto.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "services/FormatiTesto.h"

#include <QtTest>

using namespace lp;

// The expected lines are spelled out character by character, so a change of padding, cut or
// separator fails here. Most cases use ImpaginaListino for whole pages or ProduzioneListino for
// the lines of single rows; the rest call the width, memo and cell helpers directly.
class TestTextListing : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void appendCell_data();
    void appendCell();
    void wideResultStopsAt137();
    void threeLineMemo();
    void memoWithAnEmptyLine();
    void memoNotExtendedIsOneLine();
    void cellsAndTotals();
    void zeroRowsWithATotalledColumn();
    void widths();
    void largestMemoLineCount();
    void smallAndOddPageSizes_data();
    void smallAndOddPageSizes();
    void everyCharacterOfAMemoIsListed();
    void rowWithTheWrongNumberOfValues();
};

namespace {

// The codes used in this class combine a format and a totals flag: 1 gives two decimals, 10 a
// total, 11 two decimals and a total, 12 no decimals and a total. The label is left unset, so only
// the name and the given width decide how wide a column gets, unless a test sets a label itself.
ColonnaStampa col(const char* nome, FieldKind tipo, int larghezza, int codice = 0, bool visibile = true)
{
    ColonnaStampa c;
    c.nome = QString::fromUtf8(nome);
    c.tipo = tipo;
    c.larghezza = larghezza;
    c.codice = codice;
    c.visibile = visibile;
    return c;
}

OpzioniListino opzioni(bool memo = false)
{
    OpzioniListino o;
    o.titolo = QStringLiteral("Ditta: 001 Tabella: LOTTIPEL  Data: 22/12/2026");
    o.note = QStringLiteral("note di prova");
    o.memoEstesi = memo;
    return o;
}

// Numbers are padded to three digits, so the texts have equal length up to 999 rows and a lost or
// repeated row can be told by its number.
std::vector<RigaStampa> codici(int quante)
{
    std::vector<RigaStampa> righe;
    for (int i = 1; i <= quante; ++i)
        righe.push_back({{QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), 0}});
    return righe;
}


} // namespace

void TestTextListing::pages_data()
{
    QTest::addColumn<bool>("numbering");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("dataPerPage");
    // A page of 50 lines spends five on the heading and, when numbered, two on the footer, leaving
    // 43 for data: 100 rows make 43 + 43 + 14. Without numbering 45 remain, giving 45 + 45 + 10.
    QTest::newRow("numbered, 100 rows") << true << 100 << QList<int>{43, 43, 14};
    QTest::newRow("numbered, the last page exactly full") << true << 43 << QList<int>{43};
    QTest::newRow("numbered, one row more than a page") << true << 44 << QList<int>{43, 1};
    QTest::newRow("not numbered, 100 rows") << false << 100 << QList<int>{45, 45, 10};
    QTest::newRow("not numbered, the last page exactly full") << false << 45 << QList<int>{45};
    // No rows must still produce one page, made of heading, filler and footer.
    QTest::newRow("numbered, no rows") << true << 0 << QList<int>{0};
}

void TestTextListing::pages()
{
    QFETCH(bool, numbering);
    QFETCH(int, rows);
    QFETCH(QList<int>, dataPerPage);
    // The width of 5 is less than the six letters of the name, so the column grows to 6; that is
    // why the expected rows end in two blanks.
    const std::vector<ColonnaStampa> colonne{col("CODICE", FieldKind::String, 5)};
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, codici(rows), opzioni(), 50, numbering);

    const QString h = QStringLiteral("|CODICE|");
    const QString dashes = QStringLiteral("--------");
    const QString filler = QStringLiteral("|      |");
    QCOMPARE(int(pagine.size()), int(dataPerPage.size()));
    // Counts on across pages and is compared with the total at the end, so a row dropped or
    // printed twice at a page break is caught.
    int row = 0;
    for (size_t p = 0; p < pagine.size(); ++p) {
        const std::vector<QString>& righe = pagine[p].righe;
        QCOMPARE(pagine[p].numero, int(p) + 1);
        QCOMPARE(int(righe.size()), 50);
        QCOMPARE(righe[0], opzioni().titolo);
        QCOMPARE(righe[1], opzioni().note);
        QCOMPARE(righe[2], QString());
        QCOMPARE(righe[3], h);
        QCOMPARE(righe[4], dashes);
        const int data = dataPerPage[qsizetype(p)];
        for (int i = 0; i < data; ++i)
            QCOMPARE(righe[size_t(5 + i)], QStringLiteral("|R%1  |").arg(++row, 3, 10, QLatin1Char('0')));
        // The footer holds indexes 48 and 49, so data and filler stop at 48; without it they run
        // to the end of the page.
        const int body = numbering ? 48 : 50;
        for (int i = 5 + data; i < body; ++i) {
            QVERIFY2(p + 1 == pagine.size(), "only the last page is padded");
            QCOMPARE(righe[size_t(i)], filler);
        }
        if (numbering) {
            QCOMPARE(righe[48], dashes);
            QCOMPARE(righe[49], QStringLiteral("Pagina N\u00B0 %1").arg(p + 1));
        }
    }
    QCOMPARE(row, rows);
}

void TestTextListing::appendCell_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("appended");
    // The closing bar counts towards the cap: 130 + 6 + 1 = 137. From 131 only five characters go
    // in, and from 135 only one.
    QTest::newRow("fits exactly at 137") << 130 << "ABCDEF" << "ABCDEF|";
    QTest::newRow("cut to what fits") << 131 << "ABCDEF" << "ABCDE|";
    QTest::newRow("one character fits") << 135 << "ABCDEF" << "A|";
    // With a single place left, a cell that has text adds nothing, not even its bar, because a bar
    // alone would look like an empty column. A cell that really is empty does get its bar there,
    // as the last row of this table shows.
    QTest::newRow("nothing fits") << 136 << "ABCDEF" << "";
    QTest::newRow("line already at the cap") << 137 << "A" << "";
    QTest::newRow("empty cell") << 136 << "" << "|";
}

void TestTextListing::appendCell()
{
    QFETCH(int, lineLength);
    QFETCH(QString, cell);
    QFETCH(QString, appended);
    const QString line(lineLength, u'x');
    QCOMPARE(AccodaCella(line, cell), line + appended);
}

void TestTextListing::wideResultStopsAt137()
{
    std::vector<ColonnaStampa> colonne;
    RigaStampa riga;
    // Each column takes 11 characters with its bar, so after the opening bar twelve columns reach
    // 1 + 12 * 11 = 133. The four places left hold three characters of the thirteenth and a bar.
    for (int i = 1; i <= 15; ++i) {
        colonne.push_back(col("", FieldKind::String, 10));
        colonne.back().nome = QStringLiteral("COLONNA%1").arg(i, 2, 10, QLatin1Char('0'));
        riga.push_back({QStringLiteral("valore%1 molto lungo").arg(i), 0});
    }
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, {riga}, opzioni(), 50, true);
    QString h = QStringLiteral("|");
    for (int i = 1; i <= 12; ++i)
        h += QStringLiteral("COLONNA%1 |").arg(i, 2, 10, QLatin1Char('0'));
    h += QStringLiteral("COL|");   // the thirteenth is cut, the last two are missing
    QCOMPARE(h.size(), 137);
    QCOMPARE(pagine[0].righe[3], h);
    QCOMPARE(pagine[0].righe[4], QString(137, u'-'));
    const QString row = pagine[0].righe[5];
    QCOMPARE(row.size(), 137);
    QVERIFY(row.startsWith(QStringLiteral("|valore1 mo|valore2 mo|")));
    // The data row is cut at the same place as the heading, so the bars of both stay aligned.
    QVERIFY(row.endsWith(QStringLiteral("|val|")));
    // The cap holds for filler, dashes and footer too, hence the check over every line of every
    // page.
    for (const PaginaListino& p : pagine)
        for (const QString& r : p.righe)
            QVERIFY(r.size() <= 137);
}

void TestTextListing::threeLineMemo()
{
    // "uno due tre" has 11 characters and does not fit in 10, so the break falls after "due". "tre
    // quattro" has 11 as well, which makes the third line.
    const std::vector<ColonnaStampa> colonne{col("CODICE", FieldKind::String, 6), col("NOTE", FieldKind::Memo, 10),
                                             col("PREZZO", FieldKind::Float, 10, 1)};
    const RigaStampa riga{{QStringLiteral("R1"), 0}, {QStringLiteral("uno due tre quattro"), 0},
                          {QStringLiteral("1234,5"), 1234.5}};
    ProduzioneListino produzione(colonne, opzioni(true));
    QCOMPARE(DeterminaNumeroMassimoRighe(colonne, riga, opzioni(true)), 3);
    // Cells without a memo appear on the first line only; on the following lines they are blank,
    // so a price is not read twice.
    const std::vector<QString> righe = produzione.righeDi(riga);
    QCOMPARE(righe, (std::vector<QString>{QStringLiteral("|R1    |uno due   |  1.234,50|"),
                                          QStringLiteral("|      |tre       |          |"),
                                          QStringLiteral("|      |quattro   |          |")}));
    // In the pages: the row takes three listing lines.
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, {riga, riga}, opzioni(true), 50, true);
    QCOMPARE(pagine[0].righe[5], righe[0]);
    QCOMPARE(pagine[0].righe[7], righe[2]);
    QCOMPARE(pagine[0].righe[8], righe[0]);
    // The two rows fill indexes 5 to 10. PREZZO has code 1, which asks for no total, so filler
    // follows at once.
    QCOMPARE(pagine[0].righe[11], QStringLiteral("|      |          |          |"));
}

void TestTextListing::memoWithAnEmptyLine()
{
    const std::vector<ColonnaStampa> colonne{col("NOTE", FieldKind::Memo, 10)};
    // Two line breaks in a row leave an empty line between texts. It has to be kept, or the listed
    // memo would lose its paragraphs.
    const QString testo = QStringLiteral("uno\r\n\r\ntre");
    QCOMPARE(RigheMemo(testo, 10), (std::vector<QString>{QStringLiteral("uno"), QString(), QStringLiteral("tre")}));
    const RigaStampa riga{{testo, 0}};
    QCOMPARE(DeterminaNumeroMassimoRighe(colonne, riga, opzioni(true)), 3);
    ProduzioneListino produzione(colonne, opzioni(true));
    // Every line is listed, the empty one between the others included.
    QCOMPARE(produzione.righeDi(riga),
             (std::vector<QString>{QStringLiteral("|uno       |"), QStringLiteral("|          |"),
                                   QStringLiteral("|tre       |")}));
    // Empty lines after the last text take no listing line.
    QCOMPARE(DeterminaNumeroMassimoRighe(colonne, {{QStringLiteral("uno\r\n\r\n\r\n"), 0}}, opzioni(true)), 1);
}

void TestTextListing::memoNotExtendedIsOneLine()
{
    const std::vector<ColonnaStampa> colonne{col("NOTE", FieldKind::Memo, 10), col("ALTRO", FieldKind::Blob, 6)};
    ProduzioneListino produzione(colonne, opzioni(false));
    // CR and LF each turn into one blank, so "uno\r\ndue" gets two and "ab\ncd" one. The text is
    // then cut at the column width, not wrapped: "uno  due t" is exactly ten characters.
    QCOMPARE(produzione.righeDi({{QStringLiteral("uno\r\ndue tre quattro"), 0}, {QStringLiteral("ab\ncd"), 0}}),
             std::vector<QString>{QStringLiteral("|uno  due t|ab cd |")});
    // A row whose memo is empty still takes one line.
    ProduzioneListino estesa(colonne, opzioni(true));
    QCOMPARE(estesa.righeDi({{QString(), 0}, {QString(), 0}}), std::vector<QString>{QStringLiteral("|          |      |")});
}

void TestTextListing::cellsAndTotals()
{
    const std::vector<ColonnaStampa> colonne{
        col("CODICE", FieldKind::String, 8, 10),       // totals flag on a text column: no total
        col("PREZZO", FieldKind::Float, 10, 11),       // two decimals, totalled
        col("CAMBIO", FieldKind::Float, 10, 12),       // no decimals, totalled
        col("PEZZI", FieldKind::Integer, 7, 10),       // totalled, left-aligned total
        col("IMPORTO", FieldKind::Currency, 8, 10, false),   // hidden, summed all the same
        col("PESO", FieldKind::BCD, 8, 1),             // grouping is for floating point only
        col("ARRIVO", FieldKind::Date, 10)};
    // 1234.5 appears in two columns to show both formats: 1.234,50 with code 11 and 1.235 with
    // code 12. The second also fixes the rounding, since half to even would give 1.234.
    const std::vector<RigaStampa> righe{
        {{QStringLiteral("A\r\nB"), 0}, {QStringLiteral("1234,5"), 1234.5}, {QStringLiteral("1234,5"), 1234.5},
         {QStringLiteral("3"), 3}, {QStringLiteral("10"), 10}, {QStringLiteral("2,5"), 2.5},
         {QStringLiteral("01/02/2026"), 0}},
        {{QStringLiteral("UN CODICE TROPPO LUNGO"), 0}, {QStringLiteral("0"), 0}, {QStringLiteral("1000000"), 1e6},
         {QStringLiteral("1234"), 1234}, {QStringLiteral("5,25"), 5.25}, {QString(), 0}, {QString(), 0}}};
    ProduzioneListino produzione(colonne, opzioni());
    QVERIFY(produzione.ciSonoTotali());
    QCOMPARE(produzione.intestazione(), QStringLiteral("|CODICE  |PREZZO    |CAMBIO    |PEZZI  |PESO    |ARRIVO    |"));
    // righeDi does more than build lines: it also adds the row to the running totals. Each row
    // must therefore be passed once, and all of them before the totals are read.
    QCOMPARE(produzione.righeDi(righe[0]),
             std::vector<QString>{QStringLiteral("|A  B    |  1.234,50|     1.235|3      |2,5     |01/02/2026|")});
    // The zero in PREZZO is listed as a blank cell. PEZZI stays "1234" without grouping, although
    // its total further down is grouped.
    QCOMPARE(produzione.righeDi(righe[1]),
             std::vector<QString>{QStringLiteral("|UN CODIC|          | 1.000.000|1234   |        |          |")});
    // 10 + 5.25 from the hidden IMPORTO. The totals are indexed by position among all columns,
    // hidden ones included, not by place on the printed line.
    QCOMPARE(produzione.TotaliColonne()[4], 15.25);
    QCOMPARE(produzione.TotaliColonne()[0], 0.0);
    // PESO has code 1, a format without the totals flag, so its 2.5 is not added.
    QCOMPARE(produzione.TotaliColonne()[5], 0.0);
    // The closing lines leave hidden columns out, as the heading does, so the bars match. CAMBIO
    // sums 1234.5 + 1000000 = 1001234.5 and is rounded to 1.001.235 only when written.
    QCOMPARE(produzione.righeFinali(),
             (std::vector<QString>{QString(produzione.intestazione().size(), u'-'),
                                   QStringLiteral("|        |  1.234,50| 1.001.235|1.237  |        |          |")}));
}

void TestTextListing::zeroRowsWithATotalledColumn()
{
    const std::vector<ColonnaStampa> colonne{col("CODICE", FieldKind::String, 6), col("PREZZO", FieldKind::Float, 10, 11)};
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, {}, opzioni(), 50, true);
    QCOMPARE(int(pagine.size()), 1);
    const std::vector<QString>& r = pagine[0].righe;
    QCOMPARE(r[3], QStringLiteral("|CODICE|PREZZO    |"));
    // The length is that of the heading: three bars + 6 + 10 = 19. This rule comes right after the
    // one under the heading, as there is no data between them.
    QCOMPARE(r[5], QString(19, u'-'));
    // A total of zero is blank, like a zero in a cell, so this line looks the same as the filler
    // that follows.
    QCOMPARE(r[6], QStringLiteral("|      |          |"));
    QCOMPARE(r[7], QStringLiteral("|      |          |"));   // filler from here to line 48
    QCOMPARE(int(r.size()), 50);
    QCOMPARE(r[49], QStringLiteral("Pagina N\u00B0 1"));
}

void TestTextListing::widths()
{
    OpzioniListino vista = opzioni();
    vista.vistaRecord = true;
    // The limit acts only in the record view and only on the second column: there 100 drops to 45,
    // while the first keeps its 40. With the plain options the same column stays at 100.
    vista.lunghezzaMassimaDato = 45;
    const ColonnaStampa nome = col("NomeCampo", FieldKind::String, 40);
    const ColonnaStampa dato = col("Dato", FieldKind::String, 100);
    QCOMPARE(LarghezzaListino(nome, 0, vista), 40);
    QCOMPARE(LarghezzaListino(dato, 1, vista), 45);
    QCOMPARE(LarghezzaListino(dato, 1, opzioni()), 100);
    // The display label when it is longer than the width.
    ColonnaStampa etichetta = col("N", FieldKind::Integer, 3);
    etichetta.etichetta = QStringLiteral("NUMERO PEZZI");
    // "NUMERO PEZZI" has 12 characters against a width of 3. The label only widens the column; the
    // heading still prints the name, padded to 12.
    QCOMPARE(LarghezzaListino(etichetta, 0, opzioni()), 12);
    ProduzioneListino produzione({etichetta}, opzioni());
    QCOMPARE(produzione.intestazione(), QStringLiteral("|N           |"));
}

void TestTextListing::largestMemoLineCount()
{
    const std::vector<ColonnaStampa> colonne{col("A", FieldKind::Memo, 5), col("B", FieldKind::Memo, 5, 0, false),
                                             col("C", FieldKind::String, 5)};
    // At width 5 the visible memo takes one line and the hidden one three, one per word. The text
    // column is longer than its width but is cut, not wrapped, so it has no say in the count.
    const RigaStampa riga{{QStringLiteral("uno"), 0}, {QStringLiteral("uno due tre"), 0},
                          {QStringLiteral("non conta niente qui"), 0}};
    // Hidden memo columns count too.
    QCOMPARE(DeterminaNumeroMassimoRighe(colonne, riga, opzioni(true)), 3);
    // Zero means that there is no memo to measure, not that the row takes no line.
    QCOMPARE(DeterminaNumeroMassimoRighe({col("C", FieldKind::String, 5)}, {{QStringLiteral("x y z"), 0}}, opzioni(true)), 0);
    // Memos are taken whole, however long.
    const QString lungo = QString(20000, u'x');
    // A single word longer than the column is broken at the width: 20000 / 100 = 200 lines.
    QCOMPARE(DeterminaNumeroMassimoRighe({col("A", FieldKind::Memo, 100)}, {{lungo, 0}}, opzioni(true)), 200);
}

void TestTextListing::smallAndOddPageSizes_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("numbering");
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int. The
    // other sizes lie around the lines a page needs for itself, five for the heading and seven
    // with the footer, where no room for data is left.
    for (int r : {-2147483647 - 1, -5, 0, 1, 3, 6, 7, 8})
        for (bool n : {false, true})
            QTest::addRow("R=%d%s", r, n ? " numbered" : "") << r << n;
}

void TestTextListing::smallAndOddPageSizes()
{
    QFETCH(int, lines);
    QFETCH(bool, numbering);
    const std::vector<ColonnaStampa> colonne{col("CODICE", FieldKind::String, 5)};
    // Each page is checked for consecutive line numbers as it is filled.
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, codici(20), opzioni(), lines, numbering);
    QStringList rows;
    // The heading starts with "|C" and filler with a bar and a blank, so "|R" picks out data rows
    // only. Whatever the page size, the paging must end and list all 20 in order of pages.
    for (const PaginaListino& p : pagine)
        for (const QString& r : p.righe)
            if (r.startsWith(QStringLiteral("|R")))
                rows << r;
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows.first(), QStringLiteral("|R001  |"));
    QCOMPARE(rows.last(), QStringLiteral("|R020  |"));
}

void TestTextListing::everyCharacterOfAMemoIsListed()
{
    QByteArray bytes;
    // Starts after the blank, since wrapping may drop or add blanks. The counter is an int because
    // an unsigned byte would wrap after 0xFF and never end the loop.
    for (int b = 0x21; b <= 0xFF; ++b)
        bytes += char(b);
    const QString ogniCarattere = fromWin1252(bytes) + QStringLiteral(" \u03A9\u4E2D\u20AC");
    // The same text stands on both sides of a line break, so characters lost at the start of a new
    // memo line would show too.
    const QString testo = ogniCarattere + QStringLiteral("\r\n") + ogniCarattere;
    const std::vector<ColonnaStampa> colonne{col("NOTE", FieldKind::Memo, 40)};
    ProduzioneListino produzione(colonne, opzioni(true));
    const std::vector<QString> righe = produzione.righeDi({{testo, 0}});
    QString listed;
    for (const QString& r : righe) {
        QCOMPARE(r.size(), 42);
        // The bars are removed by position, not by searching, because the memo itself contains a
        // bar.
        listed += r.mid(1, 40);
    }
    QString expected = testo;
    expected.remove(QStringLiteral("\r\n")).remove(u' ');
    // Only the plain blank is taken out of both sides, to cancel padding and wrapping. The
    // non-breaking space at 0xA0 stays in and must be listed.
    listed.remove(u' ');
    QCOMPARE(listed, expected);
}

void TestTextListing::rowWithTheWrongNumberOfValues()
{
    ProduzioneListino produzione({col("A", FieldKind::String, 5), col("B", FieldKind::String, 5)}, opzioni());
    // Two columns and one value: the row is refused with an Error instead of being listed with a
    // cell missing.
    QVERIFY_THROWS_EXCEPTION(Error, produzione.righeDi({{QStringLiteral("solo uno"), 0}}));
}

QTEST_GUILESS_MAIN(TestTextListing)
#include "tst_textlisting.moc"
