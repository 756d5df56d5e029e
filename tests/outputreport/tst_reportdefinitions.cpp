// The report definitions written for the report library: whole files compared byte for byte
// with golden files, the column expressions and widths, the font line, and the writing itself
// (code page, failures, no half-written file).

#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/InOutError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace lp;

// Builds report definitions from columns and options, in memory or through a file, and checks both
// the text and what the disk looks like afterwards. The sample cases and file helpers below feed
// most tests: a case goes to CreaFileLSTAvanzato, and the result is compared with a golden file or
// searched for single lines. The failure tests first write a valid definition, then provoke an
// error and require the old bytes and no extra file in the folder. Tests that change permissions,
// the user or process limits undo this before their final checks, since a failed check returns at
// once.
class TestReportDefinitions : public QObject {
    Q_OBJECT
private slots:
    void goldenFiles_data();
    void goldenFiles();
    void hasTotals_data();
    void hasTotals();
    void textObjects_data();
    void textObjects();
    void columnExpression_data();
    void columnExpression();
    void columnWidth_data();
    void columnWidth();
    void fontLines();
    void gridOrderAndHiddenGridColumns();
    void quoteAndDegreeAreSingleBytes();
    void everyCodePageCharacterInANameIsWritten();
    void refusedCharactersLeaveNoFile_data();
    void refusedCharactersLeaveNoFile();
    void folderIsCreatedOneLevelOnly();
    void folderThatCannotBeCreated();
    void readOnlyFolderKeepsThePreviousDefinition();
    void writeFailingHalfwayKeepsThePreviousDefinition();
    void existingFolderAndFileAreFoundWhateverTheirCase();
    void threeHundredColumns();
    void windowStateAfterWriting();
};

namespace {

// Folder permissions do not bind the administrator: while this lives, an administrator runs
// as the unprivileged user "nobody".
struct ComeAltroUtente {
    // Read once, before the constructor body changes the effective user; the destructor could not
    // ask again, since geteuid would then answer 65534.
    const bool amministratore = geteuid() == 0;
    ComeAltroUtente()
    {
        // Only the effective user changes. The real user stays the administrator, which is what
        // allows the way back in the destructor.
        if (amministratore && seteuid(65534) != 0)
            qFatal("cannot act as another user");
    }
    ~ComeAltroUtente()
    {
        // Stops the whole run on failure, because the tests that follow would otherwise go on
        // under the wrong user.
        if (amministratore && seteuid(0) != 0)
            qFatal("cannot act as the administrator again");
    }
};

// Short form for the sample columns. The name is read as Latin-1, so names with other characters
// are set on the column afterwards. For BCD columns dimensione carries the number of decimals.
ColonnaStampa col(const char* nome, FieldKind tipo, int larghezza, int codice = 0, bool visibile = true,
                  int dimensione = 0)
{
    ColonnaStampa c;
    c.nome = QString::fromLatin1(nome);
    c.tipo = tipo;
    c.larghezza = larghezza;
    c.codice = codice;
    c.visibile = visibile;
    c.dimensione = dimensione;
    return c;
}

// The two inputs of an advanced definition kept together, so that a test can take a sample and
// change one option.
struct Caso {
    DatiReportLST dati;
    OpzioniReportLST opzioni;
};

Caso verticale()
{
    Caso c;
    // Mixes the field kinds with the codes: 10, 11 and 12 ask for a total with grouping 0, 1 and
    // 2, while 2 asks for the grouping alone. NASCOSTO is totalled but hidden.
    c.dati.colonne = {col("CODICE", FieldKind::String, 10),
                      col("PREZZO", FieldKind::Float, 10, 11),
                      col("NASCOSTO", FieldKind::Integer, 10, 10, false),
                      col("PEZZI", FieldKind::Integer, 10, 12),
                      col("NOTE", FieldKind::Memo, 10),
                      col("PESO", FieldKind::BCD, 10, 0, true, 3),
                      col("IMPORTO", FieldKind::Currency, 10, 10),
                      col("ARRIVO", FieldKind::Date, 10),
                      col("CLASSE", FieldKind::SmallInt, 10, 2),
                      col("CAMBIO", FieldKind::Float, 10),
                      col("ULTIMA", FieldKind::String, 10)};
    c.opzioni.orizzontale = false;
    c.opzioni.numeraPagine = true;
    c.opzioni.memoEstesi = true;
    return c;
}

Caso orizzontale()
{
    Caso c;
    // The widths try the limits of the width rule and of the page. GRANDE alone comes to 100 x
    // 2000 = 200000, and with the 136000 of A, B3, DESCRIZIONE and MEMO it passes the 257800
    // between the landscape body's edges.
    c.dati.colonne = {col("A", FieldKind::String, 2),
                      col("B3", FieldKind::Integer, 3, 1),
                      col("DESCRIZIONE", FieldKind::String, 25),
                      col("MEMO", FieldKind::Memo, 30),
                      col("VAL", FieldKind::BCD, 1, 0, true, 2),
                      col("GRANDE", FieldKind::Float, 100),
                      col("DOPO", FieldKind::String, 1)};
    c.opzioni.orizzontale = true;
    c.opzioni.numeraPagine = false;
    c.opzioni.memoEstesi = false;
    // The colour holds red in its lowest byte, so 0x00336699 stands for red 153, green 102 and
    // blue 51.
    c.opzioni.font = {QStringLiteral("Courier New"), 10, true, true, true, true, 0x00336699};
    return c;
}

Caso vistaRecord()
{
    Caso c;
    // Dato carries a total code on purpose: this view writes no totals block, yet the total is
    // still reported to the caller.
    c.dati.colonne = {col("NomeCampo", FieldKind::String, 40), col("Dato", FieldKind::String, 45, 10)};
    c.opzioni.vistaRecord = true;
    return c;
}

QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(LP_GOLDEN_DIR "/") + name);
    // Stops the run instead of returning nothing, since an empty expected text would make the
    // failure look like a fault in the definition.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", qPrintable(name));
    return file.readAll();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing definition shows up as a
    // difference from the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first line that differs, for a readable failure.
QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    // Splitting at the line feed keeps the carriage return in each piece, so a wrong line ending
    // counts as a difference too. Past the end of the shorter text value() gives an empty piece,
    // which lets the loop run over the longer one.
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
        if (a.value(i) != e.value(i))
            return QStringLiteral("line %1:\n got      %2\n expected %3")
                .arg(i + 1)
                .arg(fromWin1252(a.value(i)), fromWin1252(e.value(i)));
    return {};
}

using Scrittore = std::function<void(const QString& percorso)>;

// The query window's state after writes.
StatoReportQuery stato;

// The simple definition needs nothing but a path and a font, so the failure tests use it as the
// earlier content that must survive.
void writeValidDefinition(const QString& path)
{
    CreaFileLSTStandard(path, FontStampa(), stato);
}

bool scriviAvanzato(const QString& path, const DatiReportLST& dati, const OpzioniReportLST& opzioni)
{
    // The shared state is overwritten by each successful write, so the answer below belongs to
    // this call. When the write throws, nothing is returned and the state keeps its previous
    // values.
    CreaFileLSTAvanzato(path, dati, opzioni, stato);
    return stato.CiSonoTotali;
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are included so that a temporary file left behind by a write
    // cannot go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

void TestReportDefinitions::goldenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");   // 0 advanced portrait, 1 advanced landscape, 2 one-record view, 3 simple
    QTest::newRow("portrait, ten visible columns of width 10, totals, page number, extended memo, Arial 8")
        << "avanzato_verticale.lst" << 0;
    QTest::newRow("landscape, widths 2 and 3, no totalled column, no page number, bold italic font")
        << "avanzato_orizzontale.lst" << 1;
    QTest::newRow("one-record view: no totals block") << "avanzato_vistarecord.lst" << 2;
    QTest::newRow("simple definition") << "standard.lst" << 3;
}

