// The older spreadsheet format's writer: typed cells, the bold header, texts of the code page and
// beyond it, texts that cross record boundaries, sheets that continue past 65,536 rows, large
// files, and files that cannot be written. Every file is read back by xlrd, some by LibreOffice.

#include "platform/CodePage.h"
#include "suite/xls/TabellaFogli.h"
#include "tests/exportlibs/LetturaFoglio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>
#include <unistd.h>

using exporttest::Foglio;
using exporttest::leggiFoglio;

class TestLibroXls : public QObject {
    Q_OBJECT
private slots:
    void celleTipizzate();
    void valoriNonTenuti_data();
    void valoriNonTenuti();
    void testiLunghiETestiMolti_data();
    void testiLunghiETestiMolti();
    void testiDelDatabase_data();
    void testiDelDatabase();
    void fogliOltreLeRighe();
    void leggibileDaLibreOffice();
    void fileNonScrivibile_data();
    void fileNonScrivibile();
    void scritturaFallitaNonToccaIlFile();
};

namespace {

std::vector<Foglio> rilettura(const QString& file)
{
    QString errore;
    auto fogli = leggiFoglio(file, &errore);
    if (!fogli)
        qWarning().noquote() << errore;
    return fogli ? *fogli : std::vector<Foglio>{};
}

} // namespace

void TestLibroXls::celleTipizzate()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tipi.xls"));
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    t.intestazione({"ID", "DESCRIZIONE", "DATAARRIVO", "QUANDO", "ORA", "INUSO", "VUOTO"});
    t.riga();
    t.numero(0, 1);
    t.testo(1, u"Pelle bovina ´ è € œ Ÿ");
    t.data(2, QDate(2024, 3, 15));
    t.dataOra(3, QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)));
    t.ora(4, QTime(6, 30));
    t.booleano(5, true);
    t.riga();
    t.numero(0, -1234.5);
    t.testo(1, u"Ω greco fuori dal code page");
    t.data(2, QDate(1899, 1, 1));   // before the spreadsheet's first day: kept as text
    QVERIFY(t.chiudi());

    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(1));
    const Foglio& f = fogli[0];
    QCOMPARE(f.nome, QStringLiteral("Foglio1"));
    QCOMPARE(f.righe.size(), size_t(3));
    for (int c = 0; c < 7; ++c) {
        if (c == 6) {
            QCOMPARE(f.cella(0, c).valore.toString(), QStringLiteral("VUOTO"));
        }
        QCOMPARE(f.cella(0, c).tipo, QStringLiteral("s"));
        QVERIFY(f.cella(0, c).grassetto);
    }
    QCOMPARE(f.cella(1, 0).tipo, QStringLiteral("n"));
    QCOMPARE(f.cella(1, 0).valore.toDouble(), 1.0);
    QVERIFY(!f.cella(1, 0).grassetto);
    QCOMPARE(f.cella(1, 1).valore.toString(), QStringLiteral("Pelle bovina ´ è € œ Ÿ"));
    QCOMPARE(f.cella(1, 2).tipo, QStringLiteral("d"));
    QCOMPARE(f.cella(1, 2).valore.toString(), QStringLiteral("2024-03-15T00:00:00"));
    QCOMPARE(f.cella(1, 2).formato, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(f.cella(1, 3).valore.toString(), QStringLiteral("2024-03-15T13:45:30"));
    QCOMPARE(f.cella(1, 4).tipo, QStringLiteral("d"));
    QCOMPARE(f.cella(1, 5).tipo, QStringLiteral("b"));
    QCOMPARE(f.cella(1, 5).valore.toBool(), true);
    QCOMPARE(f.cella(1, 6).tipo, QString());
    QCOMPARE(f.cella(2, 0).valore.toDouble(), -1234.5);
    QCOMPARE(f.cella(2, 1).valore.toString(), QStringLiteral("Ω greco fuori dal code page"));
    QCOMPARE(f.cella(2, 2).tipo, QStringLiteral("s"));
    QCOMPARE(f.cella(2, 2).valore.toString(), QStringLiteral("01/01/1899"));
}

