// The older text writer of "&Esporta", which runs when the current one fails (here its count
// statement: a result column without a name runs, a derived table of it does not): it writes
// the result as the grid shows it, each column W characters wide in fixed-length mode, W the
// larger of the column's display width and the length of its display label as the user laid
// them out. The file is read back byte for byte.

#include "tests/exportui/CartellaEsportazione.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"

#include "grid/RadioGroup.h"
#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/IniFile.h"
#include "query/ui/TIBLQueryForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using lp::TQIBEspForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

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

QByteArray leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A cell of a fixed-length line: the text cut or padded to W, then the separator.
QByteArray cella(const QByteArray& testo, int w) { return testo.left(w).leftJustified(w, ' ') + '|'; }

} // namespace

class TestOlderWriterWidths : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<exportuitest::CartellaEsportazione> m_cartella;   // each test's folders and settings

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        m_ditta->exec("CREATE TABLE PROVA (CODICE VARCHAR(10), DESCR VARCHAR(20), QTA INTEGER)");
        m_ditta->exec("INSERT INTO PROVA VALUES ('A1', 'rosso scarlatto', 2)");
        m_ditta->exec("INSERT INTO PROVA VALUES ('B22', 'verde', 31)");
        lp::RegistraEsportaQuery();
    }

    void init()
    {
        m_cartella = std::make_unique<exportuitest::CartellaEsportazione>();
        QVERIFY(m_cartella->pronta());
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // One column laid out by the user (display width, label), beside a hidden column without a
    // name; W decides where every cell of the column is cut and how far it is padded.
    void eachColumnIsAsWideAsItsWidthOrItsLabel_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("w");
        QTest::addColumn<QByteArrayList>("valori");
        QTest::newRow("the width, wider than the label")
            << "CODICE" << 9 << "Cod" << 9 << QByteArrayList{"A1", "B22"};
        QTest::newRow("the label, longer than the width") << "QTA" << 2 << "Quantità in magazzino" << 21
                                                          << QByteArrayList{"2", "31"};
        QTest::newRow("a value longer than the width, shorter than the label")
            << "DESCR" << 4 << "Descrizione del colore" << 22 << QByteArrayList{"rosso scarlatto", "verde"};
        QTest::newRow("a value longer than both: cut") << "DESCR" << 3 << "Col" << 3 << QByteArrayList{"rosso scarlatto", "verde"};
        QTest::newRow("a name longer than both: cut") << "CODICE" << 2 << "C" << 2 << QByteArrayList{"A1", "B22"};
        QTest::newRow("width and label of one length") << "CODICE" << 6 << "Codice" << 6 << QByteArrayList{"A1", "B22"};
    }

    void eachColumnIsAsWideAsItsWidthOrItsLabel()
    {
        QFETCH(QString, colonna);
        QFETCH(int, larghezza);
        QFETCH(QString, etichetta);
        QFETCH(int, w);
        QFETCH(QByteArrayList, valori);
        SessioneQuery s(m_ditta->db, "PROVA");
        int aperture = 0;
        s.dialoghi[QStringLiteral("QIBEspForm")] = [&](QDialog& d) {
            auto& e = static_cast<TQIBEspForm&>(d);
            ++aperture;
            digita(e.EditNomeFile, QStringLiteral("W.TXT"));
            if (!e.ButtonLunghezzaFissa->isChecked())
                clic(e.ButtonLunghezzaFissa);
            clic(e.OKBtn);
            return d.result();
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            f.TabRispTmp.close();
            f.TabRispTmp.sql = QStringList{"SELECT " + colonna + ", QTA + 1", "FROM PROVA", "ORDER BY CODICE"};
            f.TabRispTmp.open();
            lp::Field* campo = f.TabRispTmp.field(0);
            campo->setDisplayWidth(larghezza);
            campo->setDisplayLabel(etichetta);
            f.TabRispTmp.field(1)->setVisible(false);
            clic(f.ButtonEsporta);
            QVERIFY(f.TabRispTmp.active());
        }));
        // The dialog twice: the current writer's, then the older writer's own; the current
        // writer's failure is told before the older one ends.
        QCOMPARE(aperture, 2);
        QCOMPARE(s.messaggi.texts().size(), 2);
        QVERIFY2(s.messaggi.texts().constFirst().startsWith("Esportazione non riuscita:\r"), qPrintable(s.messaggi.texts().join('|')));
        QCOMPARE(s.messaggi.texts().constLast(), QString("EXPORT SU FILE TERMINATO !!!"));
        QByteArray atteso = cella(colonna.toLatin1(), w) + "\r\n";
        for (const QByteArray& v : valori)
            atteso += cella(v, w) + "\r\n";
        QCOMPARE(leggi(m_cartella->uscita() + "W.TXT"), atteso);
    }
};

QTEST_MAIN(TestOlderWriterWidths)
#include "tst_olderwriterwidths.moc"
