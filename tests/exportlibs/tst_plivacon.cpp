// The converter "Plivacon.dll" loaded by name: CSVToXLS on files as the text writer writes them
// (Windows-1252, ";", CR LF, number texts of the library's conventions, fixed-length padding) and
// as other programs write them (quotes, separators and line breaks inside quotes), read back by
// xlrd; the reading rules as tables; sources and destinations that fail.

#include "platform/CodePage.h"
#include "platform/Library.h"
#include "suite/plivacon/LetturaCsv.h"
#include "tests/exportlibs/LetturaFoglio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>

namespace {

using FunzioneConversione = std::int32_t (*)(const char*, const char*, const char*);

// Opened without the Text flag, so CR LF and LF reach the disk as given, and an existing file is
// truncated. The bytes are flushed when f goes out of scope, before the converter opens the file
// by name. A failed QVERIFY leaves this helper but not the test that called it.
void scriviFile(const QString& nome, const QByteArray& contenuto)
{
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

} // namespace

// The table tests call the reading functions of plivacon directly. The conversion tests go through
// the function pointer, as a program loading the library would, and judge the workbook by reading
// it back.
class TestPlivacon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void numeri_data();
    void numeri();
    void date_data();
    void date();
    void campi_data();
    void campi();
    void conversione();
    void cifreDiOgniNumero();
    void settantamilaRighe();
    void fallimenti_data();
    void fallimenti();

private:
    // Kept as a member because m_converti points into the loaded library and is called by later
    // tests.
    lp::Library m_libreria;
    // Null until initTestCase resolves it. When initTestCase fails, Qt Test does not run the test
    // functions, so none calls through the null pointer.
    FunzioneConversione m_converti = nullptr;
};

void TestPlivacon::initTestCase()
{
    QVERIFY2(m_libreria.load(QStringLiteral("Plivacon.dll")), qPrintable(m_libreria.errorString()));
    m_converti = m_libreria.resolveAs<FunzioneConversione>("CSVToXLS");
    QVERIFY(m_converti);
}

// Where "numero" is false the text has to be refused, and the 0.0 beside it is a filler that is
// not compared.
void TestPlivacon::numeri_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<double>("valore");
    // Points group thousands and the comma starts the decimals: the point is dropped and
    // "1.234,50" gives 1234.5.
    QTest::newRow("two decimals grouped") << "1.234,50" << true << 1234.5;
    QTest::newRow("millions") << "-12.345.678,01" << true << -12345678.01;
    // A point followed by exactly three digits is a group, so this is 1235 and not 1.235.
    QTest::newRow("no decimals grouped") << "1.235" << true << 1235.0;
    QTest::newRow("plain integer") << "12345" << true << 12345.0;
    QTest::newRow("plain decimal") << "3,5" << true << 3.5;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("below one") << "0,25" << true << 0.25;
    QTest::newRow("right-aligned in fixed length") << "    1.234,50" << true << 1234.5;
    // Read as 123 the code would lose its zeros. "0" and "0,25" above stay numbers, so what makes
    // a text is a leading zero with another digit after it.
    QTest::newRow("lot code with zeros") << "00123" << false << 0.0;
    // One digit after the point is no group of three, and the point is not taken as a decimal sign
    // either.
    QTest::newRow("point as decimal") << "1.5" << false << 0.0;
    QTest::newRow("group of four") << "1.2345" << false << 0.0;
    QTest::newRow("first group too long") << "1234.567" << false << 0.0;
    QTest::newRow("trailing comma") << "12," << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("text") << "CTR-12" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("minus alone") << "-" << false << 0.0;
    // A double would hold this integer exactly, being below 2^53, yet it is refused: the limit
    // goes by the count of digits, and fifteen pass further down.
    QTest::newRow("sixteen digits") << "1234567890123456" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    // A number a double does not hold stays its text, digit for digit.
    QTest::newRow("NUMERIC(18,2) beyond a double") << "1234567890123456,78" << false << 0.0;
    // The points do not count, the digits do: 16 before the comma and 2 after make 18.
    QTest::newRow("the same grouped") << "-1.234.567.890.123.456,78" << false << 0.0;
    // The nearest double is 9007199254740992, so as a number the last digit would change from 3 to
    // 2.
    QTest::newRow("2^53 + 1") << "9007199254740993" << false << 0.0;
    QTest::newRow("19-digit integer") << "1234567890123456789" << false << 0.0;
    // There is one significant digit here, but the zeros after the comma count towards the limit
    // as well.
    QTest::newRow("sixteen places below one") << "0,0000000000000001" << false << 0.0;
    QTest::newRow("fifteen digits grouped") << "999.999.999.999.999" << true << 999999999999999.0;
    // Nine digits before the comma and six after make fifteen, the most that these rows accept.
    QTest::newRow("fifteen digits with decimals") << "-999999999,999999" << true << -999999999.999999;
    QTest::newRow("six places") << "1,123456" << true << 1.123456;
    QTest::newRow("trailing zeros of a scale") << "0,100000" << true << 0.1;
}

