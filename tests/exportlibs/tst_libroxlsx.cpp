// The newer spreadsheet format's writer: typed cells and the bold header read back by openpyxl,
// numbers with every digit of their double, texts that XML and the format treat specially,
// cells refused, the zip archive checked by Python's zipfile, and an entry beyond 4 GiB.

#include "suite/xls/ArchivioZip.h"
#include "suite/xls/LibroXlsx.h"
#include "tests/exportlibs/LetturaFoglio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using exporttest::Foglio;

namespace {

// A file that cannot be read gives an empty list and a warning, so the tests compare the number of
// sheets before they index one: a failed QCOMPARE leaves the test function there.
std::vector<Foglio> rilettura(const QString& file)
{
    QString errore;
    auto fogli = exporttest::leggiFoglio(file, &errore);
    if (!fogli)
        qWarning().noquote() << errore;
    return fogli ? *fogli : std::vector<Foglio>{};
}

// Python's zipfile on the archive: the names and sizes of its entries, then "ok" when every
// entry's checksum holds, or the reader's complaint.
QString esameZip(const QString& file)
{
    QProcess p;
    // The path travels as its own argument and reaches the script as sys.argv[1], so no shell
    // quoting is involved.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "for i in z.infolist(): print(i.filename, i.file_size)\n"
                            "bad = z.testzip()\n"
                            "print('ok' if bad is None else 'bad ' + bad)\n"),
             file});
    // Ten minutes rather than QProcess's default of 30 seconds, because testzip decompresses each
    // entry whole, one of them beyond 4 GiB. A Python that cannot be started ends here too.
    if (!p.waitForFinished(600000))
        return QStringLiteral("zipfile did not end");
    // The error stream follows the normal output, so a Python traceback lands in the returned
    // text, which then no longer ends in "ok" and shows up in the failing test's message.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each test with the function of
// the same name plus "_data", whose rows it receives one at a time through QFETCH. Renaming one of
// a pair without the other breaks that link.
class TestLibroXlsx : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void celleTipizzate();
    void numeriCifraPerCifra_data();
    void numeriCifraPerCifra();
    void testiSpeciali_data();
    void testiSpeciali();
    void celleRifiutate_data();
    void celleRifiutate();
    void archivioIntegro();
    void voceOltre4GiB();
};

void TestLibroXlsx::initTestCase()
{
    // A skip inside initTestCase skips the whole class, the zip test that needs no openpyxl
    // included.
    if (!exporttest::lettoreDisponibile(QStringLiteral("x.xlsx")))
        QSKIP("python3-openpyxl is not installed");
}

