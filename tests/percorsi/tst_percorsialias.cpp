// A company whose database the server knows by an alias: the data folder holds only a dati.ini
// with "Nome Server" and "Alias" (no database file), and the lot window, the query window and
// the spreadsheet exports reach the database through the server. The server is one of the
// test's own, whose databases.conf names the alias.

#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"
#include "tests/support/RestartableServer.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QtTest>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::FinestraQuery;

// One private server, started before the rows run, serves both of them, and each row builds its
// company afresh behind the alias. A row edits one lot in the window, queries the lots, exports
// the result and reads the spreadsheet back. Window, query and file are each compared with what
// the company object reads from the database itself, so the edit has to travel the whole way to
// the file.
class TestPercorsiAlias : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::RestartableServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<lptest::RestartableServer>(QStringLiteral("alfa"));
        // A skip here skips the test functions too, so a machine that can't start a server of its
        // own reports a skip and not a failure.
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no private Firebird server: ") + m_server->error()));
    }

    void unaDittaConosciutaPerAlias_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("file");
        QTest::newRow("Excel X") << "Excel X" << "LOTTI.xlsx";
        QTest::newRow("Excel") << "Excel" << "LOTTI.xls";
    }
    void unaDittaConosciutaPerAlias()
    {
        QFETCH(QString, voce);
        QFETCH(QString, file);
        // Asked before the company is built, so that a row whose file couldn't be read back costs
        // no setup.
        if (!exporttest::lettoreDisponibile(file))
            QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        // The alias stands for one fixed path, so the second row would meet the database the first
        // one left. On the first row there may be nothing to remove, and the result of the call is
        // ignored.
        QFile::remove(m_server->aliasFile());
        percorsi::Ditta ditta(true, 30, m_server->server(), m_server->password(), m_server->alias(), m_server->aliasFile());
        QVERIFY2(ditta.pronta(), qPrintable(ditta.errore()));
        const QString dati = ditta.cartella() + QStringLiteral("/suite/dati/ALFA/");
        // The list must match exactly: a database file beside dati.ini would fail here, before a
        // window could open it in place of the alias.
        QCOMPARE(QDir(dati).entryList(QDir::Files), QStringList{"dati.ini"});
        QCOMPARE(lp::IniFile(dati + QStringLiteral("dati.ini")).readString(QStringLiteral("CONFIG"), QStringLiteral("Alias")),
                 QStringLiteral("alfa"));
        QCOMPARE(ditta.database(), m_server->server() + QStringLiteral(":alfa"));
        const QStringList ids = ditta.righe(QStringLiteral("SELECT ID FROM LOTTIPEL ORDER BY ID"));
        QCOMPARE(ids.size(), 30);

        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 801);
        QVERIFY(f.finestra);
        QCOMPARE(m.boxes(), QStringList());
        // Compared without sorting, so the grid must show all 30 lots in the order of their ids.
        QCOMPARE(percorsi::colonna(f.griglia(), 1), ids);
        f.scegliRiga(2);
        const QString id = f.idCorrente();
        QCOMPARE(clic(m, f.bottone(0, "ButtonEdit")), QStringList());
        f.scrivi("EditNumeroLotto", QStringLiteral("ALI01"));
        // The new number is then read from the database and not from the window, which would show
        // it even if nothing had been stored.
        QCOMPARE(clic(m, f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(ditta.valore(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID = ") + id), QStringLiteral("ALI01"));

        const QString uscita = ditta.cartella() + QStringLiteral("/esportati/");
        QVERIFY(QDir().mkpath(uscita));
        // Registered before the query opens, because the export dialog appears inside the click on
        // ButtonEsporta and has to be answered while that click is still running.
        m.on(QStringLiteral("QIBEspForm"), [&](QDialog& d) {
            clic(m, percorsi::bottoneDi(&d, voce));
            percorsi::digita(d.findChild<QLineEdit*>(QStringLiteral("EditPercorso")), uscita);
            percorsi::digita(d.findChild<QLineEdit*>(QStringLiteral("EditNomeFile")), file);
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("OKBtn")));
        });
        QStringList scatole;
        // A failing check in this function leaves only the function, not the test. The list of
        // boxes then stays empty and the comparison after the window closes fails as well.
        QVERIFY(percorsi::conQuery(m, f, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO"});
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            QStringList attesi = ditta.righe(QStringLiteral("SELECT ID || '|' || COALESCE(NUMEROLOTTO, '') FROM LOTTIPEL"));
            QStringList letti = q.righeRisultato({"ID", "NUMEROLOTTO"});
            attesi.sort();
            letti.sort();
            QCOMPARE(letti, attesi);
            // Drops what the query has shown, so that the boxes kept are those of the export
            // alone.
            m.clear();
            clic(m, q.bottone("ButtonEsporta"));
            scatole = m.boxes();
        }));
        QVERIFY(f.finestra->close());
        QCOMPARE(scatole, QStringList{QStringLiteral("Plain: EXPORT SU FILE EXCEL TERMINATO !!!")});
        QString errore;
        const auto fogli = exporttest::leggiFoglio(uscita + file, &errore);
        QVERIFY2(fogli.has_value(), qPrintable(errore));
        const exporttest::Foglio& foglio = fogli->front();
        // One row of titles and the 30 lots.
        QCOMPARE(int(foglio.righe.size()), 31);
        QStringList letti;
        // Starts at 1 to pass over the titles. The id comes back as a floating number, so 3.0 is
        // rounded to "3" before it is joined to the lot number.
        for (size_t r = 1; r < foglio.righe.size(); ++r)
            letti << QString::number(qRound64(foglio.cella(int(r), 0).valore.toDouble())) + u'|' + foglio.cella(int(r), 1).valore.toString();
        letti.sort();
        QStringList attesi = ditta.righe(QStringLiteral("SELECT ID || '|' || COALESCE(NUMEROLOTTO, '') FROM LOTTIPEL"));
        attesi.sort();
        QCOMPARE(letti, attesi);
        // The two lists already agree; this makes sure that the edited lot is among them, so the
        // file holds the saved value.
        QVERIFY(attesi.contains(id + QStringLiteral("|ALI01")));
    }
};

QTEST_MAIN(TestPercorsiAlias)
#include "tst_percorsialias.moc"
