// The text listing stored in its work tables TESTATT.DB and RIGHET.DB under the working
// folder: what is stored, the lines-per-page setting, a second listing, other users holding
// the tables (substitutes used, then deleted), working folders that cannot be used.

#include "output/report/GenTabSt.h"
#include "platform/CodePage.h"
#include "platform/InOutError.h"
#include "platform/IniFile.h"
#include "tests/support/TableHolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace lp;

// Runs CreaListinoTesto against real folders and checks the tables it leaves. Rows are pulled one
// at a time from a source and stored as pages by the returned builder, which holds both tables
// open until it is destroyed. The expected content is not written out: ImpaginaListino lays out
// the same columns, rows and options in memory, and compareWithPages matches the two. Both sides
// must therefore get the same lines per page and numbering flag. The tests work in temporary
// folders of their own.
class TestListingTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storesThePagesOfTheListing();
    void linesPerPageSetting_data();
    void linesPerPageSetting();
    void storedTextIsCutTo136();
    void secondListingEmptiesTheTables();
    void tablesHeldByAnotherUserGiveSubstitutes();
    void fileThatIsNotATableIsLeftAlone();
    void relativeWorkingFolder();
    void workingFolderThatCannotBeUsed();
    void readOnlyWorkingFolder();
    void everyCharacterIsStored();
    void threeHundredColumns();

private:
    // The process has one current folder. It is saved before a test and restored after it, so a
    // test cannot leave the next one inside a deleted temporary folder.
    QString m_cwd;
};

using lptest::TableHolder;

