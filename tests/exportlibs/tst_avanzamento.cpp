// The progress the suite's export libraries tell the calling thread's function, "Halvorin.dll"
// (both formats) and "Plivacon.dll" loaded by name as the program loads them: the records told
// every N rows and the total at the end, the completion of a large file, a function that stops
// the work (failure, no file left, a file that was there unchanged, the reason for the caller), a
// function set on another thread, a function removed.

#include "platform/CodePage.h"
#include "platform/Library.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/support/CompanyFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <thread>

namespace {

using FunzioneEsportazione = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
using FunzioneUltimoErrore = std::int32_t (*)(char*, std::int32_t);
using FunzioneConversione = std::int32_t (*)(const char*, const char*, const char*);
using FunzioneAvanzamento = std::int32_t (*)(std::int64_t, std::int64_t, void*);
using FunzioneImpostaAvanzamento = std::int32_t (*)(FunzioneAvanzamento, void*, std::int32_t);

using Chiamate = QList<QPair<qint64, qint64>>;

// What the caller's function was told, on which threads, and when it asks to stop.
struct Registro {
    Chiamate chiamate;
    QList<std::thread::id> thread;
    std::function<bool(qint64 righe, qint64 totale)> ferma;
};

std::int32_t registra(std::int64_t righe, std::int64_t totale, void* contesto)
{
    auto* r = static_cast<Registro*>(contesto);
    r->chiamate.append({righe, totale});
    if (!r->thread.contains(std::this_thread::get_id()))
        r->thread.append(std::this_thread::get_id());
    return r->ferma && r->ferma(righe, totale) ? 1 : 0;
}

QStringList voci(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The folder of temporary files pointed elsewhere while the test runs.
class CartellaTemporanei {
public:
    CartellaTemporanei() : m_prima(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_cartella.path().toLocal8Bit()); }
    ~CartellaTemporanei()
    {
        if (m_prima.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_prima);
    }
    QString path() const { return m_cartella.path(); }

private:
    QTemporaryDir m_cartella;
    QByteArray m_prima;
};

// A statement of 90,000 rows of four numbers: an older-format file of more than 4 MiB, over two sheets.
const char* const SqlGrande =
    "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 300)\r\n"
    "SELECT A.I AS A, B.I AS B, A.I * B.I AS C, A.I + B.I AS D FROM N A CROSS JOIN N B";

} // namespace

class TestAvanzamento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void righeETotale_data();
    void righeETotale();
    void completamentoDelFile();
    void fermata_data();
    void fermata();
    void funzioneDelThread();
    void conversione_data();
    void conversione();

private:
    FunzioneEsportazione esportazione(const QByteArray& nome)
    {
        return m_halvorin.resolveAs<FunzioneEsportazione>(nome.constData());
    }
    QString ultimoErrore();
    lp::Library m_halvorin;
    lp::Library m_plivacon;
    FunzioneImpostaAvanzamento m_impostaEsportazione = nullptr;
    FunzioneImpostaAvanzamento m_impostaConversione = nullptr;
};

void TestAvanzamento::initTestCase()
{
    qputenv("LOTTIPEL_DB_PASSWORD", lptest::testPassword().toUtf8());
    QVERIFY2(m_halvorin.load(QStringLiteral("Halvorin.dll")), qPrintable(m_halvorin.errorString()));
    QVERIFY2(m_plivacon.load(QStringLiteral("Plivacon.dll")), qPrintable(m_plivacon.errorString()));
    m_impostaEsportazione = m_halvorin.resolveAs<FunzioneImpostaAvanzamento>("ImpostaAvanzamento");
    m_impostaConversione = m_plivacon.resolveAs<FunzioneImpostaAvanzamento>("ImpostaAvanzamento");
    QVERIFY(m_impostaEsportazione);
    QVERIFY(m_impostaConversione);
}

// Every test leaves this thread without a function.
void TestAvanzamento::cleanup()
{
    m_impostaEsportazione(nullptr, nullptr, 0);
    m_impostaConversione(nullptr, nullptr, 0);
}

