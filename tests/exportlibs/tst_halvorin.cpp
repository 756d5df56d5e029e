// The export library "Halvorin.dll" loaded by name as the program loads it: both functions on a
// real company database, every cell read back by xlrd or openpyxl against the database's value;
// 70,000 lots over two sheets of the older format; what the preset spreadsheet does; bad
// arguments, folders and statements, with no file left behind and the database untouched.

#include "platform/CodePage.h"
#include "platform/Library.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/grid/CompanyFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdint>

using exporttest::Foglio;

namespace {

using FunzioneEsportazione = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);

// Goes both to the export and to the fixture's own query; the order by ID lets the two results be
// compared row by row.
const char* const SqlLotti = "SELECT *\r\nFROM LOTTIPEL\r\nORDER BY ID";

// Lots with every kind of column filled in some rows and NULL in others, texts of the code page.
void riempiLotti(gridtest::CompanyFixture& f)
{
    // The moduli place each special value on known lots: lot 5 gets the accented CARICATORE, lot 6
    // the SELEZIONE text, lot 7 the two-line NOTE, while lots 3 and 4 get a NULL rate and a NULL
    // date. The SELEZIONE text looks like the _xHHHH_ escapes of the .xlsx format but is plain
    // text, so it must come back letter for letter. celleComeNelDatabase checks these lots by
    // number; change the moduli and its last lines together.
    f.exec(QStringList{}
           << "UPDATE LOTTIPEL SET"
           << "  PREZZOACQUISTO = ID * 1.25, TASSODICAMBIO = IIF(MOD(ID, 3) = 0, NULL, 1.0 / ID),"
           << "  SUPERFICIEMEDIA = ID / 7.0, NUMEROCROSTE = -ID,"
           << "  CARICATORE = IIF(MOD(ID, 5) = 0, 'Conc. d´Arno è € œ', 'Rossi'),"
           << "  DATARINVERDIMENTO = IIF(MOD(ID, 4) = 0, NULL, DATE '1999-12-31' + ID),"
           << "  INUSO = MOD(ID, 2), SELEZIONE = IIF(MOD(ID, 6) = 0, 'x_x000D_y _x41_', NULL),"
           << "  NOTE = IIF(MOD(ID, 7) = 0, 'prima riga' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'seconda; è', NOTE)");
}

} // namespace

// Drives the library through its exported functions alone. The library is loaded once and stays
// loaded in m_libreria for every test, while each test builds its own database and temporary
// folder, so no test depends on files left by another. A slot ending in _data supplies the rows
// for the slot of the same name.
class TestHalvorin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void celleComeNelDatabase_data();
    void celleComeNelDatabase();
    void nessunaRiga_data();
    void nessunaRiga();
    void settantamilaLottiSuDueFogli();
    void foglioPreimpostato();
    void argomentiSbagliati_data();
    void argomentiSbagliati();

private:
    FunzioneEsportazione funzione(const QByteArray& nome);
    lp::Library m_libreria;
};

void TestHalvorin::initTestCase()
{
    // The export functions take no password argument, so it is put in the process environment,
    // before the library is loaded.
    qputenv("LOTTIPEL_DB_PASSWORD", lptest::testPassword().toUtf8());
    QVERIFY2(m_libreria.load(QStringLiteral("Halvorin.dll")), qPrintable(m_libreria.errorString()));
    QVERIFY(funzione("ExportXlsAnsi"));
    QVERIFY(funzione("ExportXlsXAnsi"));
    QVERIFY(!m_libreria.resolve("esportaFoglio"));   // nothing but the two functions is exported
}

// Looks the name up at each call. initTestCase has already checked that both names resolve, so the
// tests call the result without testing it for null.
FunzioneEsportazione TestHalvorin::funzione(const QByteArray& nome)
{
    return m_libreria.resolveAs<FunzioneEsportazione>(nome.constData());
}