void TestReportDefinitions::goldenFiles()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QTemporaryDir dir;
    // The Report folder does not exist yet, so each row also checks that the write creates it.
    const QString path = dir.filePath(QStringLiteral("Report/KBXTemp.lst"));
    switch (kind) {
    case 0: { const Caso c = verticale(); scriviAvanzato(path, c.dati, c.opzioni); break; }
    case 1: { const Caso c = orizzontale(); scriviAvanzato(path, c.dati, c.opzioni); break; }
    case 2: { const Caso c = vistaRecord(); scriviAvanzato(path, c.dati, c.opzioni); break; }
    default: {
        // The simple definition is portrait whatever the orientation chosen: it takes only the font.
        CreaFileLSTStandard(path, FontStampa(), stato);
        break;
    }
    }
    const QByteArray actual = readFile(path);
    const QByteArray expected = golden(file);
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
    // The folder holds the definition alone, under its final name; nothing used during the writing
    // remains.
    QCOMPARE(entries(dir.filePath(QStringLiteral("Report"))), QStringList{QStringLiteral("KBXTemp.lst")});
}

void TestReportDefinitions::hasTotals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("totals");
    QTest::newRow("visible totalled columns") << 0 << true;
    QTest::newRow("no totalled column") << 1 << false;
    QTest::newRow("one-record view still reports its totalled column") << 2 << true;
    QTest::newRow("only a hidden column totalled") << 3 << false;
}

void TestReportDefinitions::hasTotals()
{
    QFETCH(int, kind);
    QFETCH(bool, totals);
    // Kind 3 starts from an empty case and gets its columns just below.
    Caso c = kind == 0 ? verticale() : kind == 1 ? orizzontale() : kind == 2 ? vistaRecord() : Caso{};
    if (kind == 3)
        c.dati.colonne = {col("A", FieldKind::Integer, 5), col("B", FieldKind::Integer, 5, 10, false)};
    // Without a path the definition is only built in memory, as lines plus the totals flag.
    const DefinizioneLST d = CreaFileLSTAvanzato(c.dati, c.opzioni);
    QCOMPARE(d.CiSonoTotali, totals);
    // The block does not depend on there being a total: kinds 1 and 3 have it without any totalled
    // column, and only the one-record view leaves it out.
    QCOMPARE(d.righe.contains(QStringLiteral(" [Columns1]")), !c.opzioni.vistaRecord);
    if (kind == 3)
        for (const QString& r : d.righe)
            QVERIFY2(!r.contains(QStringLiteral("Totale.")), qPrintable(r));
}

void TestReportDefinitions::textObjects_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("numbering");
    QTest::addColumn<QStringList>("rects");
    const QString title = QStringLiteral(" Rect=(12200,7900,194400,13400)");
    const QString notes = QStringLiteral(" Rect=(12200,17000,194400,25400)");
    // With numbering on, the page number comes first, before title and notes. In landscape its box
    // moves but keeps its size: 26900 by 7400 in both orientations.
    QTest::newRow("portrait, numbered")
        << false << true << QStringList{QStringLiteral(" Rect=(161600,276700,188500,284100)"), title, notes};
    QTest::newRow("landscape, numbered: only the page number moves")
        << true << true << QStringList{QStringLiteral(" Rect=(242500,196700,269400,204100)"), title, notes};
    QTest::newRow("portrait, not numbered") << false << false << QStringList{title, notes};
    QTest::newRow("landscape, not numbered") << true << false << QStringList{title, notes};
}

void TestReportDefinitions::textObjects()
{
    QFETCH(bool, landscape);
    QFETCH(bool, numbering);
    QFETCH(QStringList, rects);
    Caso c = verticale();
    c.opzioni.orizzontale = landscape;
    c.opzioni.numeraPagine = numbering;
    const QStringList r = CreaFileLSTAvanzato(c.dati, c.opzioni).righe;
    QStringList found;
    // The rectangle stands two lines below the object's name, and the order in which the objects
    // are found is checked as well.
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r[i] == QLatin1String(" ObjectName=Testo"))
            found << r[i + 2];
    QCOMPARE(found, rects);
    QCOMPARE(r.count(QStringLiteral("  ,OptimSpaces=TRUE,Text=\u00A8Titolo\u00A8")), 1);
    QCOMPARE(r.count(QStringLiteral("  ,OptimSpaces=TRUE,Text=\u00A8Note\u00A8")), 1);
    // Turning the page swaps the right and bottom edges of the body, 193600 and 269400, while the
    // top left corner stays.
    QCOMPARE(r.contains(landscape ? QStringLiteral(" Rect=(11600,27400,269400,193600)")
                                  : QStringLiteral(" Rect=(11600,27400,193600,269400)")), true);
}