void TestLibroXls::valoriNonTenuti_data()
{
    QTest::addColumn<double>("doppio");     // NaN: the decimal below is written instead
    QTest::addColumn<qint64>("intero");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QString>("attesa");    // "n:<number>" or "s:<text>"
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    QTest::newRow("infinity") << inf << qint64(0) << 0 << "s:inf";
    QTest::newRow("minus infinity") << -inf << qint64(0) << 0 << "s:-inf";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << qint64(0) << 0 << "n:1.7976931348623157e308";
    QTest::newRow("NUMERIC(18,2) beyond a double") << nan << qint64(123456789012345678) << 2 << "s:1234567890123456,78";
    QTest::newRow("its opposite") << nan << qint64(-123456789012345678) << 2 << "s:-1234567890123456,78";
    QTest::newRow("NUMERIC(15,6) 0.1") << nan << qint64(100000) << 6 << "n:0.1";
    QTest::newRow("NUMERIC(15,6) below one") << nan << qint64(-1) << 6 << "n:-0.000001";
    QTest::newRow("2^53 + 1") << nan << qint64(9007199254740993) << 0 << "s:9007199254740993";
    QTest::newRow("2^53") << nan << qint64(9007199254740992) << 0 << "n:9007199254740992";
    QTest::newRow("2^62") << nan << (qint64(1) << 62) << 0 << "s:4611686018427387904";
    QTest::newRow("smallest 64-bit integer") << nan << std::numeric_limits<qint64>::min() << 0 << "s:-9223372036854775808";
    QTest::newRow("its scaled decimal") << nan << std::numeric_limits<qint64>::min() << 4 << "s:-922337203685477,5808";
    QTest::newRow("a million") << nan << qint64(1000000) << 0 << "n:1000000";
    QTest::newRow("zero with a scale") << nan << qint64(0) << 2 << "n:0";
}

// A value a cell's number does not give back is written as its text: infinities of a double, and
// decimals whose nearest double reads back with other digits.
void TestLibroXls::valoriNonTenuti()
{
    QFETCH(double, doppio);
    QFETCH(qint64, intero);
    QFETCH(int, decimali);
    QFETCH(QString, attesa);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valori.xls"));
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    t.riga();
    if (std::isnan(doppio))
        t.decimale(0, intero, decimali);
    else
        t.numero(0, doppio);
    QVERIFY(t.chiudi());
    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(1));
    const auto& cella = fogli[0].cella(0, 0);
    const QString tipo = attesa.section(u':', 0, 0), valore = attesa.section(u':', 1);
    QCOMPARE(cella.tipo, tipo);
    if (tipo == QLatin1String("n"))
        QCOMPARE(cella.valore.toDouble(), valore.toDouble());
    else
        QCOMPARE(cella.valore.toString(), valore);
}

void TestLibroXls::testiLunghiETestiMolti_data()
{
    QTest::addColumn<int>("massimoCondivisi");
    QTest::newRow("all in the shared table") << (1 << 18);
    QTest::newRow("past the shared table's limit") << 100;
}

// Texts longer than a record, 8-bit and UTF-16, and enough short ones to fill several CONTINUE
// records of the shared-text table, every one read back whole; past the limit of distinct
// shared texts, new short texts go in their cells' own records and long ones still to the table.
void TestLibroXls::testiLunghiETestiMolti()
{
    QFETCH(int, massimoCondivisi);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testi.xls"));
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    t.impostaMassimoTestiCondivisi(massimoCondivisi);
    t.intestazione({"TESTO"});
    QStringList attesi;
    QString lungo8(20000, u'a');
    for (int i = 0; i < lungo8.size(); i += 7)
        lungo8[i] = QChar(u'à');
    QString lungo16(12000, u'€');
    for (int i = 0; i < lungo16.size(); i += 5)
        lungo16[i] = QChar(u'x');
    attesi << lungo8 << lungo16 << QString(40000, u'z').left(32767);
    for (int i = 0; i < 3000; ++i)
        attesi << QStringLiteral("lotto %1 %2").arg(i).arg(i % 3 ? QStringLiteral("è") : QStringLiteral("€"));
    attesi << QStringLiteral("lotto 5 è");   // a repeated text is shared
    attesi << QString(9000, u'l') << QString(5000, u'Ω');   // too long for a cell's own record
    for (const QString& s : std::as_const(attesi)) {
        t.riga();
        t.testo(0, s);
    }
    t.riga();
    t.testo(0, QString(40000, u'z'));   // cut to the longest text a cell holds
    attesi << QString(32767, u'z');
    QVERIFY(t.chiudi());

    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(1));
    QCOMPARE(fogli[0].righe.size(), size_t(attesi.size() + 1));
    for (int i = 0; i < attesi.size(); ++i)
        QCOMPARE(fogli[0].cella(i + 1, 0).valore.toString(), attesi[i]);
}