void TestPlivacon::numeri()
{
    QFETCH(QString, testo);
    QFETCH(bool, numero);
    QFETCH(double, valore);
    const auto n = plivacon::numeroDaTesto(testo);
    QCOMPARE(n.has_value(), numero);
    // The comparison above has already returned if the two disagree, so n holds a value here.
    // QCOMPARE on doubles allows a small relative difference; cifreDiOgniNumero compares exactly.
    if (numero)
        QCOMPARE(*n, valore);
}

// An invalid QDate() stands for "not a date": the test turns isValid() into the expected
// has_value().
void TestPlivacon::date_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");
    QTest::newRow("date") << "15/03/2024" << QDate(2024, 3, 15);
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    // The shape is right but the day does not exist, so the calendar is checked and not just the
    // pattern.
    QTest::newRow("no such day") << "30/02/2024" << QDate();
    QTest::newRow("short year") << "15/03/24" << QDate();
    QTest::newRow("other order") << "2024/03/15" << QDate();
}

void TestPlivacon::date()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    const auto d = plivacon::dataDaTesto(testo);
    QCOMPARE(d.has_value(), data.isValid());
    if (d)
        QCOMPARE(*d, data);
}

// Each row gives a text, its separator and the records expected, one string list per record.
void TestPlivacon::campi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("separatore");
    QTest::addColumn<QList<QStringList>>("record");
    using R = QList<QStringList>;
    QTest::newRow("plain") << "a;b;c\r\n1;2;3\r\n" << ";" << R{{"a", "b", "c"}, {"1", "2", "3"}};
    // The last record counts without a line break, while in the row above the final CR LF adds no
    // empty record.
    QTest::newRow("no final line break") << "a;b\r\n1;2" << ";" << R{{"a", "b"}, {"1", "2"}};
    QTest::newRow("LF only") << "a;b\n1;2\n" << ";" << R{{"a", "b"}, {"1", "2"}};
    // Two separators delimit three fields, all empty.
    QTest::newRow("empty fields") << ";;\r\n" << ";" << R{{"", "", ""}};
    QTest::newRow("trailing separator") << "a;\r\n" << ";" << R{{"a", ""}};
    // An empty line is not skipped: it is a record with one empty field.
    QTest::newRow("empty line") << "a\r\n\r\nb\r\n" << ";" << R{{"a"}, {""}, {"b"}};
    QTest::newRow("quoted separator") << "\"a;b\";c\r\n" << ";" << R{{"a;b", "c"}};
    QTest::newRow("quoted line break") << "\"riga 1\r\nriga 2\";x\r\n" << ";" << R{{"riga 1\r\nriga 2", "x"}};
    // Inside quotes a doubled quote stands for one, so the first field is 12" pelle. The second,
    // just an opening and a closing quote, is empty.
    QTest::newRow("doubled quote") << "\"12\"\" pelle\";\"\"\r\n" << ";" << R{{"12\" pelle", ""}};
    // A quote opens a quoted field only at the start of the field; further in it is an ordinary
    // character.
    QTest::newRow("quote inside a field") << "12\" pelle;x\r\n" << ";" << R{{"12\" pelle", "x"}};
    QTest::newRow("text after closing quote") << "\"ab\"cd;x\r\n" << ";" << R{{"abcd", "x"}};
    // Without a closing quote the separator and the line break belong to the field, up to the end
    // of the text.
    QTest::newRow("unclosed quote") << "\"abc;def\r\n" << ";" << R{{"abc;def\r\n"}};
    QTest::newRow("pipe") << "a|b;c\r\n" << "|" << R{{"a", "b;c"}};
    QTest::newRow("tab") << "a\tb\r\n" << "\t" << R{{"a", "b"}};
}