QString TestAvanzamento::ultimoErrore()
{
    const auto leggi = m_halvorin.resolveAs<FunzioneUltimoErrore>("UltimoErroreExportAnsi");
    QByteArray testo(leggi(nullptr, 0) + 1, '\0');
    leggi(testo.data(), std::int32_t(testo.size()));
    return lp::fromWin1252(testo.constData(), testo.size() - 1);
}

void TestAvanzamento::righeETotale_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    QTest::addColumn<int>("lotti");
    QTest::addColumn<int>("ogniRighe");
    QTest::addColumn<Chiamate>("attese");
    for (const auto& [funzione, file] : {std::pair{"ExportXlsAnsi", "L.xls"}, std::pair{"ExportXlsXAnsi", "L.xlsx"}}) {
        QTest::addRow("%s, every 3 of 7", funzione) << QByteArray(funzione) << file << 7 << 3
                                                    << Chiamate{{3, -1}, {6, -1}, {7, 7}};
        QTest::addRow("%s, every 2 of 4", funzione) << QByteArray(funzione) << file << 4 << 2
                                                    << Chiamate{{2, -1}, {4, -1}, {4, 4}};
        QTest::addRow("%s, every 1000 when 0", funzione) << QByteArray(funzione) << file << 7 << 0 << Chiamate{{7, 7}};
        QTest::addRow("%s, no rows", funzione) << QByteArray(funzione) << file << 0 << 1 << Chiamate{{0, 0}};
    }
}

// The function is told the records written every N rows, then the total once all are written;
// the export goes on as without it. Removed, it is told nothing more.
void TestAvanzamento::righeETotale()
{
    QFETCH(QByteArray, nomeFunzione);
    QFETCH(QString, nomeFile);
    QFETCH(int, lotti);
    QFETCH(int, ogniRighe);
    QFETCH(Chiamate, attese);
    lptest::CompanyFixture f(lotti);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName), cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray sql = "SELECT ID, NUMEROLOTTO, DATAARRIVO FROM LOTTIPEL ORDER BY ID";
    Registro registro;
    QCOMPARE(m_impostaEsportazione(registra, &registro, ogniRighe), 1);
    QCOMPARE(esportazione(nomeFunzione)(sql.constData(), db.constData(), cartella.constData(),
                                        nomeFile.toLatin1().constData(), nullptr),
             lotti);
    QCOMPARE(registro.chiamate, attese);
    QCOMPARE(registro.thread, QList<std::thread::id>{std::this_thread::get_id()});
    if (exporttest::lettoreDisponibile(nomeFile)) {
        const auto fogli = exporttest::leggiFoglio(dir.filePath(nomeFile));
        QVERIFY(fogli && fogli->size() == 1);
        QCOMPARE(fogli->front().righe.size(), size_t(lotti + 1));
    }

    registro.chiamate.clear();
    m_impostaEsportazione(nullptr, &registro, ogniRighe);
    QCOMPARE(esportazione(nomeFunzione)(sql.constData(), db.constData(), cartella.constData(),
                                        nomeFile.toLatin1().constData(), nullptr),
             lotti);
    QCOMPARE(registro.chiamate, Chiamate());
}

// While a large file of the older format is completed, the function is told the total again
// every few megabytes; a stop then still leaves no file.
void TestAvanzamento::completamentoDelFile()
{
    lptest::CompanyFixture f(0);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName), cartella = lp::toWin1252(dir.path() + u'/');
    Registro registro;
    m_impostaEsportazione(registra, &registro, 30000);
    QCOMPARE(esportazione("ExportXlsAnsi")(SqlGrande, db.constData(), cartella.constData(), "G.xls", nullptr), 90000);
    QVERIFY(QFile(dir.filePath(QStringLiteral("G.xls"))).size() > 4 * 1024 * 1024);
    QCOMPARE(registro.chiamate.mid(0, 4), (Chiamate{{30000, -1}, {60000, -1}, {90000, -1}, {90000, 90000}}));
    QVERIFY2(registro.chiamate.size() > 4, "no call while the file is completed");
    for (const auto& chiamata : registro.chiamate.mid(4))
        QCOMPARE(chiamata, (QPair<qint64, qint64>{90000, 90000}));

    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("G.xls"))));
    registro.chiamate.clear();
    int totali = 0;
    registro.ferma = [&](qint64, qint64 totale) { return totale >= 0 && ++totali == 2; };
    CartellaTemporanei temporanei;
    QCOMPARE(esportazione("ExportXlsAnsi")(SqlGrande, db.constData(), cartella.constData(), "G.xls", nullptr), -5);
    QCOMPARE(registro.chiamate.size(), 5);
    QCOMPARE(voci(dir.path()), QStringList());
    QCOMPARE(voci(temporanei.path()), QStringList());
    QCOMPARE(ultimoErrore(), QStringLiteral("Esportazione interrotta: nessun file scritto"));
}