void TestLibroXls::testiDelDatabase_data()
{
    QTest::addColumn<int>("massimoCondivisi");
    QTest::newRow("all in the shared table") << (1 << 18);
    QTest::newRow("past the shared table's limit") << 4;
}

// A text as the database holds it (Windows-1252 bytes) gives the very file that the text it
// reads as gives: the same shared texts (a header's name found again among the cells), the
// same cells' own records, the same forms (one byte a character, or UTF-16 where a byte of the
// code page is a character beyond 255), the same cut at 32,767; and xlrd reads each text back.
void TestLibroXls::testiDelDatabase()
{
    QFETCH(int, massimoCondivisi);
    QList<QByteArray> testi;
    QByteArray tutti;
    for (int b = 0; b < 256; ++b)
        tutti.append(char(b));
    testi << tutti << tutti.mid(1, 127) << tutti.mid(0xA0);
    for (int b = 0x80; b < 0xA0; ++b)   // each alone: the five bytes without a character stay one byte
        testi << QByteArray(1, char(b)) << QByteArray("prezzo ") + char(b);
    testi << "ID" << "1234567" << "12345678" << "123456789" << "1234567890123456" << "Conc. d\xb4" "Arno \xe8"
          << "1234567" << QByteArray(20000, 'a') << QByteArray(40000, 'z');
    QByteArray euroOltre(40000, 'y');
    euroOltre[39000] = '\x80';   // beyond the cut: the text stays one byte a character
    QByteArray euroDentro(40000, 'x');
    euroDentro[100] = '\x80';
    QByteArray euroCorto(3000, 'w');
    euroCorto[2999] = '\x80';
    testi << euroOltre << euroDentro << euroCorto << "ID" << tutti;

    QTemporaryDir dir;
    const auto scrivi = [&](const QString& nome, bool comeByte) {
        xls::TabellaXls t(dir.filePath(nome));
        if (!t.apri())
            return false;
        t.impostaMassimoTestiCondivisi(massimoCondivisi);
        t.intestazione({"ID", "TESTO"});
        for (const QByteArray& testo : std::as_const(testi)) {
            t.riga();
            if (comeByte)
                t.testoWin1252(1, testo.constData(), testo.size());
            else
                t.testo(1, lp::fromWin1252(testo));
        }
        return t.chiudi();
    };
    QVERIFY(scrivi(QStringLiteral("testi.xls"), false));
    QVERIFY(scrivi(QStringLiteral("byte.xls"), true));
    QFile testo(dir.filePath(QStringLiteral("testi.xls"))), byte(dir.filePath(QStringLiteral("byte.xls")));
    QVERIFY(testo.open(QIODevice::ReadOnly) && byte.open(QIODevice::ReadOnly));
    QVERIFY(byte.size() > 100000);
    QVERIFY2(testo.readAll() == byte.readAll(), "the files differ");

    const auto fogli = rilettura(byte.fileName());
    QCOMPARE(fogli.size(), size_t(1));
    QCOMPARE(fogli[0].righe.size(), size_t(testi.size() + 1));
    for (int i = 0; i < testi.size(); ++i)
        QCOMPARE(fogli[0].cella(i + 1, 1).valore.toString(), lp::fromWin1252(testi[i].left(32767)));
}