void TestPlivacon::campi()
{
    QFETCH(QString, testo);
    QFETCH(QString, separatore);
    QFETCH(QList<QStringList>, record);
    QCOMPARE(plivacon::leggiCsv(testo, separatore[0]), record);
    // Fed a character at a time, as a file read in blocks cut anywhere.
    QList<QStringList> aPezzi;
    // One reader takes the whole text, so its state has to last from one call to the next.
    plivacon::LetturaCsv l(separatore[0]);
    const auto ricevi = [&](const QStringList& c) {
        aPezzi << c;
        return true;
    };
    // Here CR and LF, or the two halves of a doubled quote, arrive in separate calls, and the
    // records must still equal those of leggiCsv.
    for (QChar c : testo)
        l.aggiungi(QStringView(&c, 1), ricevi);
    // Hands over the record still open at the end, as in the rows "no final line break" and
    // "unclosed quote".
    l.fine(ricevi);
    QCOMPARE(aPezzi, record);
}

void TestPlivacon::conversione()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("LOTTIPEL.csv"));
    const QString xls = dir.filePath(QStringLiteral("LOTTIPEL.xls"));
    // The accented letter and the euro sign become single Windows-1252 bytes. The first lot's note
    // has a line break inside quotes, so five lines of text make four rows: the header and three
    // lots.
    scriviFile(csv, lp::toWin1252(QStringLiteral(
                        "ID;NUMEROLOTTO;DATAARRIVO;PREZZOACQUISTO;CARICATORE;NOTE\r\n"
                        "1;00123;15/03/2024;    1.234,50;Conc. d´Arno è €;\"prima; riga\r\nseconda \"\"due\"\"\"\r\n"
                        "2;07919;16/03/2024;;Rossi;12\" pelle\r\n"
                        "3;;;-0,75;;\r\n")));
    QCOMPARE(m_converti(lp::toWin1252(csv).constData(), lp::toWin1252(xls).constData(), ";"), 1);
    const auto fogli = exporttest::leggiFoglio(xls);
    QVERIFY(fogli);
    QCOMPARE(fogli->size(), size_t(1));
    const auto& f = fogli->front();
    QCOMPARE(f.righe.size(), size_t(4));
    QCOMPARE(f.cella(0, 3).valore.toString(), QStringLiteral("PREZZOACQUISTO"));
    QVERIFY(f.cella(0, 3).grassetto);
    // "tipo" is the cell type the reader reports: "n" number, "s" text, "d" date, empty for an
    // empty cell. An invalid "valore" means that the type alone is checked.
    struct Atteso {
        int riga, colonna;
        const char* tipo;
        QVariant valore;
    };
    const Atteso attesi[] = {
        {1, 0, "n", 1.0}, {1, 1, "s", "00123"}, {1, 2, "d", "2024-03-15T00:00:00"}, {1, 3, "n", 1234.5},
        {1, 4, "s", QStringLiteral("Conc. d´Arno è €")}, {1, 5, "s", "prima; riga\r\nseconda \"due\""},
        {2, 1, "s", "07919"}, {2, 3, "", QVariant()}, {2, 5, "s", "12\" pelle"},
        {3, 0, "n", 3.0}, {3, 1, "", QVariant()}, {3, 3, "n", -0.75},
    };
    for (const Atteso& a : attesi) {
        const auto& c = f.cella(a.riga, a.colonna);
        const QString dove = QStringLiteral("row %1 column %2").arg(a.riga).arg(a.colonna);
        QVERIFY2(c.tipo == QLatin1String(a.tipo), qPrintable(dove + u' ' + c.tipo));
        if (a.valore.isValid()) {
            // Compared as variants and, failing that, as text, so the expected value need not have
            // the very type the reader returns.
            QVERIFY2(c.valore == a.valore || c.valore.toString() == a.valore.toString(), qPrintable(dove + u' ' + c.valore.toString()));
            QVERIFY(!c.grassetto);
        }
    }
    // The source stays: deleting it is the program's business.
    QVERIFY(QFile::exists(csv));

    // An empty file (zero rows, headers suppressed) gives a workbook with one empty sheet.
    scriviFile(csv, QByteArray());
    // The same workbook name is used again, so the rows of the first conversion must be gone as
    // well.
    QCOMPARE(m_converti(lp::toWin1252(csv).constData(), lp::toWin1252(xls).constData(), ";"), 1);
    const auto vuoto = exporttest::leggiFoglio(xls);
    QVERIFY(vuoto);
    QCOMPARE(vuoto->size(), size_t(1));
    QVERIFY(vuoto->front().righe.empty());
}

