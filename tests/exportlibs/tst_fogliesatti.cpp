// The export library "Halvorin.dll" keeps every value as stored: the table of hard values written
// through both functions and read back by xlrd and openpyxl, cell by cell; a statement that is not
// a SELECT refused before it runs; the reason of a failure for the caller, per thread; the older
// format's 256 columns; an export killed half way leaves nothing behind.

#include "platform/CodePage.h"
#include "platform/Library.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/TabellaValoriDifficili.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <charconv>
#include <cstdint>
#include <thread>

using exporttest::Foglio;

namespace {

using FunzioneEsportazione = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
using FunzioneUltimoErrore = std::int32_t (*)(char*, std::int32_t);

// What a cell must hold: "n:<number>" a number equal to it, "s:<text>" that text, "=" the
// fixture's own text, "d:<date>" a date, "t:<time>" a time of day, "b:true" or "b:false", "" no cell.
const QList<QStringList>& celleAttese()
{
    static const QList<QStringList> attese = {
        {"n:1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"n:2", "n:32767", "n:2147483647", "s:9007199254740993", "s:1234567890123456,78", "n:1.123456",
         "n:1234567.89", "n:1.7976931348623157e308", "n:3.4028234663852886e38", "s:30/12/1899", "t:12:00:00",
         "s:30/12/1899 12:00:00", "=", "=", "=", "b:true", ""},
        {"n:3", "n:-32768", "n:-2147483648", "s:1234567890123456789", "s:-1234567890123456,78", "n:0.1", "n:-0.01",
         "n:0.30000000000000004", "n:0.10000000149011612", "d:1900-03-01T00:00:00", "t:23:59:59",
         "d:1900-03-01T00:00:00", "=", "=", "memo", "b:false", ""},
        {"n:4", "n:0", "n:0", "s:4611686018427387904", "n:0", "n:-999999999.999999", "n:0", "n:5e-324", "n:-2.5",
         "d:2024-02-29T00:00:00", "t:00:00:00", "d:2024-02-29T23:59:59", "=", "=", "=", "", ""},
        {"n:5", "n:-1", "n:123", "s:-9223372036854775808", "n:12345678901234.56", "n:2.5", "n:12.3", "n:-1234.5",
         "n:1234.5", "d:2024-03-15T00:00:00", "t:08:30:15", "d:2024-03-15T08:30:15", "=", "=", "=", "b:true", ""},
        {"n:6", "", "", "n:9007199254740992", "n:1234567890123456", "", "", "n:-1.7976931348623157e308", "", "", "", "",
         "", "", "", "", ""},
    };
    return attese;
}

double numero(const QString& testo)
{
    const QByteArray t = testo.toLatin1();
    double d = 0;
    std::from_chars(t.constData(), t.constData() + t.size(), d);
    return d;
}

// Why the cell is not what it must be; empty when it is.
QString differenza(const exporttest::Cella& cella, const QString& attesa, int riga, int colonna)
{
    QString tipo = attesa.section(u':', 0, 0);
    QString valore = attesa.section(u':', 1);
    if (attesa == QLatin1String("=") || attesa == QLatin1String("memo")) {
        tipo = QStringLiteral("s");
        valore = lptest::valoreDifficile(riga, colonna);
        if (attesa == QLatin1String("memo"))
            valore.truncate(32767);   // the most a cell holds
    }
    const QString letta = cella.tipo + u':' + cella.valore.toString().left(60);
    if (tipo.isEmpty())
        return cella.tipo.isEmpty() ? QString() : QStringLiteral("no cell expected, read ") + letta;
    if (tipo == QLatin1String("t")) {
        if (cella.tipo == QLatin1String("d") && cella.valore.toString().endsWith(valore))
            return QString();
    } else if (tipo == QLatin1String("n")) {
        if (cella.tipo == tipo && cella.valore.toDouble() == numero(valore))
            return QString();
    } else if (tipo == QLatin1String("b")) {
        if (cella.tipo == tipo && cella.valore.toBool() == (valore == QLatin1String("true")))
            return QString();
    } else if (cella.tipo == tipo && cella.valore.toString() == valore) {
        return QString();
    }
    return QStringLiteral("expected %1:%2, read %3").arg(tipo, valore.left(60), letta);
}

QStringList voci(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A SELECT of that many columns.
QByteArray selectDiColonne(int colonne)
{
    QByteArray sql = "SELECT ";
    for (int c = 1; c <= colonne; ++c)
        sql += (c > 1 ? ", " : "") + QByteArray::number(c) + " AS C" + QByteArray::number(c);
    return sql + " FROM RDB$DATABASE";
}

} // namespace

class TestFogliEsatti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void valoriDifficili_data();
    void valoriDifficili();
    void soloSelect_data();
    void soloSelect();
    void motivoDelFallimento_data();
    void motivoDelFallimento();
    void motivoDelChiamante();
    void piuDi256Colonne();
    void esportazioneInterrotta_data();
    void esportazioneInterrotta();
    void fileTroppoGrande_data();
    void fileTroppoGrande();

private:
    FunzioneEsportazione funzione(const QByteArray& nome)
    {
        return m_libreria.resolveAs<FunzioneEsportazione>(nome.constData());
    }
    // The reason of this thread's last export, read with a buffer of its own size.
    QString ultimoErrore();
    lp::Library m_libreria;
};