namespace {

// Folder permissions do not bind the administrator: while this lives, an administrator runs
// as the unprivileged user "nobody".
struct ComeAltroUtente {
    // Read before the constructor's body changes the user. The destructor needs this first answer:
    // asking again there would see the unprivileged user and not switch back.
    const bool amministratore = geteuid() == 0;
    ComeAltroUtente()
    {
        // Only the effective user changes, which is what lets the destructor return to 0.
        if (amministratore && seteuid(65534) != 0)
            qFatal("cannot act as another user");
    }
    ~ComeAltroUtente()
    {
        // Going on as the wrong user would falsify the tests that follow, and a destructor has no
        // better way to report it, so the run is aborted.
        if (amministratore && seteuid(0) != 0)
            qFatal("cannot act as the administrator again");
    }
};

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

// A text, a memo narrower than its notes and a number: together they give rows of different
// heights.
const std::vector<ColonnaStampa> colonneBase{col("CODICE", FieldKind::String, 8), col("NOTE", FieldKind::Memo, 12),
                                             col("PREZZO", FieldKind::Float, 10, 11)};

std::vector<RigaStampa> righeBase(int quante)
{
    // Two rows out of three have no note. Row 3 gets "nota lunga della riga 3", 23 characters for
    // a column of 12, so it takes more than one listing line.
    std::vector<RigaStampa> righe;
    for (int i = 1; i <= quante; ++i)
        righe.push_back({{QStringLiteral("L%1").arg(i), 0},
                         {i % 3 ? QString() : QStringLiteral("nota lunga della riga %1").arg(i), 0},
                         {QString::number(i), double(i)}});
    return righe;
}

OpzioniListino opzioni()
{
    OpzioniListino o;
    // The date is part of a fixed text, so the title does not change from one run to another.
    o.titolo = QStringLiteral("Ditta: 001 Tabella: LOTTIPEL  Data: 22/12/2026");
    // Memos are listed in full, which lets the long notes spread over several lines and across
    // page ends.
    o.memoEstesi = true;
    return o;
}

SorgenteRighe sorgente(const std::vector<RigaStampa>& righe)
{
    // The position is shared, so copies of the returned function go on from the same row instead
    // of starting again.
    auto prossima = std::make_shared<size_t>(0);
    // The rows are captured by reference: the vector must outlive the source, which is why the
    // tests keep it in a local variable.
    return [&righe, prossima](RigaStampa& riga) {
        // At the end the caller's row is left as it was, and further calls keep answering false.
        // An empty vector answers false at once.
        if (*prossima >= righe.size())
            return false;
        riga = righe[(*prossima)++];
        return true;
    };
}

struct Lavoro {
    // The folder is deleted with this object. Declare it before the builder: locals are destroyed
    // in reverse order, so the tables are closed before their folder goes.
    QTemporaryDir dir;
    QString W() const { return dir.path() + QStringLiteral("/"); }
    // The path alone; the file does not exist until a test writes a setting, and without it the
    // listing takes 50 lines per page.
    QString ini() const { return dir.filePath(QStringLiteral("plemora.ini")); }
    QString testatT() const { return dir.filePath(QStringLiteral("STAMPE/TEXT/TESTATT")); }
    QString righeT() const { return dir.filePath(QStringLiteral("STAMPE/TEXT/RIGHET")); }
    ParametriListino parametri(bool numera = true) const { return {W(), QStringLiteral("001"), numera, ini()}; }
};

// The pages as the table stores them: page number and line number from 1, text cut to 136.
void compareWithPages(TGenTabStForm& builder, const std::vector<PaginaListino>& pagine)
{
    QList<QVariantList> expectedLines;
    QList<QVariantList> expectedPages;
    for (const PaginaListino& p : pagine) {
        // One record per page in the first table, one per line in the second; the page number ties
        // them.
        expectedPages << QVariantList{p.numero};
        for (size_t i = 0; i < p.righe.size(); ++i)
            expectedLines << QVariantList{p.numero, double(i + 1), QVariant(), p.righe[i].left(136)};
    }
    QCOMPARE(builder.TabTestatT().rows(), expectedPages);
    const QList<QVariantList> lines = builder.TabRigheT().rows();
    // The counts come first because a failed QCOMPARE returns from this helper, which keeps the
    // loop from indexing past the shorter list. It returns from the helper only: the calling test
    // goes on, though marked as failed.
    QCOMPARE(lines.size(), expectedLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Cells are converted before comparing, so the numeric type the table gives back does not
        // matter.
        QCOMPARE(lines[i][0].toInt(), expectedLines[i][0].toInt());
        QCOMPARE(lines[i][1].toDouble(), expectedLines[i][1].toDouble());
        // The third column is expected to be null in every line, not an empty text.
        QVERIFY(lines[i][2].isNull());
        QCOMPARE(lines[i][3].toString(), expectedLines[i][3].toString());
    }
}

QStringList files(const QString& folder)
{
    // Hidden files are listed too, so a leftover whose name starts with a dot makes the comparison
    // fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Qt Test calls this before each test function, and before each row of one that has data.
void TestListingTables::init() { m_cwd = QDir::currentPath(); }
// Creating a table makes its folder current.
void TestListingTables::cleanup() { QDir::setCurrent(m_cwd); }

void TestListingTables::storesThePagesOfTheListing()
{
    Lavoro lavoro;
    // 100 rows need several pages of 50 lines, so page numbers change and line numbers start
    // again.
    const std::vector<RigaStampa> righe = righeBase(100);
    {
        auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), lavoro.parametri());
        // Each table has a folder of its own, named after it.
        QCOMPARE(builder->TabTestatT().filePath(), lavoro.testatT() + QStringLiteral("/TESTATT.DB"));
        QCOMPARE(builder->TabRigheT().filePath(), lavoro.righeT() + QStringLiteral("/RIGHET.DB"));
        QVERIFY(builder->TabTestatT().isOpen() && builder->TabRigheT().isOpen());
        compareWithPages(*builder, ImpaginaListino(colonneBase, righe, opzioni(), 50, true));
        QCOMPARE(builder->TabRigheT().columns()[3].size, 136);
        // The line number starts again on each page, so it takes both fields to identify a line.
        QCOMPARE(builder->TabRigheT().primaryIndex(), (QStringList{QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")}));
        QCOMPARE(builder->TabTestatT().primaryIndex(), QStringList{QStringLiteral("NumeroPagina")});
        // Held while the builder lives.
        TableHolder other(lavoro.righeT(), QStringLiteral("RIGHET.DB"));
        QCOMPARE(other.answer(), QStringLiteral("busy"));
    }
    // The usual tables stay on disk with the listing, for the next one to empty.
    LocalTable righeT(lavoro.righeT(), QStringLiteral("RIGHET.DB"));
    // Possible only because the block above has ended: the builder kept the table for as long as
    // it lived.
    QVERIFY(righeT.openExclusive());
    // With numbering on the last page is padded to its full length, so the total is an exact
    // multiple of 50.
    QCOMPARE(righeT.rowCount(), 50 * int(ImpaginaListino(colonneBase, righe, opzioni(), 50, true).size()));
}

void TestListingTables::linesPerPageSetting_data()
{
    QTest::addColumn<QString>("value");   // "-" : no key
    QTest::addColumn<int>("lines");
    // "-" leaves the key out, a different case from the empty value below, though both end at 50.
    QTest::newRow("missing") << "-" << 50;
    QTest::newRow("20") << "20" << 20;
    // A value that cannot be read as a number falls back to 50 without an error.
    QTest::newRow("not a number") << "cinquanta" << 50;
    QTest::newRow("empty") << "" << 50;
    QTest::newRow("blanks around it, as the settings file reads them") << " 30 " << 30;
    // The dollar sign introduces hexadecimal digits: 1 x 16 + 14 = 30.
    QTest::newRow("hexadecimal") << "$1E" << 30;
}

void TestListingTables::linesPerPageSetting()
{
    QFETCH(QString, value);
    QFETCH(int, lines);
    Lavoro lavoro;
    if (value != QLatin1String("-"))
        QVERIFY(IniFile(lavoro.ini()).writeString(QStringLiteral("001"), QStringLiteral("RigheStampaQuery"), value));
    // Another company's section holds 7, a number no row expects, so reading the wrong section
    // would show.
    IniFile(lavoro.ini()).writeString(QStringLiteral("002"), QStringLiteral("RigheStampaQuery"), QStringLiteral("7"));
    const std::vector<RigaStampa> righe = righeBase(30);
    // Numbering is off here, so the reference pages below are laid out with false as well.
    auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), lavoro.parametri(false));
    QCOMPARE(builder->righePerPagina(), lines);
    compareWithPages(*builder, ImpaginaListino(colonneBase, righe, opzioni(), lines, false));
}

void TestListingTables::storedTextIsCutTo136()
{
    Lavoro lavoro;
    std::vector<ColonnaStampa> colonne;
    RigaStampa riga;
    // Twenty columns of 10 with a bar after each, plus the opening bar, make lines of 20 x 11 + 1
    // = 221 characters, well over 136.
    for (int i = 0; i < 20; ++i) {
        colonne.push_back(col("COLONNA", FieldKind::String, 10));
        // The column's number is padded with zeros to the full width, 0000000007 for the eighth,
        // so a cut at the wrong place changes the text.
        riga.push_back({QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), 0});
    }
    const std::vector<RigaStampa> righe{riga};
    auto builder = CreaListinoTesto(colonne, opzioni(), sorgente(righe), lavoro.parametri());
    const QList<QVariantList> lines = builder->TabRigheT().rows();
    QCOMPARE(lines[3][3].toString().size(), 136);   // the header line
    // Index 5 is the page's sixth line, the first one with data. It must be the beginning of the
    // full line, not merely a text of the right length.
    QCOMPARE(lines[5][3].toString(), ImpaginaListino(colonne, righe, opzioni(), 50, true)[0].righe[5].left(136));
    for (const QVariantList& l : lines)
        QVERIFY(l[3].toString().size() <= 136);
}