void TestLibroXlsx::celleTipizzate()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tipi.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    xls::LibroXlsx libro(out);
    libro.nuovoFoglio(QStringLiteral("Foglio1"), {10, 30});
    libro.testo(0, 0, u"ID", xls::Stile::Intestazione);
    libro.testo(0, 1, u"NOTE", xls::Stile::Intestazione);
    libro.numero(1, 0, 1);
    libro.testo(1, 1, u"Pelle bovina ´ è € œ Ÿ");
    // Dates go in as day serials: 45366 is 15 March 2024, the fraction .5729166667 is 13.75 hours,
    // that is 13:45, and 0.25 alone is 06:00. The style is what makes the reader return a date
    // instead of a number.
    libro.numero(1, 2, 45366, xls::Stile::Data);
    libro.numero(1, 3, 45366.5729166667, xls::Stile::DataOra);
    libro.numero(1, 4, 0.25, xls::Stile::Ora);
    libro.booleano(1, 5, true);
    // Columns count from zero, so 27 is column AB and its cell reference needs two letters.
    libro.numero(3, 27, -1234.5);   // a row and columns left out
    // From here cells go to the second sheet, where positions start again at the first row
    // although the first sheet had reached row 3.
    libro.nuovoFoglio(QStringLiteral("Lotti [2024]: A&B <x>"));
    libro.testo(0, 0, u"secondo");
    // The workbook is ended first, while its file is still open, and the file is closed next so
    // that buffered bytes are on disk before another process reads it.
    QVERIFY(libro.chiudi());
    out.close();

    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(2));
    const Foglio& f = fogli[0];
    QCOMPARE(f.nome, QStringLiteral("Foglio1"));
    QCOMPARE(f.cella(0, 0).valore.toString(), QStringLiteral("ID"));
    QVERIFY(f.cella(0, 1).grassetto);
    QCOMPARE(f.cella(1, 0).tipo, QStringLiteral("n"));
    QCOMPARE(f.cella(1, 0).valore.toDouble(), 1.0);
    QVERIFY(!f.cella(1, 0).grassetto);
    QCOMPARE(f.cella(1, 1).valore.toString(), QStringLiteral("Pelle bovina ´ è € œ Ÿ"));
    QCOMPARE(f.cella(1, 2).tipo, QStringLiteral("d"));
    QCOMPARE(f.cella(1, 2).valore.toString(), QStringLiteral("2024-03-15T00:00:00"));
    QCOMPARE(f.cella(1, 2).formato, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(f.cella(1, 3).valore.toString(), QStringLiteral("2024-03-15T13:45:00"));
    QCOMPARE(f.cella(1, 3).formato, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    QCOMPARE(f.cella(1, 4).valore.toString(), QStringLiteral("06:00:00"));
    QCOMPARE(f.cella(1, 5).tipo, QStringLiteral("b"));
    QCOMPARE(f.cella(1, 5).valore.toBool(), true);
    // An empty type marks a cell that was not written: row 2 was left out whole, and column 26
    // lies just before the one written in row 3.
    QCOMPARE(f.cella(2, 0).tipo, QString());
    QCOMPARE(f.cella(3, 26).tipo, QString());
    QCOMPARE(f.cella(3, 27).valore.toDouble(), -1234.5);
    // Both brackets and the colon, which a sheet name may not contain, each come back as an
    // underscore, while the ampersand and angle brackets survive.
    QCOMPARE(fogli[1].nome, QStringLiteral("Lotti _2024__ A&B <x>"));
    QCOMPARE(fogli[1].cella(0, 0).valore.toString(), QStringLiteral("secondo"));
}

void TestLibroXlsx::numeriCifraPerCifra_data()
{
    QTest::addColumn<double>("valore");
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    QTest::newRow("its opposite") << -std::numeric_limits<double>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("smallest of all") << std::numeric_limits<double>::denorm_min();
    // This sum needs all 17 digits, 0.30000000000000004; with 16 it would read back as 0.3, a
    // different double.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("a third") << 1.0 / 3.0;
    QTest::newRow("a float's 0.1") << double(0.1f);
    QTest::newRow("2^53") << 9007199254740992.0;
    QTest::newRow("2^62") << 4611686018427387904.0;
    QTest::newRow("1e21") << 1e21;
    QTest::newRow("a price") << 1234.5;
    QTest::newRow("zero") << 0.0;
}

// Every finite double reads back as itself: its shortest round-trip text, 17 digits at most.
void TestLibroXlsx::numeriCifraPerCifra()
{
    QFETCH(double, valore);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("numeri.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    xls::LibroXlsx libro(out);
    libro.nuovoFoglio(QStringLiteral("Foglio1"));
    libro.numero(0, 0, valore);
    QVERIFY(libro.chiudi());
    out.close();
    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(1));
    // The type is checked before the value because an empty cell would also convert to 0 and let
    // the "zero" row pass.
    QCOMPARE(fogli[0].cella(0, 0).tipo, QStringLiteral("n"));
    const double letto = fogli[0].cella(0, 0).valore.toDouble();
    // Compared with == because QCOMPARE on doubles is approximate and would accept 0.3 for 0.1 +
    // 0.2. The message prints 17 digits so that two neighbouring doubles look different.
    QVERIFY2(letto == valore, qPrintable(QStringLiteral("%1 read %2").arg(valore, 0, 'g', 17).arg(letto, 0, 'g', 17)));
}

void TestLibroXlsx::testiSpeciali_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("letto");
    QTest::newRow("XML's own characters") << "a & b < c > d \"e\" 'f'" << "a & b < c > d \"e\" 'f'";
    // An XML parser turns a literal CR LF into a single LF, so the CR survives only if it is
    // written in an escaped form.
    QTest::newRow("CR LF") << "prima riga\r\nseconda riga" << "prima riga\r\nseconda riga";
    // The format reads _x000D_ inside a text as an escaped carriage return, so a text that really
    // contains those characters must have them escaped to come back unchanged.
    QTest::newRow("a written character escape") << "x_x000D_y _x41_ _X0041_" << "x_x000D_y _x41_ _X0041_";
    QTest::newRow("spaces around") << "  spazi  " << "  spazi  ";
    QTest::newRow("tab and line feed") << "\ttab\nriga" << "\ttab\nriga";
    // The emoji lies beyond U+FFFF and takes two QChars, which must reach the file as one
    // character.
    QTest::newRow("beyond the code page") << "Ω greco, 😀 faccina" << "Ω greco, 😀 faccina";
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // unsplit, the b after \x01 would become part of the character's code. XML 1.0 cannot hold
    // either control character.
    QTest::newRow("control characters left out") << QString("a\x01" "b\x1F" "c") << "abc";
    // é takes two bytes in UTF-8, so this row also shows that the cut at 32,767 counts characters,
    // not bytes.
    QTest::newRow("longer than a cell") << QString(40000, u'é') << QString(32767, u'é');
}

void TestLibroXlsx::testiSpeciali()
{
    QFETCH(QString, testo);
    QFETCH(QString, letto);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testi.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    xls::LibroXlsx libro(out);
    libro.nuovoFoglio(QStringLiteral("Foglio1"));
    libro.testo(0, 0, testo);
    // A second cell shows that the special text before it did not spoil what follows.
    libro.testo(0, 1, u"dopo");
    QVERIFY(libro.chiudi());
    out.close();
    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(1));
    QCOMPARE(fogli[0].cella(0, 0).tipo, QStringLiteral("s"));
    QCOMPARE(fogli[0].cella(0, 0).valore.toString(), letto);
    QCOMPARE(fogli[0].cella(0, 1).valore.toString(), QStringLiteral("dopo"));
}