void TestFogliEsatti::initTestCase()
{
    qputenv("LOTTIPEL_DB_PASSWORD", lptest::testPassword().toUtf8());
    QVERIFY2(m_libreria.load(QStringLiteral("Halvorin.dll")), qPrintable(m_libreria.errorString()));
    QVERIFY(funzione("ExportXlsAnsi"));
    QVERIFY(funzione("ExportXlsXAnsi"));
}

QString TestFogliEsatti::ultimoErrore()
{
    const auto leggi = m_libreria.resolveAs<FunzioneUltimoErrore>("UltimoErroreExportAnsi");
    if (!leggi)
        return QStringLiteral("<UltimoErroreExportAnsi missing>");
    QByteArray testo(leggi(nullptr, 0) + 1, '#');
    const int n = leggi(testo.data(), std::int32_t(testo.size()));
    if (n != testo.size() - 1 || testo.back() != '\0')
        return QStringLiteral("<length %1 for a buffer of %2>").arg(n).arg(testo.size());
    return lp::fromWin1252(testo.constData(), n);
}

void TestFogliEsatti::valoriDifficili_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    QTest::newRow("older format, xlrd") << QByteArray("ExportXlsAnsi") << "VALORI.xls";
    QTest::newRow("newer format, openpyxl") << QByteArray("ExportXlsXAnsi") << "VALORI.xlsx";
}

// Every cell of the table of hard values as the database holds it: numbers as numbers when a
// double gives them back, otherwise as their exact text; no digit lost, no infinity.
void TestFogliEsatti::valoriDifficili()
{
    QFETCH(QByteArray, nomeFunzione);
    QFETCH(QString, nomeFile);
    if (!exporttest::lettoreDisponibile(nomeFile))
        QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
    lptest::CompanyFixture f(0);
    lptest::creaTabellaValoriDifficili(f.db);
    QTemporaryDir dir;
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray sql = lptest::sqlValoriDifficili().toLatin1();
    QCOMPARE(funzione(nomeFunzione)(sql.constData(), lp::toWin1252(f.db.databaseName).constData(), cartella.constData(),
                                    nomeFile.toLatin1().constData(), nullptr),
             lptest::righeValoriDifficili());

    QString errore;
    const auto fogli = exporttest::leggiFoglio(dir.filePath(nomeFile), &errore);
    QVERIFY2(fogli && fogli->size() == 1, qPrintable(errore));
    const Foglio& foglio = fogli->front();
    const auto& colonne = lptest::colonneValoriDifficili();
    for (int c = 0; c < colonne.size(); ++c)
        QCOMPARE(foglio.cella(0, c).valore.toString(), colonne[c].nome);
    QCOMPARE(foglio.righe.size(), size_t(lptest::righeValoriDifficili() + 1));
    QStringList differenze;
    for (int r = 0; r < lptest::righeValoriDifficili(); ++r)
        for (int c = 0; c < colonne.size(); ++c) {
            const QString d = differenza(foglio.cella(r + 1, c), celleAttese()[r][c], r, c);
            if (!d.isEmpty())
                differenze << QStringLiteral("ID %1 %2: %3").arg(r + 1).arg(colonne[c].nome, d);
        }
    QVERIFY2(differenze.isEmpty(), qPrintable(u'\n' + differenze.join(u'\n')));
}