void TestHalvorin::celleComeNelDatabase_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    // When true, the database is named as "server:path" instead of by its path alone; the expected
    // cells are the same.
    QTest::addColumn<bool>("server");
    QTest::newRow("ExportXlsAnsi") << QByteArray("ExportXlsAnsi") << "LOTTIPEL.xls" << false;
    QTest::newRow("ExportXlsXAnsi") << QByteArray("ExportXlsXAnsi") << "LOTTIPEL.xlsx" << false;
    QTest::newRow("ExportXlsAnsi, server:path") << QByteArray("ExportXlsAnsi") << "LOTTIPEL.xls" << true;
    QTest::newRow("ExportXlsXAnsi, server:path") << QByteArray("ExportXlsXAnsi") << "LOTTIPEL.xlsx" << true;
}

// Exports 60 lots and compares the whole sheet with what the fixture's own query returned: first
// the count, then the header, then each cell according to the database type, and last three
// difficult texts against literals.
void TestHalvorin::celleComeNelDatabase()
{
    QFETCH(QByteArray, nomeFunzione);
    QFETCH(QString, nomeFile);
    QFETCH(bool, server);
    if (server && lptest::testServer().isEmpty())
        QSKIP("no test server (LOTTIPEL_TEST_SERVER)");
    if (!exporttest::lettoreDisponibile(nomeFile))
        QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
    // Sixty is a multiple of 2, 3, 4, 5 and 6, so those patterns of riempiLotti complete whole
    // cycles; the one on 7 occurs eight times, from lot 7 to lot 56.
    gridtest::CompanyFixture f(60);
    riempiLotti(f);
    // Read now because the server case closes this connection before the export.
    const auto righe = f.rows(QString::fromLatin1(SqlLotti));
    QString database = f.db.databaseName;
    if (server) {
        // The server opens the file on its own: the fixture's embedded connection lets it go.
        f.db.close();
        database = lptest::testServer() + u':' + database;
    }
    QTemporaryDir dir;
    // The functions take 8-bit text, so paths are converted to the Windows-1252 code page. The
    // folder is passed with its closing slash.
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    // The arguments are the statement, the database, the folder, the file name and the preset
    // spreadsheet. The result is the number of rows exported, header not counted, or a negative
    // code as listed in argomentiSbagliati_data.
    const int esito = funzione(nomeFunzione)(SqlLotti, lp::toWin1252(database).constData(), cartella.constData(),
                                             nomeFile.toLatin1().constData(), nullptr);
    QCOMPARE(esito, 60);

    const auto fogli = exporttest::leggiFoglio(dir.filePath(nomeFile));
    QVERIFY(fogli);
    QCOMPARE(fogli->size(), size_t(1));
    const Foglio& foglio = fogli->front();
    QCOMPARE(foglio.righe.size(), size_t(righe.size() + 1));
    // Must follow the column order of SELECT * on the table, since the same index is used for the
    // header, the database row and the sheet.
    const QStringList nomi = {"ID", "NUMEROCONTRATTO", "SIGLACONTAINER", "NUMEROLOTTO", "CAMION", "DATAARRIVO",
                              "NUMEROPELLI", "SCACCOPESO", "CARICATORE", "TIPOLOGIA", "SELEZIONE", "PREZZOACQUISTO",
                              "TASSODICAMBIO", "DATARINVERDIMENTO", "NUMEROPELLIPRESSA", "SUPERFICIEMEDIA",
                              "NUMEROCROSTE", "PESOMEDIOCROSTE", "PREZZOVENDITACROSTE", "STATUS", "INUSO",
                              "CODICEARTICOLO", "CODICEFORNITORE", "NOTE"};
    for (int c = 0; c < nomi.size(); ++c) {
        QCOMPARE(foglio.cella(0, c).valore.toString(), nomi[c]);
        QVERIFY(foglio.cella(0, c).grassetto);
    }
    // The newer format's numbers are written with 16 significant digits.
    const double tolleranza = nomeFile.endsWith(QLatin1String("x")) ? 1e-15 : 0;
    int confrontate = 0;
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c) {
            const QVariant atteso = righe[r][c];
            const exporttest::Cella& cella = foglio.cella(r + 1, c);
            const QString dove = QStringLiteral("row %1 column %2 (%3)").arg(r + 1).arg(nomi[c], cella.valore.toString());
            // NULL and empty text are both expected to leave no cell at all. They are not counted
            // in confrontate.
            if (atteso.isNull() || (atteso.typeId() == QMetaType::QString && atteso.toString().isEmpty())) {
                QVERIFY2(cella.tipo.isEmpty(), qPrintable(dove));
                continue;
            }
            QVERIFY2(!cella.grassetto, qPrintable(dove));
            ++confrontate;
            // Each database type has one expected cell type. A date comes back with a midnight
            // time: lot 1 has DATARINVERDIMENTO 2000-01-01, read as "2000-01-01T00:00:00".
            // Whatever is neither date nor text must be a number, INUSO included, which is not
            // written as a boolean.
            switch (atteso.typeId()) {
            case QMetaType::QDate:
                QVERIFY2(cella.tipo == QLatin1String("d"), qPrintable(dove));
                QCOMPARE(cella.valore.toString(), atteso.toDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
                QVERIFY2(cella.formato.contains(QLatin1String("dd")), qPrintable(dove));
                break;
            case QMetaType::QString:
                QVERIFY2(cella.tipo == QLatin1String("s"), qPrintable(dove));
                QCOMPARE(cella.valore.toString(), atteso.toString());
                break;
            default: {
                QVERIFY2(cella.tipo == QLatin1String("n"), qPrintable(dove));
                const double a = atteso.toDouble(), v = cella.valore.toDouble();
                // The margin is relative to the expected value, so an expected zero must be read
                // back as exactly zero. The message shows 17 digits, enough to tell any two
                // doubles apart.
                QVERIFY2(std::abs(a - v) <= tolleranza * std::abs(a), qPrintable(dove + QStringLiteral(" expected %1").arg(a, 0, 'g', 17)));
            }
            }
        }
    // More than 720 of the 1,440 cells must have held a value; otherwise a table made mostly of
    // NULLs would pass with little compared.
    QVERIFY(confrontate > 60 * 12);
    // With the header on row 0, the sheet row equals the lot's ID: row 6 is lot 6 and column 10 is
    // SELEZIONE. Comparing with literals also catches a text that was already wrong in the
    // database and so matched on both sides.
    QCOMPARE(foglio.cella(6, 10).valore.toString(), QStringLiteral("x_x000D_y _x41_"));
    QCOMPARE(foglio.cella(5, 8).valore.toString(), QStringLiteral("Conc. d´Arno è € œ"));
    QCOMPARE(foglio.cella(7, 23).valore.toString(), QStringLiteral("prima riga\r\nseconda; è"));
}

