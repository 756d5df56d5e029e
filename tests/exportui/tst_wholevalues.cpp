// Numbers and date-times leave the program whole: a text export (plain and fixed length) and a
// text listing of a result holding the widest values of each kind, written through the real
// query window and its dialogs, read back by readers we did not write (iconv for the export's
// Windows-1252 file, Python's sqlite3 for the listing's line table).

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/SettingsFileScope.h"

#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TQIBEspForm.h"
#include "output/ui/TTitStForm.h"
#include "platform/IniFile.h"
#include "query/ui/TIBLQueryForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using lp::TQIBEspForm;
using lp::TTitStForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

// The result's columns and the texts of its two rows, each value whole.
const QStringList kColonne{"ID", "N18", "N15", "D", "B", "TS"};
const QList<QStringList> kRighe{
    {"1", "1234567890123456,78", "1,123456", "1234567,890625", "1234567890123456789", "30/12/1899 12:00:00"},
    {"2", "-1234567890123456,78", "-1,123456", "-1234567,891", "-9223372036854775808", "31/12/9999 23:59:59"}};

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    const bool casella = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

void digita(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, testo);
}

// What a program prints, run to its end; empty, with the test failed, when it cannot run.
QByteArray uscitaDi(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(programma), p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

class TestWholeValues : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<QTemporaryDir> m_base;
    QString m_ini, m_out, m_lavoro, m_cwd;
    lptest::SettingsFileScope m_fileImpostazioni;   // PLEMORA_INI names m_ini in each test

    // Opens the query window on the table, runs the query and runs the script on the result.
    void suRisultato(SessioneQuery& s, const std::function<void(TIBLQueryForm&)>& script)
    {
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            script(f);
        }));
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        m_ditta->exec("CREATE TABLE VALORI (ID SMALLINT, N18 NUMERIC(18,2), N15 NUMERIC(15,6), D DOUBLE PRECISION, "
                      "B BIGINT, TS TIMESTAMP)");
        m_ditta->exec("INSERT INTO VALORI VALUES (1, 1234567890123456.78, 1.123456, 1234567.890625, "
                      "1234567890123456789, '1899-12-30 12:00:00')");
        m_ditta->exec("INSERT INTO VALORI VALUES (2, -1234567890123456.78, -1.123456, -1234567.891, "
                      "-9223372036854775808, '9999-12-31 23:59:59')");
        lp::RegistraEsportaQuery();
        lp::RegistraStampaQuery();
        m_cwd = QDir::currentPath();
    }

    void init()
    {
        m_base = std::make_unique<QTemporaryDir>();
        const QString b = m_base->path() + QLatin1Char('/');
        m_out = b + QStringLiteral("out/");
        m_lavoro = b + QStringLiteral("lavoro/");
        const QString bin = b + QStringLiteral("bin/");
        for (const QString& cartella : {m_out, m_lavoro, bin + QStringLiteral("Report"), bin + QStringLiteral("report")})
            QVERIFY(QDir().mkpath(cartella));
        m_ini = b + QStringLiteral("plemora.ini");
        m_fileImpostazioni.use(m_ini);
        lp::IniFile ini(m_ini);
        QVERIFY(ini.writeString("ALFA", "Directory di lavoro", m_lavoro));
        QVERIFY(ini.writeString("ALFA", "Directory tabelle temporanee", m_out));
        QVERIFY(ini.writeString("ALFA", "Directory bin", bin));
        QVERIFY(ini.writeString("ALFA", "TipoStampa", "1"));
        QDir::setCurrent(m_base->path());
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("STAMPA QUERY"))
                w->close();
        QDir::setCurrent(m_cwd);
        m_base.reset();
    }

    void cleanupTestCase()
    {
        m_fileImpostazioni.restore();
        m_ditta.reset();
    }

    // The text export, read back as Windows-1252: every value whole, and with fixed length every
    // column one width from the header down, wide enough for its values.
    void textExport_data()
    {
        QTest::addColumn<bool>("fissa");
        QTest::newRow("separated") << false;
        QTest::newRow("fixed length") << true;
    }
    void textExport()
    {
        QFETCH(bool, fissa);
        SessioneQuery s(m_ditta->db, QStringLiteral("VALORI"));
        QString separatore;   // the dialog's, as fixed length sets it
        suRisultato(s, [&](TIBLQueryForm& f) {
            s.dialoghi[QStringLiteral("QIBEspForm")] = [fissa, &separatore](QDialog& d) {
                auto* e = qobject_cast<TQIBEspForm*>(&d);
                if (!e)
                    return int(QDialog::Rejected);
                digita(e->EditNomeFile, QStringLiteral("V.TXT"));
                if (fissa)
                    clic(e->ButtonLunghezzaFissa);
                separatore = e->EditSeparatore->text();
                clic(e->OKBtn);
                return d.result();
            };
            clic(f.ButtonEsporta);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
        const QString letto =
            QString::fromUtf8(uscitaDi(QStringLiteral("iconv"), {"-f", "WINDOWS-1252", "-t", "UTF-8", m_out + "V.TXT"}));
        QStringList righe = letto.split(QStringLiteral("\r\n"));
        QCOMPARE(righe.takeLast(), QString());   // every line ends with CR LF
        QCOMPARE(righe.size(), 1 + kRighe.size());
        QCOMPARE(separatore.size(), 1);
        const QStringList intestazione = righe[0].split(separatore);
        QStringList nomi;
        for (const QString& n : intestazione)
            nomi << n.trimmed();
        QCOMPARE(nomi, kColonne);
        for (int r = 0; r < kRighe.size(); ++r) {
            const QStringList celle = righe[r + 1].split(separatore);
            QCOMPARE(celle.size(), kColonne.size());
            for (int c = 0; c < celle.size(); ++c) {
                QCOMPARE(celle[c].trimmed(), kRighe[r][c]);
                if (fissa)
                    QCOMPARE(celle[c].size(), intestazione[c].size());
                else
                    QCOMPARE(celle[c], kRighe[r][c]);
            }
        }
    }

    // The text listing's lines, read from its line table: the header names every column and each
    // row's cells hold their values whole, between the separators of the header.
    void textListing()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("VALORI"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            s.dialoghi[QStringLiteral("TitStForm")] = [](QDialog& d) {
                auto* t = qobject_cast<TTitStForm*>(&d);
                if (!t)
                    return int(QDialog::Rejected);
                clic(t->OKBtn);
                return d.result();
            };
            clic(f.ButtonStampa);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{});
        const QString tabella = m_lavoro + QStringLiteral("STAMPE/TEXT/RIGHET/RIGHET.DB");
        const QByteArray uscita = uscitaDi(
            QStringLiteral("python3"),
            {"-c",
             "import sqlite3, sys\n"
             "c = sqlite3.connect(sys.argv[1])\n"
             "for (t,) in c.execute('SELECT \"Descrizione\" FROM dati ORDER BY \"NumeroPagina\", \"NumeroRiga\"'):\n"
             "    sys.stdout.buffer.write((t or '').encode('utf-8') + b'\\n')\n",
             tabella});
        const QStringList righe = QString::fromUtf8(uscita).split(u'\n');
        QVERIFY2(righe.size() > 5 + kRighe.size(), uscita.constData());
        const QString intestazione = righe[3];
        QStringList nomi;
        for (const QString& n : intestazione.split(u'|').mid(1, kColonne.size()))
            nomi << n.trimmed();
        QCOMPARE(nomi, kColonne);
        for (int r = 0; r < kRighe.size(); ++r) {
            const QString riga = righe[5 + r];
            QCOMPARE(riga.size(), intestazione.size());
            for (int i = 0; i < riga.size(); ++i)
                QCOMPARE(riga[i] == u'|', intestazione[i] == u'|');
            const QStringList celle = riga.split(u'|').mid(1, kColonne.size());
            for (int c = 0; c < celle.size(); ++c)
                QCOMPARE(celle[c].trimmed(), kRighe[r][c]);
        }
    }
};

QTEST_MAIN(TestWholeValues)
#include "tst_wholevalues.moc"