void TestFogliEsatti::soloSelect_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::newRow("ExportXlsAnsi") << QByteArray("ExportXlsAnsi");
    QTest::newRow("ExportXlsXAnsi") << QByteArray("ExportXlsXAnsi");
}

// A statement that is not a SELECT is refused before it runs: here a block that moves the lot
// counter (which a read-only transaction allows) is not run, and no file is written.
void TestFogliEsatti::soloSelect()
{
    QFETCH(QByteArray, nomeFunzione);
    lptest::CompanyFixture f(3);
    const qint64 contatore = f.value(QStringLiteral("SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE")).toLongLong();
    QTemporaryDir dir;
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray blocco = "EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN N = GEN_ID(IDLOTTICOUNTER, 1000); END";
    QCOMPARE(funzione(nomeFunzione)(blocco.constData(), lp::toWin1252(f.db.databaseName).constData(),
                                    cartella.constData(), "BLOCCO.xls", nullptr),
             -3);
    QCOMPARE(f.value(QStringLiteral("SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE")).toLongLong(), contatore);
    QCOMPARE(voci(dir.path()), QStringList());
    QCOMPARE(ultimoErrore(), QStringLiteral("Il testo dell'interrogazione non è una SELECT"));
}

void TestFogliEsatti::motivoDelFallimento_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("database");   // "ok" for the fixture's
    QTest::addColumn<QString>("cartella");   // below the temporary folder
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("motivo");     // the reason's first line; %1 stands for the temporary folder
    QTest::addColumn<QString>("server");     // a text the server's part must hold; empty: none
    const QByteArray sql = "SELECT * FROM LOTTIPEL";
    QTest::newRow("no sql") << QByteArray() << "ok" << "" << QByteArray("L.xls") << -1
                            << "Testo dell'interrogazione mancante" << "";
    QTest::newRow("name climbs up") << sql << "ok" << "" << QByteArray("../L.xls") << -1
                                    << "Nome del file non valido: \"../L.xls\"" << "";
    QTest::newRow("database missing") << sql << "/non/esiste/archivio.fdb" << "" << QByteArray("L.xls") << -2
                                      << "Database non aperto: /non/esiste/archivio.fdb" << "/non/esiste/archivio.fdb";
    QTest::newRow("unknown column") << QByteArray("SELECT NONCE FROM LOTTIPEL") << "ok" << "" << QByteArray("L.xls")
                                    << -3 << "Interrogazione non riuscita:" << "NONCE";
    QTest::newRow("folder missing") << sql << "ok" << "manca/" << QByteArray("L.xls") << -4
                                    << "File non creato: %1/manca/L.xls" << "Cartella inesistente";
}

// The reason of a failure, in Italian, with the server's own text where the server refused.
void TestFogliEsatti::motivoDelFallimento()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, database);
    QFETCH(QString, cartella);
    QFETCH(QByteArray, nome);
    QFETCH(int, esito);
    QFETCH(QString, motivo);
    QFETCH(QString, server);
    lptest::CompanyFixture f(2);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(database == QLatin1String("ok") ? f.db.databaseName : database);
    const QByteArray percorso = lp::toWin1252(dir.path() + u'/' + cartella);
    for (const char* nomeFunzione : {"ExportXlsAnsi", "ExportXlsXAnsi"}) {
        QCOMPARE(funzione(nomeFunzione)(sql.isNull() ? nullptr : sql.constData(), db.constData(), percorso.constData(),
                                        nome.constData(), nullptr),
                 esito);
        const QStringList righe = ultimoErrore().split(u'\n');
        QCOMPARE(righe.first(), motivo.contains(QLatin1String("%1")) ? motivo.arg(dir.path()) : motivo);
        if (server.isEmpty())
            QCOMPARE(righe.size(), 1);
        else
            QVERIFY2(righe.size() > 1 && righe.mid(1).join(u'\n').contains(server), qPrintable(righe.join(u'\n')));
    }
}