void TestListingTables::secondListingEmptiesTheTables()
{
    Lavoro lavoro;
    // The first listing is much longer than the second, so any line it left behind would upset the
    // counts.
    const std::vector<RigaStampa> molte = righeBase(200), poche = righeBase(2);
    // reset() closes the first listing at once. If it were still open, the second would find the
    // tables held and move to substitutes.
    CreaListinoTesto(colonneBase, opzioni(), sorgente(molte), lavoro.parametri()).reset();
    auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(poche), lavoro.parametri());
    // The usual name proves that the old table was emptied and used again rather than avoided.
    QCOMPARE(builder->TabRigheT().fileName(), QStringLiteral("RIGHET.DB"));
    compareWithPages(*builder, ImpaginaListino(colonneBase, poche, opzioni(), 50, true));
}

void TestListingTables::tablesHeldByAnotherUserGiveSubstitutes()
{
    Lavoro lavoro;
    const std::vector<RigaStampa> prima = righeBase(60), seconda = righeBase(5);
    // Makes the usual tables first, so that there is something to hold and a content to find
    // unchanged at the end.
    CreaListinoTesto(colonneBase, opzioni(), sorgente(prima), lavoro.parametri()).reset();

    {
        // Another user is printing: he holds both tables.
        TableHolder testata(lavoro.testatT(), QStringLiteral("TESTATT.DB"));
        TableHolder righe(lavoro.righeT(), QStringLiteral("RIGHET.DB"));
        // Both holders must have their table before the listing starts; otherwise the builder
        // could take the usual ones and the test would prove nothing.
        QCOMPARE(testata.answer(), QStringLiteral("ready"));
        QCOMPARE(righe.answer(), QStringLiteral("ready"));

        auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(seconda), lavoro.parametri());
        // A substitute's name is the first five letters of the usual one plus a number: TESTATT
        // gives TESTA01 and RIGHET gives RIGHE01.
        QCOMPARE(builder->TabTestatT().fileName(), QStringLiteral("TESTA01.DB"));
        QCOMPARE(builder->TabRigheT().fileName(), QStringLiteral("RIGHE01.DB"));
        QCOMPARE(builder->TabRigheT().filePath(), lavoro.righeT() + QStringLiteral("/RIGHE01.DB"));
        compareWithPages(*builder, ImpaginaListino(colonneBase, seconda, opzioni(), 50, true));
        TableHolder third(lavoro.righeT(), QStringLiteral("RIGHE01.DB"));
        // The substitute is held as firmly as the usual table, so a third user cannot share it.
        QCOMPARE(third.answer(), QStringLiteral("busy"));

        // Destroying the builder deletes the substitutes. This is checked while the other user
        // still holds the usual tables, which must stay.
        builder.reset();
        QCOMPARE(files(lavoro.testatT()), QStringList{QStringLiteral("TESTATT.DB")});
        QCOMPARE(files(lavoro.righeT()), QStringList{QStringLiteral("RIGHET.DB")});
    }
    // The other user's tables are untouched.
    LocalTable righeT(lavoro.righeT(), QStringLiteral("RIGHET.DB"));
    QVERIFY(righeT.openExclusive());
    // Still the number of lines of the 60-row listing: the 5-row one neither emptied the table nor
    // added to it.
    QCOMPARE(righeT.rowCount(), 50 * int(ImpaginaListino(colonneBase, prima, opzioni(), 50, true).size()));
}