void TestHalvorin::nessunaRiga_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    QTest::newRow("ExportXlsAnsi") << QByteArray("ExportXlsAnsi") << "VUOTO.xls";
    QTest::newRow("ExportXlsXAnsi") << QByteArray("ExportXlsXAnsi") << "VUOTO.xlsx";
}

// A result without rows is a success: the file holds the header alone.
void TestHalvorin::nessunaRiga()
{
    QFETCH(QByteArray, nomeFunzione);
    QFETCH(QString, nomeFile);
    if (!exporttest::lettoreDisponibile(nomeFile))
        QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
    // The table does hold three lots; it is the WHERE clause that leaves none, so the header has
    // to come from the statement's columns and not from a first row.
    gridtest::CompanyFixture f(3);
    QTemporaryDir dir;
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    QCOMPARE(funzione(nomeFunzione)("SELECT ID, NOTE FROM LOTTIPEL WHERE ID < 0", lp::toWin1252(f.db.databaseName).constData(),
                                    cartella.constData(), nomeFile.toLatin1().constData(), nullptr),
             0);
    const auto fogli = exporttest::leggiFoglio(dir.filePath(nomeFile));
    QVERIFY(fogli);
    QCOMPARE(fogli->size(), size_t(1));
    QCOMPARE(fogli->front().righe.size(), size_t(1));
    QCOMPARE(fogli->front().cella(0, 1).valore.toString(), QStringLiteral("NOTE"));
}

