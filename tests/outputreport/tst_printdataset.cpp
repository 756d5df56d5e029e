// The printed dataset read into the listing's plain values: columns in column order with the
// engine's codes by field number, rows from the first one, the dataset's place and views
// restored afterwards.

#include "output/report/GenTabSt.h"
#include "output/report/StampaDaDataSet.h"
#include "platform/db/MemoryTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lp;

// The first case sends a table through ScorrimentoStampa into CreaListinoTesto and compares the
// stored lines with pages that ImpaginaListino makes from rows written by hand. A few literal
// lines are checked as well, so a layout error shared by both routes would still show.
class TestPrintDataSet : public QObject {
    Q_OBJECT
private slots:
    void columnsAndRows();
    void emptyDataSet();
};

namespace {

// Field numbers follow the order of the addFieldDef calls, and the tests rely on them: CODICE 0,
// PREZZO 1, NOTE 2, PEZZI 3. The cursor is not moved back afterwards, so a test that depends on
// the current row must position it itself.
void fill(MemoryTable& t)
{
    t.addFieldDef(QStringLiteral("CODICE"), FieldKind::String, 10);
    t.addFieldDef(QStringLiteral("PREZZO"), FieldKind::Float);
    t.addFieldDef(QStringLiteral("NOTE"), FieldKind::Memo);
    t.addFieldDef(QStringLiteral("PEZZI"), FieldKind::Integer);
    t.open();
    const char* note[] = {"uno due tre quattro", "", "breve"};
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.field(0)->setAsString(QStringLiteral("C%1").arg(i + 1));
        // 1000.25, 2000.5 and 3000.75 are exact in binary, so their sum of 6001.5 can be compared
        // without rounding trouble.
        t.field(1)->setValue(1000.25 * (i + 1));
        // The second row's memo is never assigned, which covers a field without a value; its
        // listing cell must be blank and the row must still take one line.
        if (*note[i])
            t.field(2)->setAsString(QString::fromLatin1(note[i]));
        t.field(3)->setValue(i + 1);
        t.post();
    }
}

} // namespace

void TestPrintDataSet::columnsAndRows()
{
    MemoryTable t;
    fill(t);
    t.fieldByName(QStringLiteral("NOTE"))->setDisplayWidth(10);
    t.fieldByName(QStringLiteral("PEZZI"))->setVisible(false);
    t.fieldByName(QStringLiteral("CODICE"))->setDisplayLabel(QStringLiteral("Codice articolo"));
    // After the move the column order is PREZZO, CODICE, NOTE, PEZZI while the field numbers stay
    // as they were. A lookup by column position would give PREZZO code 0 instead of 11.
    t.moveField(t.fieldByName(QStringLiteral("PREZZO")), 0);   // the user moved it first
    // Codes by field number: PREZZO is field 1 (two decimals, totalled), PEZZI field 3 (totalled).
    const std::vector<int> codici{0, 11, 0, 10};
    const std::vector<ColonnaStampa> colonne = ColonneStampaDi(t, codici);
    QCOMPARE(int(colonne.size()), 4);
    QCOMPARE(colonne[0].nome, QStringLiteral("PREZZO"));
    QCOMPARE(colonne[0].codice, 11);
    QCOMPARE(colonne[1].nome, QStringLiteral("CODICE"));
    QCOMPARE(colonne[1].etichetta, QStringLiteral("Codice articolo"));
    QCOMPARE(colonne[1].tipo, FieldKind::String);
    QCOMPARE(colonne[1].dimensione, 10);
    QCOMPARE(colonne[2].larghezza, 10);
    QVERIFY(!colonne[3].visibile);
    QCOMPARE(colonne[3].codice, 10);
    // Codes beyond those the engine keeps are 0.
    QCOMPARE(ColonneStampaDi(t, {0, 11})[3].codice, 0);

    // The cursor is parked on the middle row, C2. On the first or last row, a scan that forgot to
    // restore the position could pass by accident.
    t.first();
    t.next();
    QTemporaryDir dir;
    OpzioniListino opzioni;
    opzioni.titolo = QStringLiteral("Titolo");
    opzioni.memoEstesi = true;
    std::unique_ptr<TGenTabStForm> builder;
    // Put back after the listing is built, so the rest of the run does not depend on what the
    // builder does to the working directory.
    const QString cwd = QDir::currentPath();
    {
        // The enclosing block matters: controls and current row are restored when this object is
        // destroyed, and the checks after the block test just that. The builder is declared
        // outside, because its stored lines are read later.
        ScorrimentoStampa scorrimento(t);
        QVERIFY(t.controlsDisabled());
        builder = CreaListinoTesto(colonne, opzioni, scorrimento.sorgente(),
                                   {dir.path() + QStringLiteral("/"), QStringLiteral("001"), true,
                                    dir.filePath(QStringLiteral("plemora.ini"))});
    }
    QDir::setCurrent(cwd);
    QVERIFY(!t.controlsDisabled());
    QCOMPARE(t.fieldByName(QStringLiteral("CODICE"))->asString(), QStringLiteral("C2"));

    // Values stand in column order, each a text and a number. Hidden PEZZI still needs its value,
    // since a row must hold one value per column.
    const std::vector<RigaStampa> attese{
        {{QStringLiteral("1000,25"), 1000.25}, {QStringLiteral("C1"), 0}, {QStringLiteral("uno due tre quattro"), 0}, {QStringLiteral("1"), 1}},
        {{QStringLiteral("2000,5"), 2000.5}, {QStringLiteral("C2"), 0}, {QString(), 0}, {QStringLiteral("2"), 2}},
        {{QStringLiteral("3000,75"), 3000.75}, {QStringLiteral("C3"), 0}, {QStringLiteral("breve"), 0}, {QStringLiteral("3"), 3}}};
    const std::vector<PaginaListino> pagine = ImpaginaListino(colonne, attese, opzioni, 50, true);
    QStringList stored, expected;
    for (const QVariantList& r : builder->TabRigheT().rows())
        stored << r[3].toString();
    for (const QString& r : pagine[0].righe)
        expected << r;
    // Only the first expected page is compared, which is enough because the listing fits on it:
    // five heading lines, five lines of data, then dashes and totals at 10 and 11.
    QCOMPARE(stored, expected);
    QCOMPARE(stored[3], QStringLiteral("|PREZZO                |CODICE         |NOTE      |"));
    QCOMPARE(stored[5], QStringLiteral("|              1.000,25|C1             |uno due   |"));
    QCOMPARE(stored[8], QStringLiteral("|              2.000,50|C2             |          |"));
    QCOMPARE(stored[7], QStringLiteral("|                      |               |quattro   |"));
    QCOMPARE(stored[10], QString(stored[3].size(), u'-'));
    QCOMPARE(stored[11], QStringLiteral("|              6.001,50|               |          |"));
}

void TestPrintDataSet::emptyDataSet()
{
    MemoryTable t;
    t.addFieldDef(QStringLiteral("CODICE"), FieldKind::String, 10);
    t.open();
    // With no rows the first call must already return false, so a caller's loop ends without using
    // the row.
    ScorrimentoStampa scorrimento(t);
    RigaStampa riga;
    QVERIFY(!scorrimento(riga));
}

QTEST_GUILESS_MAIN(TestPrintDataSet)
#include "tst_printdataset.moc"
