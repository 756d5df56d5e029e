// The query window when the server of its database stops or is restarted under a result on
// screen: the run, "N.Rec." and the export say what happened (never a fault of the conditions, a
// count of the rows that happened to be read, nor a file that looks complete), the window stays
// usable, and the next run works on its private connection attached again. On a server of the
// test's own on loopback; the files written are read back with iconv.

#include "tests/query/SessioneQuery.h"

#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TTitStForm.h"
#include "grid/RadioGroup.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/IniFile.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "query/engine/MotoreQuery.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/RestartableServer.h"
#include "tests/support/SettingsFileScope.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

constexpr int kLotti = 3000;

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    const bool casella = qobject_cast<QRadioButton*>(b) != nullptr;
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

QStringList testi(const lptest::MessageRecorder& r, lp::MessageKind tipo)
{
    QStringList t;
    for (const lp::MessageRecord& m : r.records())
        if (m.kind == tipo)
            t << m.text;
    return t;
}

// A file's lines as another program reads them from Windows-1252.
QStringList righeFile(const QString& percorso)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                      QStringLiteral("UTF-8"), percorso});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestQueryRiavvio : public QObject {
    Q_OBJECT

    lptest::RestartableServer m_server;
    QTemporaryDir m_lavoro;
    QString m_uscita;
    std::unique_ptr<lp::Database> m_db;
    std::unique_ptr<lp::Transaction> m_tr;
    lptest::SettingsFileScope m_fileImpostazioni;

    QString nome() const { return m_server.databaseName(QStringLiteral("ditta.fdb")); }

    int lottiInArchivio()
    {
        const QString out = m_server.isql(nome(), QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM LOTTIPEL;"));
        return out.trimmed().toInt();
    }

    static bool vistaRisultato(TIBLQueryForm& f) { return f.Panel2->isVisible(); }

private slots:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server.error()));
        lp::RegistraEsportaQuery();
        lp::RegistraStampaQuery();
        m_uscita = m_lavoro.path() + QStringLiteral("/uscita/");
        QVERIFY(QDir().mkpath(m_uscita));
        const QString ini = m_lavoro.path() + QStringLiteral("/plemora.ini");
        lp::IniFile file(ini);
        QVERIFY(file.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory di lavoro"), m_lavoro.path() + QStringLiteral("/")));
        QVERIFY(file.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory tabelle temporanee"), m_uscita));
        m_fileImpostazioni.use(ini);
        m_db = std::make_unique<lp::Database>();
        lptest::creaDitta(*m_db, nome(), m_server.password());
        lptest::execCommitted(*m_db, lptest::lottiCampione(kLotti));
        // The lots without their notes: a result with no text blob to read.
        lptest::execCommitted(*m_db, {"CREATE TABLE ELENCO (ID INTEGER, NUMEROLOTTO VARCHAR(5), NUMEROCONTRATTO VARCHAR(20))"});
        lptest::execCommitted(*m_db, {"INSERT INTO ELENCO SELECT ID, NUMEROLOTTO, NUMEROCONTRATTO FROM LOTTIPEL"});
        m_tr = std::make_unique<lp::Transaction>(m_db.get());
        m_db->setDefaultTransaction(m_tr.get());
        m_tr->start();
        QCOMPARE(lottiInArchivio(), kLotti);
    }

    void init() { QVERIFY(m_server.start()); }

    void cleanupTestCase()
    {
        m_tr.reset();
        m_db.reset();
        m_fileImpostazioni.restore();
    }

    // The first run after a restart that nothing noticed meets the connection gone: a run is a
    // read, so it runs once more on the private connection attached again and shows the result,
    // with no box. With the server still away, the run tells the server's message, not the
    // conditions' one, and the window waits in the definition view until the next run.
    void theRunAfterARestartWorks()
    {
        SessioneQuery s(*m_db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY(vistaRisultato(f));
            m_server.stop();
            QVERIFY(m_server.start());
            clic(f.ButtonRitornaQuery);
            s.messaggi.clear();

            clic(f.ButtonEseguiQuery);
            QVERIFY2(vistaRisultato(f), qPrintable(s.messaggi.texts().join(u'|')));
            QCOMPARE(s.messaggi.texts(), QStringList());
            clic(f.ButtonNRec);
            QCOMPARE(s.messaggi.texts(), QStringList{QStringLiteral("Numero record presenti: 3.000")});
            s.messaggi.clear();

            clic(f.ButtonRitornaQuery);
            m_server.stop();
            clic(f.ButtonEseguiQuery);
            QVERIFY(!vistaRisultato(f));
            const QStringList errori = testi(s.messaggi, lp::MessageKind::Error);
            QCOMPARE(errori.size(), 1);
            QVERIFY(!errori.first().isEmpty());
            QCOMPARE(s.messaggi.texts().size(), 1);
            QVERIFY(!s.messaggi.texts().contains(query::MotoreQuery::MessaggioSintassi()));
            s.messaggi.clear();

            QVERIFY(m_server.start());
            clic(f.ButtonEseguiQuery);
            QVERIFY2(vistaRisultato(f), qPrintable(s.messaggi.texts().join(u'|')));
            clic(f.ButtonNRec);
            QCOMPARE(s.messaggi.texts(), QStringList{QStringLiteral("Numero record presenti: 3.000")});
        }));
    }

    // "N.Rec." on a result the server stopped under before it was read to its end: the server's
    // message, again at the next press rather than the count of the rows that came; the export of
    // it leaves no file, the text listing prints nothing. Once the server is back, run again, they
    // work.
    void aResultNotReadToItsEndIsNeverTakenAsWhole()
    {
        SessioneQuery s(*m_db, QStringLiteral("ELENCO"));
        const QString file = m_uscita + QStringLiteral("LOTTI.TXT");
        QFile::remove(file);
        int aperture = 0;
        s.dialoghi[QStringLiteral("QIBEspForm")] = [&](QDialog& d) {
            ++aperture;
            auto* e = qobject_cast<lp::TQIBEspForm*>(&d);
            if (!e)
                return int(QDialog::Rejected);
            digita(e->EditPercorso, m_uscita);
            digita(e->EditNomeFile, QStringLiteral("LOTTI.TXT"));
            clic(e->OKBtn);
            return d.result();
        };
        int stampe = 0;
        s.dialoghi[QStringLiteral("TitStForm")] = [&](QDialog& d) {
            ++stampe;
            auto* t = qobject_cast<lp::TTitStForm*>(&d);
            if (!t)
                return int(QDialog::Rejected);
            clic(t->RadioGroup1->Bottone(1));
            clic(t->OKBtn);
            return d.result();
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY(vistaRisultato(f));
            QVERIFY(f.TabRispTmp.fetchedRecordCount() < kLotti);
            m_server.stop();

            QString erroreLettura;
            for (int volta = 0; volta < 2; ++volta) {
                s.messaggi.clear();
                clic(f.ButtonNRec);
                QCOMPARE(testi(s.messaggi, lp::MessageKind::Error).size(), 1);
                QCOMPARE(testi(s.messaggi, lp::MessageKind::Plain), QStringList());
                if (volta == 0)
                    erroreLettura = testi(s.messaggi, lp::MessageKind::Error).first();
                QCOMPARE(testi(s.messaggi, lp::MessageKind::Error).first(), erroreLettura);
            }
            QVERIFY(vistaRisultato(f));

            // The export's own statement cannot run: it says why, then the older writer asks again
            // and refuses to write the rows read as the whole result.
            s.messaggi.clear();
            aperture = 0;
            clic(f.ButtonEsporta);
            QCOMPARE(aperture, 2);
            QVERIFY2(testi(s.messaggi, lp::MessageKind::Error).size() == 2, qPrintable(s.messaggi.texts().join(u'|')));
            QCOMPARE(testi(s.messaggi, lp::MessageKind::Error).at(1), erroreLettura);
            QVERIFY(!s.messaggi.texts().contains(QStringLiteral("EXPORT SU FILE TERMINATO !!!")));
            QVERIFY(!QFile::exists(file));
            QVERIFY(f.ButtonEsporta->isEnabled());

            // The simple listing is not built from the rows read.
            s.messaggi.clear();
            clic(f.ButtonStampa);
            QCOMPARE(stampe, 1);
            QCOMPARE(testi(s.messaggi, lp::MessageKind::Error), QStringList{erroreLettura});
            QVERIFY(f.ButtonStampa->isEnabled());

            QVERIFY(m_server.start());
            clic(f.ButtonRitornaQuery);
            clic(f.ButtonEseguiQuery);
            if (!vistaRisultato(f))
                clic(f.ButtonEseguiQuery);   // the run that met the connection gone, if none did before
            QVERIFY2(vistaRisultato(f), qPrintable(s.messaggi.texts().join(u'|')));
            s.messaggi.clear();
            clic(f.ButtonNRec);
            QCOMPARE(s.messaggi.texts(), QStringList{QStringLiteral("Numero record presenti: 3.000")});
            s.messaggi.clear();
            aperture = 0;
            clic(f.ButtonEsporta);
            QCOMPARE(aperture, 1);
            QVERIFY2(testi(s.messaggi, lp::MessageKind::Error).isEmpty(), qPrintable(s.messaggi.texts().join(u'|')));
        }));
        // The header and one line per lot.
        QCOMPARE(righeFile(file).size(), kLotti + 1);
    }
};

QTEST_MAIN(TestQueryRiavvio)
#include "tst_queryriavvio.moc"