void TestLibroXlsx::celleRifiutate_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<double>("valore");
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each row is tried after a cell at row 5, column 2. The first two break the order of writing;
    // the rows at row 6 come after that cell, so their column or value is the sole reason for
    // refusal. Counted from zero, the last valid row is 1048575 and the last column 16383.
    QTest::newRow("before the last cell") << 4 << 0 << 1.0;
    QTest::newRow("the last cell again") << 5 << 2 << 1.0;
    QTest::newRow("beyond the last row") << 1048576 << 0 << 1.0;
    QTest::newRow("beyond the last column") << 6 << 16384 << 1.0;
    QTest::newRow("negative row") << -1 << 0 << 1.0;
    QTest::newRow("infinity") << 6 << 0 << inf;
    QTest::newRow("minus infinity") << 6 << 0 << -inf;
    QTest::newRow("not a number") << 6 << 0 << nan;
}

// A cell the writer cannot place, or a number no spreadsheet holds, fails the workbook.
void TestLibroXlsx::celleRifiutate()
{
    QFETCH(int, riga);
    QFETCH(int, colonna);
    QFETCH(double, valore);
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("rifiuto.xlsx")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    xls::LibroXlsx libro(out);
    libro.nuovoFoglio(QStringLiteral("Foglio1"));
    libro.numero(5, 2, 1);
    QVERIFY(libro.ok());
    libro.numero(riga, colonna, valore);
    QVERIFY(!libro.ok());
    // The failure lasts: a refused cell also makes the closing call return false.
    QVERIFY(!libro.chiudi());
}

// The archive of a workbook of 200,000 rows: the parts a reader looks for, every checksum right.
void TestLibroXlsx::archivioIntegro()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grande.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    xls::LibroXlsx libro(out);
    libro.nuovoFoglio(QStringLiteral("Foglio1"));
    for (int r = 0; r < 200000; ++r) {
        libro.numero(r, 0, r * 1.25);
        // 100003 is prime, so the first 100,003 rows get different numbers in scattered order, and
        // then the series repeats: row 1 gives 7919, row 100003 gives 0 again. The largest
        // product, 199999 * 7919 = 1,583,792,081, still fits an int.
        libro.testo(r, 1, QStringLiteral("lotto %1 è €").arg(r * 7919 % 100003));
    }
    libro.nuovoFoglio(QStringLiteral("Foglio2"));
    libro.testo(0, 0, u"fine");
    QVERIFY(libro.chiudi());
    out.close();
    const QString esame = esameZip(file);
    QVERIFY2(esame.endsWith(QLatin1String("ok\n")), qPrintable(esame));
    // The listing puts a space between name and size; searching with that space keeps a longer
    // name that merely begins the same way from matching.
    for (const char* parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
        QVERIFY2(esame.contains(QLatin1String(parte) + u' '), parte);
    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(2));
    QCOMPARE(fogli[0].righe.size(), size_t(200000));
    QCOMPARE(fogli[0].cella(199999, 0).valore.toDouble(), 199999 * 1.25);
    QCOMPARE(fogli[0].cella(199999, 1).valore.toString(), QStringLiteral("lotto %1 è €").arg(199999 * 7919 % 100003));
}

// An entry larger than 4 GiB gets the ZIP64 sizes, and the entry after it is found.
void TestLibroXlsx::voceOltre4GiB()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grande.zip"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The size is 4,294,979,641 bytes, past the 4,294,967,295 that a 32-bit size field can hold.
    // The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
    const qint64 dimensione = (qint64(1) << 32) + 12345;
    {
        xls::ArchivioZip zip(out);
        zip.apriVoce("grande.xml");
        const QByteArray blocco(1 << 20, 'x');
        qint64 scritti = 0;
        // Writes 4,096 blocks of 1 MiB, exactly 4 GiB, without holding the entry in memory; the
        // 12,345 bytes left over follow the loop.
        while (scritti + blocco.size() <= dimensione) {
            zip.scrivi(blocco);
            scritti += blocco.size();
        }
        zip.scrivi(blocco.left(dimensione - scritti));
        // Nothing ends the first entry explicitly, so opening the next one has to complete it,
        // sizes included.
        zip.apriVoce("piccola.xml");
        zip.scrivi("<fine/>");
        QVERIFY(zip.chiudi());
    }
    out.close();
    // The repeated byte compresses to under a hundredth, so it is the uncompressed size that
    // passes 4 GiB while the file on disk stays small.
    QVERIFY(QFileInfo(file).size() < dimensione / 100);
    const QString esame = esameZip(file);
    // The whole output is compared: names, order, both sizes (the small entry's text is 7 bytes),
    // the checksum verdict, and nothing on the error stream.
    QCOMPARE(esame, QStringLiteral("grande.xml %1\npiccola.xml 7\nok\n").arg(dimensione));
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLibroXlsx)
#include "tst_libroxlsx.moc"