void TestReportDefinitions::columnExpression_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("modo0");
    QTest::addColumn<QString>("modo1");
    QTest::addColumn<QString>("modo2");
    const QString n = QStringLiteral("N");
    // Groupings 1 and 2 use one picture each, with two decimals and with none, for every numeric
    // kind that is formatted; the field's own decimals matter only for grouping 0.
    const QString g1 = QStringLiteral("Fstr$(N,\"---,---,---,--&.##\",1)");
    const QString g2 = QStringLiteral("Fstr$(N,\"---,---,---,---\",1)");
    auto f = [](const char* figura) { return QStringLiteral("Fstr$(N,\"%1\",1)").arg(QLatin1String(figura)); };
    // A floating point field has no declared decimals to follow, so grouping 0 shows up to six.
    QTest::newRow("floating point") << int(FieldKind::Float) << 0 << f("---,---,---,--&.######") << g1 << g2;
    QTest::newRow("decimal, 1 decimal") << int(FieldKind::BCD) << 1 << f("---,---,---,--&.#") << g1 << g2;
    QTest::newRow("decimal, 3 decimals") << int(FieldKind::BCD) << 3 << f("---,---,---,--&.###") << g1 << g2;
    QTest::newRow("decimal, 4 decimals") << int(FieldKind::BCD) << 4 << f("---,---,---,--&.####") << g1 << g2;
    QTest::newRow("decimal, 5 decimals") << int(FieldKind::BCD) << 5 << f("---,---,---,--&.#####") << g1 << g2;
    QTest::newRow("decimal, 6 decimals") << int(FieldKind::BCD) << 6 << f("---,---,---,--&.######") << g1 << g2;
    // Only 1 and 3 to 6 decimals have a picture of their own length; 0, 2 and 7 all come out with
    // two.
    QTest::newRow("decimal, 0 decimals") << int(FieldKind::BCD) << 0 << f("---,---,---,--&.##") << g1 << g2;
    QTest::newRow("decimal, 2 decimals") << int(FieldKind::BCD) << 2 << f("---,---,---,--&.##") << g1 << g2;
    QTest::newRow("decimal, 7 decimals") << int(FieldKind::BCD) << 7 << f("---,---,---,--&.##") << g1 << g2;
    // Integer, small integer and currency fields keep the bare name for grouping 0 and take a
    // picture only for 1 and 2.
    QTest::newRow("integer") << int(FieldKind::Integer) << 0 << n << g1 << g2;
    QTest::newRow("small integer") << int(FieldKind::SmallInt) << 0 << n << g1 << g2;
    QTest::newRow("currency") << int(FieldKind::Currency) << 0 << n << g1 << g2;
    QTest::newRow("text") << int(FieldKind::String) << 0 << n << n << n;
    QTest::newRow("date") << int(FieldKind::Date) << 0 << n << n << n;
    QTest::newRow("memo") << int(FieldKind::Memo) << 0 << n << n << n;
    // Large integers are not formatted at all: like text, dates, memos and booleans they give the
    // bare name for each grouping.
    QTest::newRow("large integer") << int(FieldKind::LargeInt) << 0 << n << n << n;
    QTest::newRow("boolean") << int(FieldKind::Boolean) << 0 << n << n << n;
}

void TestReportDefinitions::columnExpression()
{
    QFETCH(int, tipo);
    QFETCH(int, decimali);
    QFETCH(QString, modo0);
    QFETCH(QString, modo1);
    QFETCH(QString, modo2);
    const QStringList expected{modo0, modo1, modo2};
    for (int modo = 0; modo < 3; ++modo) {
        // The grouping digit is the last one of the code; the others do not matter.
        const int codice = 12310 + modo;
        ColonnaStampa c = col("N", FieldKind(tipo), 10, codice, true, decimali);
        QCOMPARE(FormattazioneCampoReportLSTAvanzato(c, Dettagli), expected[modo]);
        c.nome = QStringLiteral("PREZZO");
        QString totale = expected[modo];
        // The name "N" was chosen for this replacement: no picture contains a capital N, so only
        // the field name changes. A total refers to the same field with "Totale." in front.
        totale.replace(QStringLiteral("N"), QStringLiteral("Totale.PREZZO"));
        QCOMPARE(FormattazioneCampoReportLSTAvanzato(c, Totali), totale);
    }
}