// 70,000 records: the first sheet holds the header and 65,535 of them, the second the header
// again and the rest. Eight number columns make the file large enough to need the extension of
// the sector table's index.
void TestLibroXls::fogliOltreLeRighe()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("righe.xls"));
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    QStringList nomi;
    for (int c = 0; c < 8; ++c)
        nomi << QStringLiteral("C%1").arg(c);
    t.intestazione(nomi);
    const int righe = 70000;
    for (int r = 1; r <= righe; ++r) {
        t.riga();
        for (int c = 0; c < 8; ++c)
            t.numero(c, r * 10 + c);
    }
    QVERIFY(t.chiudi());
    QCOMPARE(t.fogli(), 2);
    QVERIFY2(QFileInfo(file).size() > 109 * 128 * 512, "the file needs more sector-table sectors than the header lists");

    const auto fogli = rilettura(file);
    QCOMPARE(fogli.size(), size_t(2));
    QCOMPARE(fogli[0].nome, QStringLiteral("Foglio1"));
    QCOMPARE(fogli[1].nome, QStringLiteral("Foglio2"));
    QCOMPARE(fogli[0].righe.size(), size_t(65536));
    QCOMPARE(fogli[1].righe.size(), size_t(righe - 65535 + 1));
    for (const Foglio& f : fogli)
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(f.cella(0, c).valore.toString(), nomi[c]);
            QVERIFY(f.cella(0, c).grassetto);
        }
    int r = 0;
    for (const Foglio& f : fogli)
        for (size_t i = 1; i < f.righe.size(); ++i) {
            ++r;
            for (int c = 0; c < 8; ++c)
                if (f.righe[i][size_t(c)].valore.toDouble() != r * 10 + c)
                    QFAIL(qPrintable(QStringLiteral("record %1 column %2").arg(r).arg(c)));
        }
    QCOMPARE(r, righe);
}

void TestLibroXls::leggibileDaLibreOffice()
{
    if (exporttest::programmaLibreOffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lo.xls"));
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    t.impostaMassimoTestiCondivisi(1);   // the second text goes in its cell's own record
    t.intestazione({"ID", "NOTE", "DATA"});
    t.riga();
    t.numero(0, 12.5);
    t.testo(1, u"è €");
    t.data(2, QDate(2024, 12, 31));
    QVERIFY(t.chiudi());
    const QString csv = exporttest::convertiConLibreOffice(file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), dir.path());
    QVERIFY(!csv.isEmpty());
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(f.readAll());
    QCOMPARE(testo.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QStringLiteral("ID,NOTE,DATA\n12.5,è €,31/12/2024"));
}

void TestLibroXls::fileNonScrivibile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("folder read-only") << "readonly";
}

void TestLibroXls::fileNonScrivibile()
{
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QString cartella = dir.filePath(QStringLiteral("sotto"));
    if (caso == QLatin1String("file")) {
        QFile f(cartella);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (caso == QLatin1String("readonly")) {
        if (geteuid() == 0)
            QSKIP("a read-only folder does not stop the superuser");
        QVERIFY(QDir().mkdir(cartella));
        QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    xls::TabellaXls t(cartella + QStringLiteral("/X.xls"));
    QVERIFY(!t.apri());
    QVERIFY(!t.errore().isEmpty());
    QVERIFY(!t.chiudi());
    QVERIFY(!QFile::exists(cartella + QStringLiteral("/X.xls")));
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A workbook that fails (here a cell beyond the last column) leaves the file that was there as
// it was, and no temporary file beside it.
void TestLibroXls::scritturaFallitaNonToccaIlFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vecchio.xls"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("vecchio contenuto");
    }
    xls::TabellaXls t(file);
    QVERIFY(t.apri());
    t.riga();
    t.numero(300, 1);
    QVERIFY(!t.chiudi());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("vecchio contenuto"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vecchio.xls")});
}

QTEST_GUILESS_MAIN(TestLibroXls)
#include "tst_libroxls.moc"
