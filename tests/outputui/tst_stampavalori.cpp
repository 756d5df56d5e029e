// The table of hard values printed through the query window in every kind, each PDF read back by
// pdftotext: the report library's list prints a NULL number empty and a decimal with its exact
// digits, in the rows and in the totals; the simple kind and the print engine print the text
// listing, every line of a memo with an empty line included.

#include "tests/grid/CompanyFixture.h"
#include "tests/outputui/CartellaStampa.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TabellaValoriDifficili.h"

#include "grid/RadioGroup.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TTitStForm.h"
#include "query/engine/MotoreQuery.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

using lp::TTitStForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

constexpr int ConTotale = 10;    // digit 4 of a column code: totalled at the end
constexpr int DueDecimali = 1;   // digit 5: grouped with two decimals

// The decimals and the small integer of the hard values, one row per ID.
const QStringList SqlNumeri{"SELECT ID, PICCOLO, IMPORTO, QUOTA, PREZZO", "FROM VALORIDIFFICILI", "ORDER BY ID"};

QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    const bool casella = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

// The lines of the text whose first word is the given one, their words joined by one space.
QStringList righeCon(const QString& testo, const QString& primo)
{
    QStringList r;
    for (const QString& riga : testo.split(u'\n')) {
        const QString s = riga.simplified();
        if (s.section(u' ', 0, 0) == primo)
            r << s;
    }
    return r;
}

} // namespace