void TestReportDefinitions::columnWidth_data()
{
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("testo");
    // A width of 3 or more counts 2000 units per character: 3 gives 6000 and 25 gives 50000. The
    // smaller widths tried here, 0, 2 and -4, fall back to 20000, the same as 10 characters.
    QTest::newRow("0") << 0 << "20000";
    QTest::newRow("2") << 2 << "20000";
    QTest::newRow("3") << 3 << "6000";
    QTest::newRow("10") << 10 << "20000";
    QTest::newRow("25") << 25 << "50000";
    QTest::newRow("negative") << -4 << "20000";
}

void TestReportDefinitions::columnWidth()
{
    QFETCH(int, larghezza);
    QFETCH(QString, testo);
    QCOMPARE(LarghezzaColonnaLST(larghezza), testo);
}

void TestReportDefinitions::fontLines()
{
    const FontStampa arial8;
    // Between the detail and totals lines of one font the 400 becomes 700, the -16 becomes -11 and
    // four of the closing numbers change; colour, size and name stay.
    QCOMPARE(TestoFontLST(arial8), QStringLiteral(" Font={(0,0,0),8,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"));
    QCOMPARE(TestoFontTotaliLST(arial8), QStringLiteral(" Font={(0,0,0),8,-11,0,0,0,700,0,0,0,0,3,2,1,34,Arial}"));
    // Colour 0x00010203 is written lowest byte first, as (3,2,1), and the italic flag becomes 255.
    // The size appears as 12, but the -16 after it is the same as for size 8.
    FontStampa corsivo{QStringLiteral("Times New Roman"), 12, false, true, false, false, 0x00010203};
    QCOMPARE(TestoFontLST(corsivo),
             QStringLiteral(" Font={(3,2,1),12,-16,0,0,0,400,255,0,0,0,0,0,0,0,Times New Roman}"));
    const DefinizioneLST d = CreaFileLSTAvanzato(verticale().dati, OpzioniReportLST());
    // In a whole definition the detail font line appears exactly once.
    QCOMPARE(d.righe.count(QStringLiteral(" Font={(0,0,0),8,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}")), 1);
}

void TestReportDefinitions::gridOrderAndHiddenGridColumns()
{
    DatiReportLST dati;
    dati.colonne = {col("A", FieldKind::String, 5), col("B", FieldKind::String, 6), col("C", FieldKind::String, 7, 0, false)};
    // The grid order lists column indexes, so the report shows B, C, A. C is hidden, yet it still
    // takes its place in the order.
    dati.colonneGriglia = std::vector<int>{1, 2, 0};
    const QStringList r = CreaFileLSTAvanzato(dati, OpzioniReportLST()).righe;
    const qsizetype header = r.indexOf(QStringLiteral(" [HeaderColumns]"));
    QVERIFY(header > 0);
    // The column lines begin two lines below the block's name. B is 6 characters wide, which gives
    // 6 x 2000 = 12000.
    QVERIFY(r[header + 2].startsWith(QStringLiteral("  ,Width=12000,")) && r[header + 2].endsWith(QStringLiteral("\"B\"\u00A8")));
    QVERIFY(r[header + 3].endsWith(QStringLiteral("\"C\"\u00A8")));
    QVERIFY(r[header + 4].endsWith(QStringLiteral("\"A\"\u00A8")));
    // Frames of the header: only the grid columns whose column is visible (0 and 2).
    QCOMPARE(r[header + 5], QStringLiteral("  Frame0=,Show=TRUE,Width=0,SpaceOut=0"));
    QCOMPARE(r[header + 6], QStringLiteral("  Frame2=,Show=TRUE,Width=0,SpaceOut=0"));
    QCOMPARE(r[header + 7], QStringLiteral("  LFont=default"));
    // Detail and totals blocks: a frame for every grid column.
    QCOMPARE(r.count(QStringLiteral("  Frame1=,Show=TRUE,Width=0,SpaceOut=0")), 2);

    dati.colonneGriglia = std::vector<int>{0, 3};
    // With three columns the valid indexes are 0 to 2, so 3 is refused with an error instead of
    // being skipped.
    QVERIFY_THROWS_EXCEPTION(Error, CreaFileLSTAvanzato(dati, OpzioniReportLST()));
}