void TestListingTables::fileThatIsNotATableIsLeftAlone()
{
    Lavoro lavoro;
    // The folder has to exist before the listing does, to put a foreign file where the table would
    // go.
    QVERIFY(QDir(lavoro.dir.path()).mkpath(QStringLiteral("STAMPE/TEXT/RIGHET")));
    const QString estraneo = lavoro.righeT() + QStringLiteral("/RIGHET.DB");
    {
        QFile file(estraneo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("non una tabella");
    }
    const std::vector<RigaStampa> righe = righeBase(3);
    auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), lavoro.parametri());
    // A file that cannot be opened as a table is treated like one in use: the listing goes to a
    // substitute instead of overwriting it.
    QCOMPARE(builder->TabRigheT().fileName(), QStringLiteral("RIGHE01.DB"));
    compareWithPages(*builder, ImpaginaListino(colonneBase, righe, opzioni(), 50, true));
    // The builder must go first, since the substitute is deleted only then and the last check
    // expects the foreign file alone.
    builder.reset();
    QFile file(estraneo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("non una tabella"));
    QCOMPARE(files(lavoro.righeT()), QStringList{QStringLiteral("RIGHET.DB")});
}

void TestListingTables::relativeWorkingFolder()
{
    // Regression: the first table's folder becomes current, which must not move the second one.
    Lavoro lavoro;
    QVERIFY(QDir::setCurrent(lavoro.dir.path()));
    const std::vector<RigaStampa> righe = righeBase(4);
    ParametriListino parametri = lavoro.parametri();
    // Relative, and ending with a backslash: both kinds of separator are accepted.
    parametri.directoryLavoro = QStringLiteral("lavoro\\");
    auto builder = CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), parametri);
    // The paths come back absolute, so they stay valid after the current folder has changed.
    QCOMPARE(builder->TabTestatT().filePath(), lavoro.dir.filePath(QStringLiteral("lavoro/STAMPE/TEXT/TESTATT/TESTATT.DB")));
    // Had the relative path been resolved again after the first table, RIGHET would have ended up
    // below the TESTATT folder.
    QCOMPARE(builder->TabRigheT().filePath(), lavoro.dir.filePath(QStringLiteral("lavoro/STAMPE/TEXT/RIGHET/RIGHET.DB")));
    QVERIFY(QFile::exists(builder->TabRigheT().filePath()));
    compareWithPages(*builder, ImpaginaListino(colonneBase, righe, opzioni(), 50, true));
}

