// The last page of the text listing with page numbering, whatever room its last row leaves: the
// footer (dashes, "Pagina N° n") on its last two lines when two lines remain after the padding,
// none when a page of few lines has a single line left; no page ever longer than R lines. And a
// memo with empty lines between its texts, listed line for line down to its last text.

#include "output/report/ListinoTesto.h"

#include <QtTest>

using namespace lp;

namespace {

ColonnaStampa colonna(const QString& nome, FieldKind tipo, int larghezza)
{
    ColonnaStampa c;
    c.nome = nome;
    c.tipo = tipo;
    c.larghezza = larghezza;
    return c;
}

OpzioniListino opzioni(bool memo)
{
    OpzioniListino o;
    o.titolo = QStringLiteral("Ditta: ALFA Tabella: PROVA  Data: 02/01/2027");
    o.note = QStringLiteral("note");
    o.memoEstesi = memo;
    return o;
}

std::vector<RigaStampa> codici(int quante)
{
    std::vector<RigaStampa> righe;
    for (int i = 1; i <= quante; ++i)
        righe.push_back({{QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), 0}});
    return righe;
}

QString piede(int pagina) { return QStringLiteral("Pagina N\u00B0 %1").arg(pagina); }

} // namespace

class TestListingLastPage : public QObject {
    Q_OBJECT

private slots:
    void footerOfTheLastPage_data();
    void footerOfTheLastPage();
    void memoLinesAfterAnEmptyLine_data();
    void memoLinesAfterAnEmptyLine();
};

void TestListingLastPage::footerOfTheLastPage_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("rows");
    // Lines of the last page, and whether it ends with the footer.
    QTest::addColumn<int>("lastPageLines");
    QTest::addColumn<bool>("lastFooter");
    // R = 7: after a page break the header and one row take lines 1 to 6, leaving R - line = 1:
    // no room for the two footer lines, the page ends with its row.
    QTest::newRow("R=7, one line left") << 7 << 3 << 6 << false;
    QTest::newRow("R=7, one row") << 7 << 1 << 6 << false;
    // R = 8 and 9: the last page padded to R - 2, the footer on lines R - 1 and R.
    QTest::newRow("R=8") << 8 << 3 << 8 << true;
    QTest::newRow("R=9") << 9 << 5 << 9 << true;
    QTest::newRow("R=51, a partial last page") << 51 << 60 << 51 << true;
    QTest::newRow("R=51, no rows") << 51 << 0 << 51 << true;
}

void TestListingLastPage::footerOfTheLastPage()
{
    QFETCH(int, r);
    QFETCH(int, rows);
    QFETCH(int, lastPageLines);
    QFETCH(bool, lastFooter);
    const std::vector<ColonnaStampa> colonne{colonna(QStringLiteral("CODICE"), FieldKind::String, 6)};
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, codici(rows), opzioni(false), r, true);
    QVERIFY(!pagine.empty());
    QStringList elencate;
    for (const PaginaListino& p : pagine) {
        QVERIFY2(int(p.righe.size()) <= r, qPrintable(QStringLiteral("page %1 has %2 lines").arg(p.numero).arg(p.righe.size())));
        for (const QString& riga : p.righe)
            if (riga.startsWith(QStringLiteral("|R")))
                elencate << riga.mid(1, 3);
        // A footer, wherever there is one, closes its page and names it.
        for (size_t i = 0; i < p.righe.size(); ++i)
            if (p.righe[i].startsWith(QStringLiteral("Pagina")))
                QCOMPARE(p.righe[i], piede(p.numero));
    }
    QCOMPARE(elencate.size(), rows);
    if (rows > 0)
        QCOMPARE(elencate.last(), QStringLiteral("R%1").arg(rows, 2, 10, QLatin1Char('0')));
    const PaginaListino& ultima = pagine.back();
    QCOMPARE(int(ultima.righe.size()), lastPageLines);
    if (lastFooter) {
        QCOMPARE(ultima.righe.back(), piede(ultima.numero));
        QCOMPARE(ultima.righe[ultima.righe.size() - 2], QString(8, u'-'));
    } else {
        QVERIFY(!ultima.righe.back().startsWith(QStringLiteral("Pagina")));
        QCOMPARE(ultima.righe.back(), QStringLiteral("|R%1   |").arg(rows, 2, 10, QLatin1Char('0')));
    }
}

void TestListingLastPage::memoLinesAfterAnEmptyLine_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("one empty line between") << QStringLiteral("riga uno\r\n\r\nriga tre dopo una vuota") << 10
                                            << QStringList{"riga uno", "", "riga tre", "dopo una", "vuota"};
    QTest::newRow("two empty lines between") << QStringLiteral("a\r\n\r\n\r\nb") << 5 << QStringList{"a", "", "", "b"};
    QTest::newRow("empty lines at the end") << QStringLiteral("a b\r\n\r\n") << 5 << QStringList{"a b"};
    QTest::newRow("an empty line first") << QStringLiteral("\r\nfine") << 5 << QStringList{"", "fine"};
}

// The row takes one listing line per memo line down to the last text; the other column is blank
// after the first.
void TestListingLastPage::memoLinesAfterAnEmptyLine()
{
    QFETCH(QString, memo);
    QFETCH(int, width);
    QFETCH(QStringList, cells);
    const std::vector<ColonnaStampa> colonne{colonna(QStringLiteral("ID"), FieldKind::Integer, 2),
                                             colonna(QStringLiteral("NOTE"), FieldKind::Memo, width)};
    const RigaStampa riga{{QStringLiteral("7"), 7}, {memo, 0}};
    QCOMPARE(DeterminaNumeroMassimoRighe(colonne, riga, opzioni(true)), int(cells.size()));
    ProduzioneListino produzione(colonne, opzioni(true));
    const std::vector<QString> righe = produzione.righeDi(riga);
    QCOMPARE(int(righe.size()), int(cells.size()));
    for (int k = 0; k < cells.size(); ++k) {
        const QString id = k == 0 ? QStringLiteral("7 ") : QStringLiteral("  ");
        QCOMPARE(righe[size_t(k)], u'|' + id + u'|' + cells[k].leftJustified(width, u' ') + u'|');
    }
}

QTEST_GUILESS_MAIN(TestListingLastPage)
#include "tst_listinglastpage.moc"