void TestReportDefinitions::quoteAndDegreeAreSingleBytes()
{
    const QByteArray bytes = ByteDefinizione(CreaFileLSTAvanzato(verticale().dati, verticale().opzioni).righe);
    // The text quote and the degree sign are the single bytes 0xA8 and 0xB0 in Windows-1252.
    QVERIFY(bytes.contains("Text=\xA8\"Pagina n\xB0 \"+str$(Page(),2,0)\xA8\r\n"));
    QVERIFY(bytes.contains(" TextQuote.Start=168\r\n"));
    // In UTF-8 both signs would start with the byte 0xC2, so its absence shows that neither was
    // written that way.
    QVERIFY(!bytes.contains("\xC2"));   // nothing written as UTF-8
    QVERIFY(!bytes.contains("\n\n") && !bytes.contains("\r\r"));
    // As many CR LF pairs as line feeds means that no line ends in a bare line feed.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QVERIFY(bytes.endsWith(" User100=@Utente50\r\n"));
}

void TestReportDefinitions::everyCodePageCharacterInANameIsWritten()
{
    // Every byte from space up, except the definition's text quote and the double quote that
    // delimits the header's name.
    QByteArray bytes;
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end. The delete character 0x7F is left out too, so 221 of the 224 bytes remain.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0xA8 && b != '"' && b != 0x7F)
            bytes += char(b);
    const QString nome = fromWin1252(bytes);
    DatiReportLST dati;
    dati.colonne = {col("X", FieldKind::String, 5)};
    // Set directly, because col() reads Latin-1, which differs from Windows-1252 between 0x80 and
    // 0x9F.
    dati.colonne[0].nome = nome;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report/KBXTemp.lst"));
    scriviAvanzato(path, dati, OpzioniReportLST());
    const QByteArray file = readFile(path);
    // The name is written twice, bare as the column's expression and between double quotes as its
    // heading, and both must keep each byte.
    QVERIFY(file.contains("Text=\xA8" + bytes + "\xA8\r\n"));
    QVERIFY(file.contains("Text=\xA8\"" + bytes + "\"\xA8\r\n"));
}

void TestReportDefinitions::refusedCharactersLeaveNoFile_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("font");
    QTest::newRow("text quote in a name") << QStringLiteral("PRE\u00A8ZZO") << "Arial";
    // The heading puts the name between double quotes, so one inside the name would end it early;
    // the same goes for the text quote around the whole text.
    QTest::newRow("double quote in a name") << QStringLiteral("PRE\"ZZO") << "Arial";
    QTest::newRow("line break in a name") << QStringLiteral("PRE\r\nZZO") << "Arial";
    QTest::newRow("tab in a name") << QStringLiteral("PRE\tZZO") << "Arial";
    QTest::newRow("Greek letter") << QStringLiteral("\u03A9MEGA") << "Arial";
    QTest::newRow("character outside the basic plane") << QStringLiteral("X\U0001F600") << "Arial";
    QTest::newRow("font name outside the code page") << QStringLiteral("PREZZO") << QStringLiteral("\u5B8B\u4F53");
    QTest::newRow("font name with a line break") << QStringLiteral("PREZZO") << QStringLiteral("Arial\n");
}