// The numbers of the hard values as the text writer writes them: those a double holds become
// numbers with every digit, the others stay their text, as the export library writes them.
void TestPlivacon::cifreDiOgniNumero()
{
    // Asked before anything is converted; "x.xls" is not a file made here, its name just tells the
    // format to be read.
    if (!exporttest::lettoreDisponibile(QStringLiteral("x.xls")))
        QSKIP("python3-xlrd is not installed");
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("VALORI.csv"));
    const QString xls = dir.filePath(QStringLiteral("VALORI.xls"));
    scriviFile(csv, "IMPORTO;QUOTA;GRANDE;PREZZO\r\n"
                    "1234567890123456,78;1,123456;9007199254740993;1.234.567,89\r\n"
                    "-1234567890123456,78;0,100000;1234567890123456789;-0,01\r\n"
                    "12.345.678.901.234,56;-999999999,999999;-9223372036854775808;0,00\r\n");
    QCOMPARE(m_converti(lp::toWin1252(csv).constData(), lp::toWin1252(xls).constData(), ";"), 1);
    const auto fogli = exporttest::leggiFoglio(xls);
    QVERIFY(fogli && fogli->size() == 1);
    const auto& f = fogli->front();
    // Each entry is the cell type, a colon and the value. In the last row "12.345.678.901.234,56"
    // has 14 + 2 = 16 digits, one too many, so it stays a text and keeps its points.
    const QList<QStringList> attesi = {
        {"s:1234567890123456,78", "n:1.123456", "s:9007199254740993", "n:1234567.89"},
        {"s:-1234567890123456,78", "n:0.1", "s:1234567890123456789", "n:-0.01"},
        {"s:12.345.678.901.234,56", "n:-999999999.999999", "s:-9223372036854775808", "n:0"},
    };
    for (int r = 0; r < attesi.size(); ++r)
        for (int c = 0; c < attesi[r].size(); ++c) {
            // Row 0 of the sheet is the header, hence r + 1.
            const auto& cella = f.cella(r + 1, c);
            const QString tipo = attesi[r][c].section(u':', 0, 0), valore = attesi[r][c].section(u':', 1);
            const QString dove = QStringLiteral("row %1 column %2: %3 %4").arg(r + 1).arg(c).arg(cella.tipo, cella.valore.toString());
            QVERIFY2(cella.tipo == tipo, qPrintable(dove));
            // Numbers are compared with ==, with no tolerance, so a digit lost on the way to the
            // workbook shows.
            if (tipo == QLatin1String("n"))
                QVERIFY2(cella.valore.toDouble() == valore.toDouble(), qPrintable(dove));
            else
                QVERIFY2(cella.valore.toString() == valore, qPrintable(dove));
        }
}