// The reason belongs to the calling thread and to its last call: a success clears it, another
// thread's failure does not touch it; a buffer too small gets the start of it and the whole length.
void TestFogliEsatti::motivoDelChiamante()
{
    const auto leggi = m_libreria.resolveAs<FunzioneUltimoErrore>("UltimoErroreExportAnsi");
    QVERIFY(leggi);
    lptest::CompanyFixture f(2);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName);
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray motivo = "Testo dell'interrogazione mancante";

    QCOMPARE(funzione("ExportXlsAnsi")(nullptr, db.constData(), cartella.constData(), "L.xls", nullptr), -1);
    char piccolo[6] = "#####";
    QCOMPARE(leggi(piccolo, 6), std::int32_t(motivo.size()));
    QCOMPARE(QByteArray(piccolo), motivo.left(5));
    QCOMPARE(leggi(nullptr, 0), std::int32_t(motivo.size()));
    QCOMPARE(leggi(piccolo, 0), std::int32_t(motivo.size()));
    QCOMPARE(QByteArray(piccolo), motivo.left(5));   // nothing written into a buffer of no size

    QString altroThread;
    std::thread t([&] {
        const auto esporta = funzione("ExportXlsXAnsi");
        esporta("SELECT NONCE FROM LOTTIPEL", db.constData(), cartella.constData(), "T.xlsx", nullptr);
        altroThread = ultimoErrore();
    });
    t.join();
    QVERIFY2(altroThread.startsWith(QLatin1String("Interrogazione non riuscita:\n")), qPrintable(altroThread));
    QCOMPARE(ultimoErrore(), QString::fromLatin1(motivo));

    QCOMPARE(funzione("ExportXlsXAnsi")("SELECT ID FROM LOTTIPEL", db.constData(), cartella.constData(), "L.xlsx", nullptr), 2);
    char buffer[8] = "#######";
    QCOMPARE(leggi(buffer, 8), 0);
    QCOMPARE(buffer[0], '\0');
}

// The older format holds 256 columns: more is -4 with that reason and no file, while the newer
// format writes them all.
void TestFogliEsatti::piuDi256Colonne()
{
    lptest::CompanyFixture f(0);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName);
    const QByteArray cartella = lp::toWin1252(dir.path() + u'/');
    QCOMPARE(funzione("ExportXlsAnsi")(selectDiColonne(256).constData(), db.constData(), cartella.constData(), "256.xls",
                                       nullptr),
             1);
    QCOMPARE(ultimoErrore(), QString());
    QCOMPARE(funzione("ExportXlsAnsi")(selectDiColonne(300).constData(), db.constData(), cartella.constData(), "300.xls",
                                       nullptr),
             -4);
    QCOMPARE(ultimoErrore(), QStringLiteral("Il formato Excel 97-2003 contiene al massimo 256 colonne: "
                                            "l'interrogazione ne ha 300"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("300.xls"))));

    QCOMPARE(funzione("ExportXlsXAnsi")(selectDiColonne(300).constData(), db.constData(), cartella.constData(),
                                        "300.xlsx", nullptr),
             1);
    if (!exporttest::lettoreDisponibile(QStringLiteral("300.xlsx")))
        QSKIP("python3-openpyxl is not installed");
    const auto fogli = exporttest::leggiFoglio(dir.filePath(QStringLiteral("300.xlsx")));
    QVERIFY(fogli && fogli->size() == 1);
    QCOMPARE(fogli->front().cella(0, 299).valore.toString(), QStringLiteral("C300"));
    QCOMPARE(fogli->front().cella(1, 299).valore.toInt(), 300);
    const auto xls = exporttest::leggiFoglio(dir.filePath(QStringLiteral("256.xls")));
    QVERIFY(xls && xls->size() == 1);
    QCOMPARE(xls->front().cella(1, 255).valore.toInt(), 256);
}

void TestFogliEsatti::esportazioneInterrotta_data()
{
    QTest::addColumn<QString>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    QTest::newRow("ExportXlsAnsi") << "ExportXlsAnsi" << "GRANDE.xls";
    QTest::newRow("ExportXlsXAnsi") << "ExportXlsXAnsi" << "GRANDE.xlsx";
}