void TestAvanzamento::fermata_data()
{
    QTest::addColumn<QByteArray>("nomeFunzione");
    QTest::addColumn<QString>("nomeFile");
    QTest::addColumn<qint64>("fermaA");   // the records written when it asks to stop; -1 at the total
    QTest::addColumn<int>("chiamate");
    for (const auto& [funzione, file] : {std::pair{"ExportXlsAnsi", "L.xls"}, std::pair{"ExportXlsXAnsi", "L.xlsx"}}) {
        QTest::addRow("%s, at the first call", funzione) << QByteArray(funzione) << file << qint64(2) << 1;
        QTest::addRow("%s, half way", funzione) << QByteArray(funzione) << file << qint64(6) << 3;
        QTest::addRow("%s, at the total", funzione) << QByteArray(funzione) << file << qint64(-1) << 6;
    }
}

// A function that asks to stop ends the export with -5 at once: no file written, the file that
// was there unchanged, nothing left in the folder of temporary files, and the reason for the caller.
void TestAvanzamento::fermata()
{
    QFETCH(QByteArray, nomeFunzione);
    QFETCH(QString, nomeFile);
    QFETCH(qint64, fermaA);
    QFETCH(int, chiamate);
    lptest::CompanyFixture f(11);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName), cartella = lp::toWin1252(dir.path() + u'/');
    {
        QFile vecchio(dir.filePath(nomeFile));
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("il file di prima");
    }
    Registro registro;
    registro.ferma = [&](qint64 righe, qint64 totale) { return fermaA < 0 ? totale >= 0 : righe == fermaA; };
    m_impostaEsportazione(registra, &registro, 2);
    CartellaTemporanei temporanei;
    QCOMPARE(esportazione(nomeFunzione)("SELECT * FROM LOTTIPEL ORDER BY ID", db.constData(), cartella.constData(),
                                        nomeFile.toLatin1().constData(), nullptr),
             -5);
    QCOMPARE(registro.chiamate.size(), chiamate);
    QCOMPARE(voci(dir.path()), QStringList{nomeFile});
    QFile vecchio(dir.filePath(nomeFile));
    QVERIFY(vecchio.open(QIODevice::ReadOnly));
    QCOMPARE(vecchio.readAll(), QByteArray("il file di prima"));
    QCOMPARE(voci(temporanei.path()), QStringList());
    QCOMPARE(ultimoErrore(), QStringLiteral("Esportazione interrotta: nessun file scritto"));

    // The next export of the thread, with nobody stopping it, succeeds and clears the reason.
    registro.ferma = nullptr;
    QCOMPARE(esportazione(nomeFunzione)("SELECT * FROM LOTTIPEL ORDER BY ID", db.constData(), cartella.constData(),
                                        nomeFile.toLatin1().constData(), nullptr),
             11);
    QCOMPARE(ultimoErrore(), QString());
}