// An .xls sheet has 65,536 rows and the header takes one, so the first sheet ends with lot 65535.
// The other 4,465 lots go to the second sheet under a repeated header, which makes 4,466 rows
// there.
void TestHalvorin::settantamilaLottiSuDueFogli()
{
    gridtest::CompanyFixture f(70000);
    QTemporaryDir dir;
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray sql = "SELECT ID, NUMEROLOTTO, DATAARRIVO FROM LOTTIPEL ORDER BY ID";
    QCOMPARE(funzione("ExportXlsAnsi")(sql.constData(), lp::toWin1252(f.db.databaseName).constData(),
                                       cartella.constData(), "GRANDE.xls", ""),
             70000);
    const auto fogli = exporttest::leggiFoglio(dir.filePath(QStringLiteral("GRANDE.xls")));
    QVERIFY(fogli);
    QCOMPARE(fogli->size(), size_t(2));
    QCOMPARE((*fogli)[0].righe.size(), size_t(65536));
    QCOMPARE((*fogli)[1].righe.size(), size_t(70000 - 65535 + 1));
    // Runs on across the sheets without restarting, so a lot lost, repeated or swapped at the
    // break stops the test at that point.
    int id = 0;
    for (const Foglio& foglio : *fogli) {
        QCOMPARE(foglio.cella(0, 0).valore.toString(), QStringLiteral("ID"));
        QCOMPARE(foglio.cella(0, 2).valore.toString(), QStringLiteral("DATAARRIVO"));
        QVERIFY(foglio.cella(0, 1).grassetto);
        for (size_t r = 1; r < foglio.righe.size(); ++r)
            if (foglio.righe[r][0].valore.toInt() != ++id)
                QFAIL(qPrintable(QStringLiteral("lot %1 out of place").arg(id)));
    }
    QCOMPARE(id, 70000);
    QCOMPARE((*fogli)[1].cella(1, 0).valore.toInt(), 65536);
    // The fixture's arrival date is 1 January 2024 plus the lot's ID in days; this checks that
    // columns still line up after the break.
    QCOMPARE((*fogli)[1].cella(1, 2).valore.toString(),
             QDate(2024, 1, 1).addDays(65536).toString(Qt::ISODate) + QStringLiteral("T00:00:00"));

    // The newer format holds them all on one sheet.
    QCOMPARE(funzione("ExportXlsXAnsi")(sql.constData(), lp::toWin1252(f.db.databaseName).constData(),
                                        cartella.constData(), "GRANDE.xlsx", ""),
             70000);
    // An .xlsx sheet can hold 1,048,576 rows, so the 70,000 lots and one header fit together.
    const auto nuovo = exporttest::leggiFoglio(dir.filePath(QStringLiteral("GRANDE.xlsx")));
    QVERIFY(nuovo);
    QCOMPARE(nuovo->size(), size_t(1));
    QCOMPARE(nuovo->front().righe.size(), size_t(70001));
    QCOMPARE(nuovo->front().cella(70000, 0).valore.toInt(), 70000);
}

