// The spreadsheet kinds of a company database that the query window reaches through the server
// on loopback, the server holding the database file: the export library is handed the
// connection's own name and reads the rows through that server, the file reads back whole, and
// the database stays valid (gfix -v -full through the server). A failed export says why, below
// the program's message.

#include "tests/exportui/CartellaEsportazione.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/exportui/FinestraEsportazione.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/support/TabellaValoriDifficili.h"

#include "output/ui/ButtonEsportaClick.h"
#include "platform/IniFile.h"
#include "query/ui/TIBLQueryForm.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace exportuitest;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

// gfix's full validation of a database through the server; its complaints, empty when none.
QString validazione(const QString& database)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), QStringLiteral("-password"), lptest::testPassword(),
                                        database});
    if (!gfix.waitForFinished(120000))
        return QStringLiteral("<gfix did not finish>");
    const QString uscita = QString::fromUtf8(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return QStringLiteral("<gfix exit %1> ").arg(gfix.exitCode()) + uscita;
    return uscita;
}

} // namespace

class TestEsportazioneServer : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<exportuitest::CartellaEsportazione> m_cartella;   // each test's folders and settings
    lptest::EnvironmentScope m_password{"LOTTIPEL_DB_PASSWORD"};

private slots:
    void initTestCase()
    {
        if (lptest::testServer().isEmpty())
            QSKIP("no test server (LOTTIPEL_TEST_SERVER)");
        m_ditta = std::make_unique<gridtest::CompanyFixture>(20, true);
        QVERIFY(m_ditta->db.databaseName.startsWith(lptest::testServer() + u':'));
        lptest::creaTabellaValoriDifficili(m_ditta->db);
        lp::RegistraEsportaQuery();
        // The suite's password is the server's: the export library connects with it.
        m_password.set(lptest::testPassword().toUtf8());
    }

    void init()
    {
        m_cartella = std::make_unique<exportuitest::CartellaEsportazione>();
        QVERIFY(m_cartella->pronta());
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_password.restore();
        m_ditta.reset();
    }

    // "Excel" and "Excel X" of the hard values and of the lots, while the server holds the file
    // that also lies on this machine: both through the server, the rows whole, the database valid.
    void spreadsheetsThroughTheServer_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("righe");
        QTest::newRow("Excel, hard values") << 2 << "VALORIDIFFICILI" << "DURI.xls" << 6;
        QTest::newRow("Excel, lots") << 2 << "LOTTIPEL" << "LOTTI.xls" << 20;
        QTest::newRow("Excel X, hard values") << 3 << "VALORIDIFFICILI" << "DURI.xlsx" << 6;
    }
    void spreadsheetsThroughTheServer()
    {
        QFETCH(int, tipo);
        QFETCH(QString, tabella);
        QFETCH(QString, nome);
        QFETCH(int, righe);
        if (!exporttest::lettoreDisponibile(nome))
            QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        // The file the server holds is there on this machine too, where the monitoring table says.
        const QString file = m_ditta->file().path();
        QVERIFY(QFile::exists(file));
        SessioneQuery s(m_ditta->db, tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(tipo, m_cartella->uscita(), nome)}); }));
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        QString errore;
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + nome, &errore);
        QVERIFY2(fogli, qPrintable(errore));
        QCOMPARE(int(fogli->front().righe.size()), righe + 1);
        QCOMPARE(fogli->front().cella(0, 0).valore.toString(), QStringLiteral("ID"));
        // The full validation needs the database to itself: the fixture's connection lets it go.
        m_ditta->db.close();
        const QString esito = validazione(m_ditta->db.databaseName);
        m_ditta->db.open();
        QCOMPARE(esito, QString());
    }

    // An export the library refuses: the program's message, then the library's reason and result.
    void failureSaysWhy_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("funzione");
        QTest::newRow("Excel") << 2 << "ExportXlsAnsi";
        QTest::newRow("Excel X") << 3 << "ExportXlsXAnsi";
    }
    void failureSaysWhy()
    {
        QFETCH(int, tipo);
        QFETCH(QString, funzione);
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        const QString manca = m_cartella->base() + QStringLiteral("/manca/");
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(tipo, manca, QStringLiteral("L.xls"))}); }));
        QCOMPARE(s.messaggi.texts().size(), 1);
        const QString detto = s.messaggi.texts().constFirst();
        QVERIFY2(detto.startsWith(QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!\r\r")), qPrintable(detto));
        QVERIFY2(detto.contains(QStringLiteral("File non creato: ") + manca + QStringLiteral("L.xls")), qPrintable(detto));
        QVERIFY2(detto.endsWith(QStringLiteral("Risultato di %1: -4").arg(funzione)), qPrintable(detto));
        QVERIFY(!QFile::exists(manca + QStringLiteral("L.xls")));
    }
};

QTEST_MAIN(TestEsportazioneServer)
#include "tst_esportazioneserver.moc"