void TestReportDefinitions::refusedCharactersLeaveNoFile()
{
    QFETCH(QString, nome);
    QFETCH(QString, font);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report/KBXTemp.lst"));
    // An accepted definition comes first, so that the refusal has something to damage.
    writeValidDefinition(path);
    const QByteArray before = readFile(path);

    DatiReportLST dati;
    dati.colonne = {col("A", FieldKind::String, 5), col("B", FieldKind::Float, 5)};
    // The bad name sits in the second column, after one that is acceptable, so a writer that sent
    // columns straight to the file would already have begun.
    dati.colonne[1].nome = nome;
    OpzioniReportLST opzioni;
    opzioni.font.nome = font;
    try {
        scriviAvanzato(path, dati, opzioni);
        QFAIL("the definition was written");
    } catch (const Error& e) {
        QVERIFY(!e.message().isEmpty());
    }
    // The simple definition contains no column names, so it can only refuse the rows with a bad
    // font name.
    if (font != QLatin1String("Arial"))
        QVERIFY_THROWS_EXCEPTION(Error, CreaFileLSTStandard(path, opzioni.font, stato));
    QCOMPARE(readFile(path), before);
    QCOMPARE(entries(dir.filePath(QStringLiteral("Report"))), QStringList{QStringLiteral("KBXTemp.lst")});
}

void TestReportDefinitions::folderIsCreatedOneLevelOnly()
{
    QTemporaryDir dir;
    // A backslash in the path counts as a folder separator; the next line finds the file with a
    // slash.
    writeValidDefinition(dir.filePath(QStringLiteral("Report\\KBXTemp.lst")));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Report/KBXTemp.lst"))));
    try {
        // Two levels are missing here. The error names the report folder, and its parent must not
        // appear either.
        writeValidDefinition(dir.filePath(QStringLiteral("mancante/Report/KBXTemp.lst")));
        QFAIL("written below a missing folder");
    } catch (const InOutError& e) {
        QVERIFY2(e.path().endsWith(QStringLiteral("mancante/Report")), qPrintable(e.path()));
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("mancante"))));
}

void TestReportDefinitions::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    // A file where the report folder should be.
    QFile occupante(dir.filePath(QStringLiteral("Report")));
    QVERIFY(occupante.open(QIODevice::WriteOnly));
    // An empty file now holds the folder's name, so the folder can be neither created nor entered.
    occupante.close();
    QVERIFY_THROWS_EXCEPTION(InOutError, writeValidDefinition(dir.filePath(QStringLiteral("Report/KBXTemp.lst"))));
    // A folder the system does not let anyone create.
    QVERIFY_THROWS_EXCEPTION(InOutError, writeValidDefinition(QStringLiteral("/proc/self/Report/KBXTemp.lst")));
    // A folder where the definition should be.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Altro/KBXTemp.lst")));
    QVERIFY_THROWS_EXCEPTION(InOutError, writeValidDefinition(dir.filePath(QStringLiteral("Altro/KBXTemp.lst"))));
}

void TestReportDefinitions::readOnlyFolderKeepsThePreviousDefinition()
{
    // A folder of the system where no file can be created, whoever runs the test.
    QVERIFY_THROWS_EXCEPTION(InOutError, writeValidDefinition(QStringLiteral("/proc/self/KBXTemp.lst")));

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Report"));
    const QString path = folder + QStringLiteral("/KBXTemp.lst");
    writeValidDefinition(path);
    const QByteArray before = readFile(path);
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir creates its folder for the owner alone. Opening it to others lets the
    // unprivileged user reach Report, so the write fails for want of write permission there and
    // not on the way in.
    QVERIFY(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, readable));
    bool failed = false;
    {
        // Lives only for this block, so the user is switched back before the permissions are
        // restored below, also when the write throws.
        const ComeAltroUtente altro;
        try {
            const Caso c = verticale();
            scriviAvanzato(path, c.dati, c.opzioni);
        } catch (const InOutError& e) {
            // The error must carry the path that was asked for, not that of some temporary file.
            failed = e.path() == path;
        }
    }
    // Comes before the checks: a failed check leaves the function, and the temporary folder could
    // then not be emptied.
    QFile::setPermissions(folder, readable | QFile::WriteOwner);
    QVERIFY(failed);
    QCOMPARE(readFile(path), before);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("KBXTemp.lst")});
}