// The preset spreadsheet is not read: with or without one, existing or not, the file is the same.
void TestHalvorin::foglioPreimpostato()
{
    gridtest::CompanyFixture f(20);
    riempiLotti(f);
    QTemporaryDir dir;
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray db = lp::toWin1252(f.db.databaseName);
    const QString preimpostato = dir.filePath(QStringLiteral("modello.xls"));
    {
        // The inner block closes the file, so its text is on disk before the first export.
        QFile m(preimpostato);
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write("non un foglio");
    }
    QByteArrayList contenuti;
    // The four cases are no pointer, an empty string, an existing file that is not a spreadsheet,
    // and a path that does not exist. A null QByteArray stands for the missing pointer, because
    // its constData() would give an empty string instead.
    for (const QByteArray& p : {QByteArray(), QByteArray(""), lp::toWin1252(preimpostato), QByteArray("/non/esiste.xls")}) {
        QCOMPARE(funzione("ExportXlsAnsi")(SqlLotti, db.constData(), cartella.constData(), "P.xls",
                                           p.isNull() ? nullptr : p.constData()),
                 20);
        // Each export replaces the same P.xls, so its bytes are kept before the next one. The
        // comparison below is byte for byte, which also means that the output may not vary from
        // one run to the next.
        QFile out(dir.filePath(QStringLiteral("P.xls")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        contenuti << out.readAll();
    }
    for (const QByteArray& c : std::as_const(contenuti))
        QCOMPARE(c, contenuti.first());
    // The preset must also come through the exports unchanged.
    QFile m(preimpostato);
    QVERIFY(m.open(QIODevice::ReadOnly));
    QCOMPARE(m.readAll(), QByteArray("non un foglio"));
}

// The expected codes are -1 for a missing or unacceptable argument, -2 for a database that cannot
// be opened, -3 for a refused statement and -4 for an unusable folder. A default QByteArray is
// passed as a null pointer and one made from "" as an empty string, so "no name" and "empty name"
// are different cases.
void TestHalvorin::argomentiSbagliati_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("database");   // "ok" for the fixture's
    QTest::addColumn<QString>("cartella");   // relative to the temporary folder, "@" for a file
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<int>("esito");
    const QByteArray sql = SqlLotti;
    QTest::newRow("folder missing") << sql << "ok" << "manca/" << QByteArray("L.xls") << -4;
    QTest::newRow("folder is a file") << sql << "ok" << "@/" << QByteArray("L.xls") << -4;
    // Joined to "sub/", this name would put the file in the folder above.
    QTest::newRow("name climbs up") << sql << "ok" << "sub/" << QByteArray("../L.xls") << -1;
    QTest::newRow("name is ..") << sql << "ok" << "sub/" << QByteArray("..") << -1;
    // The backslash counts as a folder separator in a name even where the file system would accept
    // it as an ordinary character.
    QTest::newRow("name with a folder") << sql << "ok" << "sub/" << QByteArray("a\\L.xls") << -1;
    QTest::newRow("empty name") << sql << "ok" << "sub/" << QByteArray("") << -1;
    QTest::newRow("no name") << sql << "ok" << "sub/" << QByteArray() << -1;
    QTest::newRow("no sql") << QByteArray() << "ok" << "sub/" << QByteArray("L.xls") << -1;
    QTest::newRow("bad sql") << QByteArray("SELECT NONCE FROM LOTTIPEL") << "ok" << "sub/" << QByteArray("L.xls") << -3;
    // Must be refused without being run: argomentiSbagliati counts the five lots again at the end.
    QTest::newRow("not a select") << QByteArray("DELETE FROM LOTTIPEL") << "ok" << "sub/" << QByteArray("L.xls") << -3;
    QTest::newRow("no database") << sql << "" << "sub/" << QByteArray("L.xls") << -2;
    QTest::newRow("database missing") << sql << "/non/esiste/archivio.fdb" << "sub/" << QByteArray("L.xls") << -2;
}

// Runs every bad case through both functions and checks three things: the code returned, the
// folders as they were, and the table still complete.
void TestHalvorin::argomentiSbagliati()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, database);
    QFETCH(QString, cartella);
    QFETCH(QByteArray, nome);
    QFETCH(int, esito);
    gridtest::CompanyFixture f(5);
    QTemporaryDir dir;
    // Creates the surroundings the data rows rely on: "sub" is a usable folder and "@" a plain
    // file, while "manca" is left out on purpose.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    {
        QFile file(dir.filePath(QStringLiteral("@")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray db = database == QLatin1String("ok") ? lp::toWin1252(f.db.databaseName) : lp::toWin1252(database);
    const QByteArray percorso = lp::toWin1252(dir.path() + u'/' + cartella);
    for (const char* nomeFunzione : {"ExportXlsAnsi", "ExportXlsXAnsi"}) {
        // Taken again for each function, just before the call. Hidden entries are included so that
        // a leftover temporary file starting with a dot would be noticed too.
        const QStringList prima = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(funzione(nomeFunzione)(sql.isNull() ? nullptr : sql.constData(), db.constData(), percorso.constData(),
                                        nome.isNull() ? nullptr : nome.constData(), nullptr),
                 esito);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), prima);
        // The listing above does not go into subfolders, so "sub", where most cases would write,
        // is checked separately.
        QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM LOTTIPEL")).toInt(), 5);
    // With every pointer null the call must still return the bad-argument code instead of
    // crashing.
    QCOMPARE(funzione("ExportXlsAnsi")(nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

// Provides a main with no graphical application, so the test runs without a display. Qt Test calls
// initTestCase first, then the other slots in the order of declaration.
QTEST_GUILESS_MAIN(TestHalvorin)
#include "tst_halvorin.moc"