// An xls sheet holds 65536 rows. The first takes the header and records 1 to 65535; the second
// repeats the header and takes the other 4465, so 4466 rows.
void TestPlivacon::settantamilaRighe()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("G.csv"));
    QByteArray testo = "ID|PESO\r\n";
    // Record i reads "i|i,5", so a cell's value tells which record landed there.
    for (int i = 1; i <= 70000; ++i)
        testo += QByteArray::number(i) + "|" + QByteArray::number(i) + ",5\r\n";
    scriviFile(csv, testo);
    const QString xls = dir.filePath(QStringLiteral("G.xls"));
    QCOMPARE(m_converti(csv.toLocal8Bit().constData(), xls.toLocal8Bit().constData(), "|"), 1);
    const auto fogli = exporttest::leggiFoglio(xls);
    QVERIFY(fogli);
    QCOMPARE(fogli->size(), size_t(2));
    QCOMPARE((*fogli)[0].righe.size(), size_t(65536));
    QCOMPARE((*fogli)[1].righe.size(), size_t(70000 - 65535 + 1));
    QCOMPARE((*fogli)[1].cella(0, 1).valore.toString(), QStringLiteral("PESO"));
    QVERIFY((*fogli)[1].cella(0, 1).grassetto);
    // The first record after the repeated header is number 65536: none is lost or doubled where
    // the sheets meet.
    QCOMPARE((*fogli)[1].cella(1, 0).valore.toDouble(), 65536.0);
    QCOMPARE((*fogli)[1].righe.back()[1].valore.toDouble(), 70000.5);
}

// The results expected: 0 when the source cannot be read, -1 when the workbook cannot be written,
// -2 when the arguments are unusable.
void TestPlivacon::fallimenti_data()
{
    QTest::addColumn<QString>("sorgente");      // relative to the temporary folder
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<QByteArray>("separatore");
    QTest::addColumn<int>("esito");
    QTest::newRow("source missing") << "manca.csv" << "X.xls" << QByteArray(";") << 0;
    QTest::newRow("source is a folder") << "sub" << "X.xls" << QByteArray(";") << 0;
    QTest::newRow("destination folder missing") << "ok.csv" << "manca/X.xls" << QByteArray(";") << -1;
    QTest::newRow("destination folder is a file") << "ok.csv" << "ok.csv/X.xls" << QByteArray(";") << -1;
    QTest::newRow("destination is a folder") << "ok.csv" << "sub" << QByteArray(";") << -1;
    QTest::newRow("quote as separator") << "ok.csv" << "X.xls" << QByteArray("\"") << -2;
    QTest::newRow("no source") << "" << "X.xls" << QByteArray(";") << -2;
    QTest::newRow("no destination") << "ok.csv" << "" << QByteArray(";") << -2;
    // The 301 fields of largo.csv exceed the 256 columns of an xls sheet. The line before it is
    // fine, so the failure comes after a good record.
    QTest::newRow("more columns than the format holds") << "largo.csv" << "X.xls" << QByteArray(";") << -1;
}

// Besides the result, checks that a failed conversion leaves the folder as it was, with no partial
// workbook.
void TestPlivacon::fallimenti()
{
    QFETCH(QString, sorgente);
    QFETCH(QString, destinazione);
    QFETCH(QByteArray, separatore);
    QFETCH(int, esito);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    scriviFile(dir.filePath(QStringLiteral("ok.csv")), "A;B\r\n1;2\r\n");
    scriviFile(dir.filePath(QStringLiteral("largo.csv")), "A\r\n" + QByteArray("x;").repeated(300) + "\r\n");
    // Hidden entries are listed too, so a leftover work file with a dot name would be noticed.
    const QStringList prima = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // An empty name in the table becomes a null pointer in the call, not an empty string.
    const QByteArray s = sorgente.isEmpty() ? QByteArray() : lp::toWin1252(dir.filePath(sorgente));
    const QByteArray d = destinazione.isEmpty() ? QByteArray() : lp::toWin1252(dir.filePath(destinazione));
    QCOMPARE(m_converti(s.isNull() ? nullptr : s.constData(), d.isNull() ? nullptr : d.constData(), separatore.constData()),
             esito);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), prima);
    // The comparison above sees "sub" as a name; this looks inside it, for the row that gives the
    // folder as destination.
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());
    QCOMPARE(m_converti(nullptr, nullptr, nullptr), -2);
}

// No window is opened, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPlivacon)
#include "tst_plivacon.moc"
