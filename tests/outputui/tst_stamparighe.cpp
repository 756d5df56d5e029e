// The advanced print of a result that the server can give again, through the real library
// "CM32L6.DLL" to a PDF read back by pdftotext: its rows read through a cursor of its own print
// the same pages as the rows of the result walked one by one (moved and hidden columns, totals,
// every hard value, no rows), the result itself keeps only the rows it had read and stays on its
// first row. A result whose rows are all held is printed from them.

#include "tests/support/CompanyFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TabellaValoriDifficili.h"

#include "output/engine/StampaListLabel.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/report/StampaDaDataSet.h"
#include "platform/Dialogs.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Lotti = 700;
constexpr int ConTotale = 10;   // digit 4 of a column code: totalled at the end

QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestStampaRighe : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::CompanyFixture> m_ditta;
    std::unique_ptr<QTemporaryDir> m_cartella;

    // Prints the open result with the generated definition to pdf, its rows read through a
    // cursor of its own (cursore) or walked on the result; the options dialog answered with the
    // file, every other dialog (the preview) closed. Gives the boxes shown.
    QStringList stampa(lp::Query& q, const std::vector<int>& codici, bool cursore, const QString& pdf)
    {
        lptest::MessageRecorder messaggi;
        const lp::ModalDriver prima = lp::setModalDriver([&](QDialog& d) {
            if (d.objectName() != QLatin1String("DialogoOpzioniStampa"))
                return int(QDialog::Rejected);
            d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(pdf);
            return int(QDialog::Accepted);
        });
        lp::DatiStampaLST dati;
        dati.dataSet = &q;
        dati.risultatoServer = cursore ? &q : nullptr;
        dati.colonne = lp::ColonneStampaDi(q, codici);
        dati.titolo = QStringLiteral("Ditta: ALFA");
        dati.directoryLavoro = m_cartella->path() + QLatin1Char('/');
        const QString definizione = m_cartella->filePath(QStringLiteral("KBXTemp.lst"));
        lp::StatoReportQuery stato;
        lp::DatiReportLST report;
        report.colonne = dati.colonne;
        lp::CreaFileLSTAvanzato(definizione, report, lp::OpzioniReportLST{}, stato);
        lp::ApriListLabel(nullptr)->StampaReportLstAvanzato(512, definizione, dati);
        lp::setModalDriver(prima);
        return messaggi.texts();
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<lptest::CompanyFixture>(0);
        m_ditta->exec(lptest::lottiCampione(Lotti, lptest::CampioneLotti::Completo));
        lptest::creaTabellaValoriDifficili(m_ditta->db);
        m_ditta->exec("CREATE TABLE VUOTA (NOME VARCHAR(10), QTA INTEGER, PESO DOUBLE PRECISION)");
    }

    void init() { m_cartella = std::make_unique<QTemporaryDir>(); }

    void cursorPrintsTheSamePages_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("totalizzate");
        QTest::addColumn<QString>("spostata");   // moved to the first place
        QTest::addColumn<QString>("nascosta");
        QTest::addColumn<bool>("tuttiLetti");   // every row read before the print
        const QStringList totaliLotti{QStringLiteral("ID"), QStringLiteral("NUMEROPELLI"), QStringLiteral("PREZZOACQUISTO")};
        QTest::newRow("lots, a column moved and one hidden")
            << QStringLiteral("SELECT * FROM LOTTIPEL ORDER BY ID") << totaliLotti << QStringLiteral("NOTE")
            << QStringLiteral("CAMION") << false;
        QTest::newRow("lots, every row read before")
            << QStringLiteral("SELECT * FROM LOTTIPEL ORDER BY ID") << totaliLotti << QString() << QString() << true;
        QTest::newRow("hard values, the numbers totalled")
            << lptest::sqlValoriDifficili()
            << QStringList{QStringLiteral("PICCOLO"), QStringLiteral("INTERO"),
                           QStringLiteral("IMPORTO"), QStringLiteral("QUOTA"), QStringLiteral("PREZZO"),
                           QStringLiteral("DOPPIO"), QStringLiteral("SEMPLICE")}
            << QStringLiteral("GIORNO") << QStringLiteral("DATI") << false;
        QTest::newRow("no rows, totals") << QStringLiteral("SELECT * FROM VUOTA")
                                         << QStringList{QStringLiteral("QTA"), QStringLiteral("PESO")} << QString()
                                         << QString() << false;
    }

    void cursorPrintsTheSamePages()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, totalizzate);
        QFETCH(QString, spostata);
        QFETCH(QString, nascosta);
        QFETCH(bool, tuttiLetti);
        QString testi[2];
        for (const bool cursore : {false, true}) {
            lp::Transaction tr(&m_ditta->db);
            lp::Query q;
            q.database = &m_ditta->db;
            q.transaction = &tr;
            q.sql = QStringList{sql};
            q.open();
            std::vector<int> codici(size_t(q.fieldCount()), 0);
            for (const QString& nome : totalizzate)
                if (lp::Field* f = q.findField(nome))
                    codici[size_t(f->fieldNo())] = ConTotale;
            if (!spostata.isEmpty())
                q.moveField(q.fieldByName(spostata), 0);
            if (!nascosta.isEmpty())
                q.fieldByName(nascosta)->setVisible(false);
            if (tuttiLetti) {
                q.last();
                q.first();
            }
            const QString pdf = m_cartella->filePath(cursore ? QStringLiteral("cursore.pdf") : QStringLiteral("righe.pdf"));
            QCOMPARE(stampa(q, codici, cursore, pdf), QStringList{});
            testi[cursore] = testoPdf(pdf);
            QVERIFY2(testi[cursore].contains(QStringLiteral("Ditta: ALFA")), "no PDF");
            // Back on the first row; read through its own cursor, the result holds no more rows
            // than it had read.
            if (q.fieldCount() > 0 && !q.isEmpty())
                QCOMPARE(q.recNo(), 1);
            if (cursore && !tuttiLetti && sql.contains(QLatin1String("LOTTIPEL"))) {
                QVERIFY(!q.allFetched());
                QVERIFY2(q.fetchedRecordCount() < Lotti / 2, qPrintable(QString::number(q.fetchedRecordCount())));
            }
        }
        QCOMPARE(testi[1], testi[0]);
        if (sql.contains(QLatin1String("LOTTIPEL"))) {
            for (const int i : {1, Lotti / 2, Lotti})
                QVERIFY2(testi[1].contains(QStringLiteral("CTR-%1 ").arg(i)), qPrintable(QString::number(i)));
        }
    }

    void cleanupTestCase() { m_ditta.reset(); }
};

QTEST_MAIN(TestStampaRighe)
#include "tst_stamparighe.moc"