void TestReportDefinitions::writeFailingHalfwayKeepsThePreviousDefinition()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Report"));
    const QString path = folder + QStringLiteral("/KBXTemp.lst");
    writeValidDefinition(path);
    const QByteArray before = readFile(path);
    // The earlier definition has to be under the limit, otherwise its size alone could not tell it
    // from a truncated file.
    QVERIFY(before.size() < 6000);

    // Files may grow to 6000 bytes only: the advanced definition (about 10,000) fails halfway.
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a file passes the limit. Once ignored, the
    // write returns an error that the code under test can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges.
    limited.rlim_cur = 6000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool failed = false;
    try {
        const Caso c = verticale();
        scriviAvanzato(path, c.dati, c.opzioni);
    } catch (const InOutError&) {
        failed = true;
    }
    // Limit and signal handling go back before any check, because a check that fails returns
    // immediately and would leave them in force for the remaining tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(failed);
    QCOMPARE(readFile(path), before);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("KBXTemp.lst")});
}

void TestReportDefinitions::existingFolderAndFileAreFoundWhateverTheirCase()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report")));
    writeValidDefinition(dir.filePath(QStringLiteral("report/KBXTemp.lst")));
    const Caso c = verticale();
    // The generator names it "Report\KBXTemp.Lst", the printer "Report\KBXTemp.lst".
    QVERIFY(scriviAvanzato(dir.path() + QStringLiteral("\\Report\\KBXTemp.Lst"), c.dati, c.opzioni));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("report")});
    QCOMPARE(entries(dir.filePath(QStringLiteral("report"))), QStringList{QStringLiteral("KBXTemp.lst")});
    // Matching the golden text proves that the existing file was really replaced, since it held
    // the simple definition before.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("report/KBXTemp.lst"))), golden(QStringLiteral("avanzato_verticale.lst")));
}

void TestReportDefinitions::threeHundredColumns()
{
    DatiReportLST dati;
    for (int i = 0; i < 300; ++i)
        dati.colonne.push_back(col("C", FieldKind::Float, 10, i % 2 ? 11 : 0));
    for (int i = 0; i < 300; ++i)
        dati.colonne[size_t(i)].nome = QStringLiteral("COLONNA%1").arg(i);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report/KBXTemp.lst"));
    QVERIFY(scriviAvanzato(path, dati, OpzioniReportLST()));
    const QStringList righe = fromWin1252(readFile(path)).split(QStringLiteral("\r\n"));
    // One frame per column in header, detail and totals blocks, even for columns too far right to
    // be printed.
    QCOMPARE(righe.count(QStringLiteral("  Frame299=,Show=TRUE,Width=0,SpaceOut=0")), 3);
    int colonne = 0;
    for (const QString& r : righe)
        if (r.startsWith(QStringLiteral("  ,Width=")))
            ++colonne;
    // Each column takes 10 x 2000 = 20000 units and the portrait body is 193600 - 11600 = 182000
    // wide: nine need 180000, a tenth would need 200000.
    QCOMPARE(colonne, 3 * 9);   // nine columns fit the portrait width in each block
}

void TestReportDefinitions::windowStateAfterWriting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report/KBXTemp.lst"));
    StatoReportQuery s;
    // Starts from a value that neither writer sets, so the 1 after the simple definition and the 0
    // after the advanced one must come from the writes.
    s.TipoStampaCorrente = 2;
    CreaFileLSTStandard(path, FontStampa(), s);
    QVERIFY(s.ReportAggiornato);
    QCOMPARE(s.TipoStampaCorrente, 1);
    const Caso c = verticale();
    // Cleared so that the next check shows the advanced write setting it again, not a leftover of
    // the simple one.
    s.ReportAggiornato = false;
    CreaFileLSTAvanzato(path, c.dati, c.opzioni, s);
    QVERIFY(s.ReportAggiornato && s.CiSonoTotali);
    QCOMPARE(s.TipoStampaCorrente, 0);
    // A failed write changes nothing of the state.
    s = StatoReportQuery{false, 1, false};
    // The sample has totals and the advanced writer would set the type to 0, so a state updated
    // before the file was safely written would differ in all three values.
    QVERIFY_THROWS_EXCEPTION(InOutError, CreaFileLSTAvanzato(QStringLiteral("/proc/self/KBXTemp.lst"), c.dati, c.opzioni, s));
    QVERIFY(!s.ReportAggiornato && !s.CiSonoTotali);
    QCOMPARE(s.TipoStampaCorrente, 1);
}

QTEST_GUILESS_MAIN(TestReportDefinitions)
#include "tst_reportdefinitions.moc"