// An export killed while it writes (a process of its own exporting billions of rows, stopped
// once it has written some megabytes) leaves nothing in the destination folder, nor in the
// folder of temporary files.
void TestFogliEsatti::esportazioneInterrotta()
{
    QFETCH(QString, nomeFunzione);
    QFETCH(QString, nomeFile);
    if (!QFile::exists(QStringLiteral("/proc/self/io")))
        QSKIP("the system does not tell how much a process wrote");
    lptest::CompanyFixture f(0);
    lptest::creaTabellaValoriDifficili(f.db);
    f.db.close();   // the export opens the file on its own
    QTemporaryDir destinazione;
    QTemporaryDir temporanei;
    const QString sql = QStringLiteral(
        "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 1000)\r\n"
        "SELECT V.*, A.I AS MIGLIAIA, B.I AS UNITA FROM VALORIDIFFICILI V CROSS JOIN N A CROSS JOIN N B CROSS JOIN N C");
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TMPDIR"), temporanei.path());
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lp_esportazione_figlio"),
                 {nomeFunzione, sql, f.file().databaseName(), destinazione.path() + u'/', nomeFile});
    QVERIFY2(figlio.waitForStarted(), qPrintable(figlio.errorString()));

    // Under way: the child has written a few megabytes (its file, its temporary files).
    const auto scritti = [&]() -> qint64 {
        QFile io(QStringLiteral("/proc/%1/io").arg(figlio.processId()));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& riga : io.readAll().split('\n'))
            if (riga.startsWith("wchar:"))
                return riga.mid(6).trimmed().toLongLong();
        return -1;
    };
    bool avviata = false;
    for (int attese = 0; attese < 6000 && figlio.state() == QProcess::Running; ++attese) {
        if (scritti() > 4 * 1024 * 1024) {
            avviata = true;
            break;
        }
        QTest::qWait(20);
    }
    QVERIFY2(avviata, qPrintable(QStringLiteral("the export did not get under way: %1 %2")
                                     .arg(QString::fromLocal8Bit(figlio.readAllStandardOutput()),
                                          QString::fromLocal8Bit(figlio.readAllStandardError()))));
    figlio.kill();
    QVERIFY(figlio.waitForFinished(60000));
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
    QCOMPARE(voci(destinazione.path()), QStringList());
    QCOMPARE(voci(temporanei.path()), QStringList());
}

void TestFogliEsatti::fileTroppoGrande_data() { esportazioneInterrotta_data(); }

// A write the system refuses (here a process that may not write files beyond 64 KiB, as on a full
// disk) fails the export with -4 and the system's reason in Italian, and leaves nothing behind.
// The database is reached through the server, whose writes are its own.
void TestFogliEsatti::fileTroppoGrande()
{
    QFETCH(QString, nomeFunzione);
    QFETCH(QString, nomeFile);
    if (lptest::testServer().isEmpty())
        QSKIP("no test server (LOTTIPEL_TEST_SERVER)");
    lptest::CompanyFixture f(0, true);
    lptest::creaTabellaValoriDifficili(f.db);
    QTemporaryDir destinazione;
    QTemporaryDir temporanei;
    const QString sql = QStringLiteral(
        "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 200)\r\n"
        "SELECT V.*, N.I AS VOLTA FROM VALORIDIFFICILI V CROSS JOIN N");
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TMPDIR"), temporanei.path());
    ambiente.insert(QStringLiteral("LP_LIMITE_FILE"), QStringLiteral("65536"));
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lp_esportazione_figlio"),
                 {nomeFunzione, sql, f.file().databaseName(), destinazione.path() + u'/', nomeFile});
    QVERIFY(figlio.waitForFinished(300000));
    QCOMPARE(figlio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(figlio.exitCode(), 0);
    const QStringList uscita = QString::fromUtf8(figlio.readAllStandardOutput()).trimmed().split(u'\n');
    QCOMPARE(uscita, (QStringList{QStringLiteral("-4"), QStringLiteral("File non scritto: ") + destinazione.path() + u'/' + nomeFile,
                                  QStringLiteral("File troppo grande")}));
    QCOMPARE(voci(destinazione.path()), QStringList());
    QCOMPARE(voci(temporanei.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestFogliEsatti)
#include "tst_fogliesatti.moc"