void TestListingTables::workingFolderThatCannotBeUsed()
{
    Lavoro lavoro;
    QFile file(lavoro.dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::vector<RigaStampa> righe = righeBase(4);
    // Two ways to fail that hold for an administrator too: a plain file where a folder is needed,
    // and a place under /proc where no folder can be created.
    for (const QString& w : {lavoro.dir.filePath(QStringLiteral("file")) + QStringLiteral("/"), QStringLiteral("/proc/self/")}) {
        ParametriListino parametri = lavoro.parametri();
        parametri.directoryLavoro = w;
        try {
            CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), parametri);
            QFAIL("a listing was made");
        } catch (const InOutError& e) {
            // The heading table is made first, so it is the one named in the error, and RIGHET is
            // not reached.
            QVERIFY2(e.path().contains(QStringLiteral("TESTATT")), qPrintable(e.path()));
            QVERIFY(!e.message().isEmpty());
        }
    }
    QCOMPARE(files(lavoro.dir.path()), QStringList{QStringLiteral("file")});
}

void TestListingTables::readOnlyWorkingFolder()
{
    Lavoro lavoro;
    // Reading and entering are allowed, writing is not. The bits for others count because the
    // substitute user does not own the folder.
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(lavoro.dir.path(), readable));
    const std::vector<RigaStampa> righe = righeBase(4);
    bool failed = false;
    {
        // Lives just for the attempt: the permissions below must be changed by the folder's owner.
        const ComeAltroUtente altro;
        try {
            CreaListinoTesto(colonneBase, opzioni(), sorgente(righe), lavoro.parametri());
        } catch (const InOutError& e) {
            // The outcome is noted and checked later. A failed check here would return with the
            // folder still read-only, and its removal could fail.
            failed = e.path().contains(QStringLiteral("TESTATT"));
        }
    }
    QFile::setPermissions(lavoro.dir.path(), readable | QFile::WriteOwner);
    QVERIFY(failed);
    // Not even the first level of subfolders may remain after the failure.
    QVERIFY(QDir(lavoro.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestListingTables::everyCharacterIsStored()
{
    Lavoro lavoro;
    QByteArray bytes;
    // The counter is an int because a char may be signed and could not reach 0xFF.
    for (int b = 0x20; b <= 0xFF; ++b)
        bytes += char(b);
    const QString tutti = fromWin1252(bytes);
    std::vector<ColonnaStampa> colonne{col("NOTE", FieldKind::Memo, 60), col("NOME", FieldKind::String, 40)};
    // The header goes through the same storage, so the column's name takes the first 40
    // characters, from the space to "G", quotes included.
    colonne[1].nome = tutti.left(40);
    // The first row fills the memo with two lines of the whole set; the second has characters
    // outside the code page. In both cases the table must give back the text of the pages laid out
    // in memory.
    const std::vector<RigaStampa> righe{
        {{tutti + QStringLiteral("\r\n") + tutti, 0}, {tutti, 0}},
        {{QStringLiteral("\u03A9 fuori dal codice \u4E2D\u6587 e \U0001F600"), 0}, {QStringLiteral("\u0394elta"), 0}}};
    auto builder = CreaListinoTesto(colonne, opzioni(), sorgente(righe), lavoro.parametri());
    compareWithPages(*builder, ImpaginaListino(colonne, righe, opzioni(), 50, true));
}

void TestListingTables::threeHundredColumns()
{
    Lavoro lavoro;
    std::vector<ColonnaStampa> colonne;
    RigaStampa riga;
    for (int i = 0; i < 300; ++i) {
        // One column in seven is hidden, starting from the first, and the last fifty have code 11,
        // so positions in the full list and among the visible columns differ.
        colonne.push_back(col("C", FieldKind::Float, 4, i >= 250 ? 11 : 0, i % 7 != 0));
        riga.push_back({QString::number(i), double(i)});
    }
    const std::vector<RigaStampa> righe{riga, riga};
    auto builder = CreaListinoTesto(colonne, opzioni(), sorgente(righe), lavoro.parametri());
    compareWithPages(*builder, ImpaginaListino(colonne, righe, opzioni(), 50, true));
    ProduzioneListino produzione(colonne, opzioni());
    // Called for its effect on the totals; the lines it returns are not needed.
    produzione.righeDi(riga);
    // Totals are indexed by position in the full list, hidden columns included. Column 299 is
    // visible (299 = 7 x 42 + 5) and has code 11, and after one row its total is that row's value.
    QCOMPARE(produzione.TotaliColonne()[299], 299.0);
}

QTEST_GUILESS_MAIN(TestListingTables)
#include "tst_listingtables.moc"
