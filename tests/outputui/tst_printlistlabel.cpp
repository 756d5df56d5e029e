// The print command's report library kinds through the real library "CM32L6.DLL": the lot list
// with the advanced definition and its totals row, the text listing with the simple definition,
// zero rows with totals, and the options dialog cancelled; the options dialog answered with a
// PDF file, the file read back with pdftotext.

#include "tests/grid/CompanyFixture.h"
#include "tests/outputui/CartellaStampa.h"
#include "tests/query/SessioneQuery.h"

#include "grid/RadioGroup.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TTitStForm.h"
#include "platform/LocalTable.h"
#include "query/engine/MotoreQuery.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

using lp::TTitStForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

constexpr int Lotti = 60;
constexpr int ConTotale = 10;   // digit 4 of a column code: totalled at the end

QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString compatto(QString t) { return t.simplified(); }

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, qobject_cast<QRadioButton*>(b) ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

} // namespace

class TestPrintListLabel : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<outputuitest::CartellaStampa> m_cartella;   // each test's folders and settings
    QString m_pdf;   // the PDF the options dialog names (none: it is cancelled)
    int m_opzioni = 0;   // options dialogs seen

    QString temporaneoLavoro() const { return m_cartella->lavoro() + QStringLiteral("Stampe/KBXTemp.lst"); }

    void impostazioni(const std::map<QString, QString>& chiavi = {}) { QVERIFY(m_cartella->imposta(chiavi)); }

    // The options dialog of the library: to the PDF file m_pdf, or cancelled when it is empty.
    void rispondiOpzioni(SessioneQuery& s)
    {
        s.dialoghi[QStringLiteral("DialogoOpzioniStampa")] = [this](QDialog& d) {
            ++m_opzioni;
            if (d.windowTitle() != QLatin1String("Configurazione parametri di stampa") || m_pdf.isEmpty())
                return int(QDialog::Rejected);
            d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(m_pdf);
            return int(QDialog::Accepted);
        };
    }

    // Runs the query, marks the named columns totalled, and prints with the dialog's script.
    void stampa(SessioneQuery& s, const QStringList& totalizzate, const std::function<void(TTitStForm&)>& script)
    {
        rispondiOpzioni(s);
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            for (const QString& nome : totalizzate) {
                const int numero = f.TabRispTmp.fieldByName(nome)->fieldNo();
                f.Motore()->Motore.CodiciColonna[size_t(numero)] = ConTotale;
            }
            f.ReportAggiornato = false;
            outputuitest::suDialogoStampa(s, script);
            clic(f.ButtonStampa);
        }));
    }

    void temporaneoPresente()
    {
        QVERIFY(QDir().mkpath(m_cartella->lavoro() + QStringLiteral("Stampe")));
        QFile t(temporaneoLavoro());
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("temporaneo");
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(Lotti);
        m_ditta->exec("CREATE TABLE VUOTA (NOME VARCHAR(10), QTA INTEGER, PESO DOUBLE PRECISION)");
        m_ditta->exec("CREATE TABLE PICCOLA (NOME VARCHAR(10), QTA INTEGER, PESO DOUBLE PRECISION)");
        m_ditta->exec("INSERT INTO PICCOLA VALUES ('rosso', 2, 1.5)");
        lp::RegistraStampaQuery();
    }

    void init()
    {
        m_cartella = std::make_unique<outputuitest::CartellaStampa>();
        QVERIFY(m_cartella->pronta());
        m_opzioni = 0;
        m_pdf = m_cartella->pdf();
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // The lot list in landscape with two totalled columns: the header on every page, every lot
    // once, the pages numbered, the totals row with the sums; the working directory's temporary
    // definition is deleted afterwards.
    void advancedLotListToPdf()
    {
        temporaneoPresente();
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        stampa(s, {QStringLiteral("ID"), QStringLiteral("NUMEROPELLI")}, [](TTitStForm& t) {
            clic(t.RadioGroup2->Bottone(1));
            clic(t.OKBtn);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        QCOMPARE(m_opzioni, 1);
        const QString testo = testoPdf(m_pdf);
        QVERIFY2(!testo.isEmpty(), "no PDF");
        QStringList pagine = testo.split(QLatin1Char('\f'));
        if (pagine.back().trimmed().isEmpty())
            pagine.removeLast();
        QVERIFY2(pagine.size() >= 2, qPrintable(testo));
        // The title variable on the first page.
        QVERIFY2(compatto(pagine[0]).contains(QStringLiteral("Ditta: ALFA Tabella: LOTTIPEL")), qPrintable(pagine[0]));
        for (int i = 0; i < pagine.size(); ++i) {
            QVERIFY2(pagine[i].contains(QStringLiteral("NUMEROCONTRATTO")), qPrintable(pagine[i]));
            QVERIFY2(pagine[i].contains(QStringLiteral("Pagina n\u00B0 %1").arg(i + 1)), qPrintable(pagine[i]));
        }
        for (int i = 1; i <= Lotti; ++i)
            QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\bCTR-%1\\b").arg(i))), 1);
        // 1 + 2 + ... + 60 and the skins 100 + i mod 50.
        int pelli = 0;
        for (int i = 1; i <= Lotti; ++i)
            pelli += 100 + i % 50;
        const QString ultima = pagine.back();
        const QRegularExpression totali(QStringLiteral("\\b1[.]?830(,00)?\\b.*\\b%1[.]?%2(,00)?\\b")
                                            .arg(pelli / 1000).arg(pelli % 1000, 3, 10, QLatin1Char('0')));
        QVERIFY2(compatto(ultima).contains(totali), qPrintable(ultima));
        QVERIFY(!QFileInfo::exists(temporaneoLavoro()));
    }

    // The text listing with the simple definition: every line of the line table, in order.
    void simpleTextListingToPdf()
    {
        impostazioni({{"TipoStampa", "1"}, {"RigheStampaQuery", "20"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        stampa(s, {}, [](TTitStForm& t) { clic(t.OKBtn); });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        lp::LocalTable righe(m_cartella->lavoro() + QStringLiteral("STAMPE/TEXT/RIGHET"), QStringLiteral("RIGHET.DB"));
        QVERIFY(righe.openExclusive());
        QStringList attese;
        // Each line as far as a portrait page shows it (the page cuts the listing's widest lines).
        righe.forEachRow([&](const QVariantList& r) {
            const QString riga = compatto(r.value(3).toString().left(80));
            if (!riga.isEmpty())
                attese << riga;
        });
        QVERIFY(attese.size() > 40);
        const QString testo = compatto(testoPdf(m_pdf));
        qsizetype da = 0;
        for (const QString& riga : attese) {
            const qsizetype dove = testo.indexOf(riga, da);
            QVERIFY2(dove >= 0, qPrintable(QStringLiteral("missing or out of order: ") + riga));
            da = dove + riga.size();
        }
    }

    // Zero rows with a totalled column: the options dialog is shown, the only row printed is the
    // totals row of zeros.
    void zeroRowsWithTotals()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("VUOTA"));
        stampa(s, {QStringLiteral("QTA"), QStringLiteral("PESO")}, [](TTitStForm& t) { clic(t.OKBtn); });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        QCOMPARE(m_opzioni, 1);
        const QString testo = testoPdf(m_pdf);
        QVERIFY2(testo.contains(QStringLiteral("QTA")) && testo.contains(QStringLiteral("Pagina n\u00B0 1")), qPrintable(testo));
        QCOMPARE(testo.count(QLatin1Char('\f')), 1);
        const QString corpo = compatto(testo.mid(testo.indexOf(QStringLiteral("PESO")) + 4));
        QVERIFY2(corpo.contains(QRegularExpression(QStringLiteral("^0(,00)? 0(,00)?\\b"))), qPrintable(corpo));
    }

    // Zero rows and no totalled column: the generated definition is valid for the empty result,
    // which prints its header and no row.
    void zeroRowsWithoutTotals()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("VUOTA"));
        stampa(s, {}, [](TTitStForm& t) { clic(t.OKBtn); });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        QCOMPARE(m_opzioni, 1);
        const QString testo = testoPdf(m_pdf);
        QVERIFY2(testo.contains(QStringLiteral("QTA")) && testo.contains(QStringLiteral("Pagina n\u00B0 1")), qPrintable(testo));
        QCOMPARE(testo.count(QLatin1Char('\f')), 1);
    }

    // "Edita report" on a named report opens the file that printing uses (name + ".lst"): the
    // column moved in the designer is where the next print shows it.
    void namedReportDesignedThenPrinted()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PICCOLA"));
        const QString mio = m_cartella->bin() + QStringLiteral("Report/MIO.lst");
        QStringList aperti;
        s.dialoghi[QStringLiteral("DesignerLista")] = [&](QDialog& d) {
            aperti << d.windowTitle();
            auto* colonne = d.findChild<QTableWidget*>(QStringLiteral("TabellaColonne"));
            if (!QFileInfo::exists(mio) || !colonne || colonne->rowCount() != 3)
                return int(QDialog::Rejected);
            colonne->setCurrentCell(2, 1);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSu")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            return d.result();
        };
        stampa(s, {}, [&](TTitStForm& t) {
            clic(t.ButtonEditReport);   // the generated definition, left as it is
            QVERIFY(QFile::copy(lp::PercorsoSenzaMaiuscole(m_cartella->bin() + QStringLiteral("Report/KBXTemp.lst")), mio));
            t.EditNomeReport->setText(QStringLiteral("MIO"));
            clic(t.ButtonEditReport);
            clic(t.OKBtn);
        });
        QCOMPARE(aperti.size(), 2);
        QCOMPARE(s.messaggi.texts().join('|'), QString());
        const QString testo = compatto(testoPdf(m_pdf));
        QVERIFY2(testo.contains(QStringLiteral("NOME PESO QTA")), qPrintable(testo));
        QVERIFY2(testo.contains(QRegularExpression(QStringLiteral("rosso 1,50* 2\\b"))), qPrintable(testo));
    }

    // Cancelling the options dialog prints nothing and still deletes the temporary definition of
    // the working directory.
    void cancelledOptionsPrintNothing()
    {
        temporaneoPresente();
        m_pdf.clear();
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        stampa(s, {QStringLiteral("ID")}, [](TTitStForm& t) { clic(t.OKBtn); });
        QCOMPARE(m_opzioni, 1);
        QCOMPARE(s.messaggi.texts(), QStringList{});
        QVERIFY(QDir(m_cartella->base()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(temporaneoLavoro()));
    }
};

QTEST_MAIN(TestPrintListLabel)
#include "tst_printlistlabel.moc"