class TestStampaValori : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<outputuitest::CartellaStampa> m_cartella;   // each test's folders and settings

    void impostazioni(const std::map<QString, QString>& chiavi = {}) { QVERIFY(m_cartella->imposta(chiavi)); }

    // The window on the hard values with the statement given, the named columns given their
    // codes, and "&Stampa" with the dialog's script; the library's options dialog answers with m_cartella->pdf().
    void stampa(SessioneQuery& s, const QStringList& sql, const std::map<QString, int>& codici,
                const std::function<void(TTitStForm&)>& script, const std::function<void(TIBLQueryForm&)>& dopo = {})
    {
        s.dialoghi[QStringLiteral("DialogoOpzioniStampa")] = [this](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(m_cartella->pdf());
            return int(QDialog::Accepted);
        };
        outputuitest::suDialogoStampa(s, script);
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            if (!sql.isEmpty()) {
                f.TabRispTmp.close();
                f.TabRispTmp.sql = sql;
                f.TabRispTmp.open();
            }
            for (const auto& [nome, codice] : codici)
                f.Motore()->Motore.CodiciColonna[size_t(f.TabRispTmp.fieldByName(nome)->fieldNo())] = codice;
            f.ReportAggiornato = false;
            clic(f.ButtonStampa);
            if (dopo)
                dopo(f);
        }));
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        lptest::creaTabellaValoriDifficili(m_ditta->db);
        lp::RegistraStampaQuery();
    }

    void init()
    {
        m_cartella = std::make_unique<outputuitest::CartellaStampa>(QStringLiteral(LP_TEMPLATE_DIR "/TEXT.rpt"));
        QVERIFY(m_cartella->pronta());
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // The report library's list of the decimals, landscape, with their totals: the NULL row
    // prints nothing but its ID, each decimal its stored digits, the totals their exact sums.
    void advancedListPrintsEveryDigit()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("VALORIDIFFICILI"));
        stampa(s, SqlNumeri, {{"PICCOLO", ConTotale}, {"IMPORTO", ConTotale}, {"QUOTA", ConTotale}}, [](TTitStForm& t) {
            clic(t.RadioGroup1->Bottone(0));
            clic(t.RadioGroup2->Bottone(1));
            clic(t.OKBtn);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        const QString testo = testoPdf(m_cartella->pdf());
        QVERIFY2(!testo.isEmpty(), "no PDF");
        QVERIFY2(testo.contains(QRegularExpression(QStringLiteral("ID\\s+PICCOLO\\s*IMPORTO\\s+QUOTA\\s+PREZZO"))), qPrintable(testo));
        const auto riga = [&](const QString& id) {
            const QStringList r = righeCon(testo, id);
            qInfo().noquote() << "row" << id << ":" << r.join(QStringLiteral(" / "));
            return r.value(0);
        };
        // NULL in every column but ID.
        QCOMPARE(riga(QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(riga(QStringLiteral("2")), QStringLiteral("2 32767 1.234.567.890.123.456,78 1,123456 1.234.567,89"));
        QCOMPARE(riga(QStringLiteral("3")), QStringLiteral("3 -32768 -1.234.567.890.123.456,78 0,100000 -0,01"));
        QCOMPARE(riga(QStringLiteral("4")), QStringLiteral("4 0 0,00 -999.999.999,999999 0,00"));
        QCOMPARE(riga(QStringLiteral("5")), QStringLiteral("5 -1 12.345.678.901.234,56 2,500000 12,30"));
        QCOMPARE(riga(QStringLiteral("6")), QStringLiteral("6 1.234.567.890.123.456,00"));
        // The totals row: 32767 - 32768 + 0 - 1, the decimals' exact sums.
        const QString totali = QStringLiteral("-2 1.246.913.569.024.690,56 -999.999.996,276543");
        qInfo().noquote() << "totals:" << righeCon(testo, QStringLiteral("-2")).join(QStringLiteral(" / "));
        QCOMPARE(righeCon(testo, QStringLiteral("-2")), QStringList{totali});
    }

    // Doubles with two decimals and their total: each read back as the same double, the largest
    // with all its digits, none printed as 0 when it is not.
    void advancedListPrintsDoubles()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("VALORIDIFFICILI"));
        stampa(s, {"SELECT ID, DOPPIO", "FROM VALORIDIFFICILI", "WHERE ID <> 6", "ORDER BY ID"},
               {{"DOPPIO", ConTotale + DueDecimali}}, [](TTitStForm& t) {
                   clic(t.RadioGroup1->Bottone(0));
                   clic(t.RadioGroup2->Bottone(1));
                   clic(t.OKBtn);
               });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        const QString testo = testoPdf(m_cartella->pdf());
        QVERIFY2(!testo.isEmpty(), "no PDF");
        QCOMPARE(righeCon(testo, QStringLiteral("1")), QStringList{"1"});
        // 1.7976931348623157e308 has 309 digits, more than the cell shows: its last ones are
        // printed, right-aligned, in its row and in the total (the others add nothing to it).
        QCOMPARE(righeCon(testo, QStringLiteral("2")), QStringList{"2"});
        QCOMPARE(testo.count(QStringLiteral("250.404.026.184.124.858.368,00")), 2);
        QCOMPARE(righeCon(testo, QStringLiteral("3")), QStringList{"3 0,30"});
        QCOMPARE(righeCon(testo, QStringLiteral("4")), QStringList{"4 0,00"});
        QCOMPARE(righeCon(testo, QStringLiteral("5")), QStringList{"5 -1.234,50"});
    }

    // The simple kind (the text listing through the report library) and the print engine's
    // template: the listing's lines with the values whole, and the memo of ID 2 line by line at
    // the memo's width, the line after its empty line included.
    void listingKindsPrintEveryLine_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("simple, report library") << 1;
        QTest::newRow("print engine") << 2;
    }
    void listingKindsPrintEveryLine()
    {
        QFETCH(int, tipo);
        impostazioni({{"RigheStampaQuery", "30"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("VALORIDIFFICILI"));
        // The print engine's preview, a window of the library loaded by name: its "Salva PDF..."
        // chooser is answered as a user would, with the file's name.
        lptest::ModalScript modali(lptest::ModalScript::Watching);
        stampa(s, {"SELECT ID, IMPORTO, MEMO", "FROM VALORIDIFFICILI", "WHERE ID IN (1, 2, 5)", "ORDER BY ID"}, {},
               [tipo](TTitStForm& t) {
                   clic(t.RadioGroup1->Bottone(tipo));
                   if (!t.CheckStampaMemoEstesi->isChecked())
                       clic(t.CheckStampaMemoEstesi);
                   clic(t.OKBtn);
               },
               [&](TIBLQueryForm&) {
                   if (tipo != 2)
                       return;
                   QWidget* w = outputuitest::anteprimaStampa();
                   QVERIFY(w);
                   modali.files << m_cartella->pdf();
                   clic(w->findChild<QPushButton*>(QStringLiteral("ButtonSalvaPdf")));
                   QTRY_VERIFY(QFileInfo::exists(m_cartella->pdf()));
               });
        QCOMPARE(s.messaggi.texts().join(u'|'), QString());
        QCOMPARE(modali.texts().join(u'|'), QString());
        const QString testo = testoPdf(m_cartella->pdf());
        QVERIFY2(!testo.isEmpty(), "no PDF");
        QStringList righe;
        for (const QString& r : testo.split(u'\n'))
            if (r.contains(u'|'))
                righe << r.simplified();
        qInfo().noquote() << "listing:" << righe.join(QStringLiteral(" / "));
        // The memo's width is its label's, 10: each of its lines in its own listing line.
        const int due = int(righe.indexOf(QStringLiteral("|2 |1234567890123456,78 |riga uno |")));
        QVERIFY2(due >= 0, qPrintable(righe.join(u'\n')));
        QCOMPARE(righe.value(due - 1), QStringLiteral("|1 | | |"));
        QCOMPARE(righe.value(due + 1), QStringLiteral("| | | |"));
        QCOMPARE(righe.value(due + 2), QStringLiteral("| | |riga tre |"));
        QCOMPARE(righe.value(due + 3), QStringLiteral("| | |dopo una |"));
        QCOMPARE(righe.value(due + 4), QStringLiteral("| | |vuota |"));
        QCOMPARE(righe.value(due + 5), QStringLiteral("|5 |12345678901234,56 |nota |"));
    }
};

QTEST_MAIN(TestStampaValori)
#include "tst_stampavalori.moc"