// The function belongs to the thread that set it: another thread's export tells it nothing, and
// a function that thread sets is called on that thread alone.
void TestAvanzamento::funzioneDelThread()
{
    lptest::CompanyFixture f(5);
    QTemporaryDir dir;
    const QByteArray db = lp::toWin1252(f.db.databaseName), cartella = lp::toWin1252(dir.path() + u'/');
    const QByteArray sql = "SELECT ID FROM LOTTIPEL ORDER BY ID";
    Registro mio, suo;
    m_impostaEsportazione(registra, &mio, 1);
    std::thread::id altro;
    int esitoSenza = 0, esitoCon = 0;
    std::thread t([&] {
        altro = std::this_thread::get_id();
        esitoSenza = esportazione("ExportXlsAnsi")(sql.constData(), db.constData(), cartella.constData(), "A.xls", nullptr);
        m_impostaEsportazione(registra, &suo, 2);
        esitoCon = esportazione("ExportXlsXAnsi")(sql.constData(), db.constData(), cartella.constData(), "B.xlsx", nullptr);
    });
    t.join();
    QCOMPARE(esitoSenza, 5);
    QCOMPARE(esitoCon, 5);
    QCOMPARE(mio.chiamate, Chiamate());
    QCOMPARE(suo.chiamate, (Chiamate{{2, -1}, {4, -1}, {5, 5}}));
    QCOMPARE(suo.thread, QList<std::thread::id>{altro});

    QCOMPARE(esportazione("ExportXlsAnsi")(sql.constData(), db.constData(), cartella.constData(), "C.xls", nullptr), 5);
    QCOMPARE(mio.chiamate.size(), 6);
    QCOMPARE(mio.chiamate.back(), (QPair<qint64, qint64>{5, 5}));
}

void TestAvanzamento::conversione_data()
{
    QTest::addColumn<qint64>("fermaA");   // 0: never
    QTest::addColumn<int>("esito");
    QTest::addColumn<Chiamate>("attese");
    QTest::newRow("to the end") << qint64(0) << 1 << Chiamate{{2, -1}, {4, -1}, {5, 5}};
    QTest::newRow("stopped half way") << qint64(4) << -3 << Chiamate{{2, -1}, {4, -1}};
    QTest::newRow("stopped at the total") << qint64(5) << -3 << Chiamate{{2, -1}, {4, -1}, {5, 5}};
}

// The converter counts the records after the header; a stop ends it with -3 and leaves the
// destination as it was.
void TestAvanzamento::conversione()
{
    QFETCH(qint64, fermaA);
    QFETCH(int, esito);
    QFETCH(Chiamate, attese);
    const auto converti = m_plivacon.resolveAs<FunzioneConversione>("CSVToXLS");
    QVERIFY(converti);
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("L.csv")), destinazione = dir.filePath(QStringLiteral("L.xls"));
    {
        QFile csv(sorgente);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("ID;NOTE\r\n1;uno\r\n2;\"due; e \xe8\"\r\n3;tre\r\n4;quattro\r\n5;cinque\r\n");
    }
    {
        QFile vecchio(destinazione);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("il file di prima");
    }
    Registro registro;
    registro.ferma = [&](qint64 righe, qint64) { return righe == fermaA; };
    m_impostaConversione(registra, &registro, 2);
    CartellaTemporanei temporanei;
    QCOMPARE(converti(lp::toWin1252(sorgente).constData(), lp::toWin1252(destinazione).constData(), ";"), esito);
    QCOMPARE(registro.chiamate, attese);
    QCOMPARE(voci(temporanei.path()), QStringList());
    QCOMPARE(voci(dir.path()), (QStringList{QStringLiteral("L.csv"), QStringLiteral("L.xls")}));
    if (esito < 0) {
        QFile vecchio(destinazione);
        QVERIFY(vecchio.open(QIODevice::ReadOnly));
        QCOMPARE(vecchio.readAll(), QByteArray("il file di prima"));
        return;
    }
    if (!exporttest::lettoreDisponibile(destinazione))
        QSKIP("python3-xlrd is not installed");
    const auto fogli = exporttest::leggiFoglio(destinazione);
    QVERIFY(fogli && fogli->size() == 1);
    QCOMPARE(fogli->front().righe.size(), size_t(6));
    QCOMPARE(fogli->front().cella(2, 1).valore.toString(), QStringLiteral("due; e è"));
}

QTEST_GUILESS_MAIN(TestAvanzamento)
#include "tst_avanzamento.moc"
