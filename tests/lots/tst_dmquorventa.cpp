// The lot data module: the parameters it loads, the company database it opens, and the lot lock
// between two users working on the same company database.

#include "lots/DMQuorventa.h"
#include "platform/db/SqlStatement.h"
#include "services/TabX.h"
#include "tests/support/CompanyFixture.h"
#include "tests/entry/SuiteFolder.h"
#include "tests/support/MessageRecorder.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace lp;

namespace {

// One user's services object and data module, as one call of the library's entry builds them.
struct Sessione {
    // The module was given a raw pointer to the services object. Members are destroyed in reverse
    // order, so declaring servizi first means the module goes while that object still exists.
    std::unique_ptr<TTabXForm> servizi;
    std::unique_ptr<TDataModuleQuorventa> modulo;

    explicit Sessione(int utente)
        : servizi(std::make_unique<TTabXForm>())
    {
        // The user number has to be set before the module is built, because building it loads the
        // parameters of that user and opens the company database.
        servizi->SetUserPerNum(utente);
        modulo = std::make_unique<TDataModuleQuorventa>(nullptr, servizi.get());
    }
};

} // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so a lock, a
// changed parameter or a broken archive in one test never reaches the next.
class TestDataModuleQuorventa : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::SuiteFolder> m_suite;
    QString m_archivio;

private slots:
    void init()
    {
        // The path returned by createCompany is kept, since it serves both as the Archivio
        // parameter of the users and as the database name for connections made by the tests
        // themselves.
        m_suite = std::make_unique<lptest::SuiteFolder>();
        m_suite->createUsersDatabase();
        m_archivio = m_suite->createCompany(QStringLiteral("ALFA"));
        m_suite->addUser(1, QStringLiteral("ROSSI"), QStringLiteral("ALFA"));
        m_suite->addUser(2, QStringLiteral("BIANCHI"), QStringLiteral("ALFA"));
        // Both users get the same Archivio, so their sessions compete for the same LOTTIPEL rows.
        // Only the temporary folder differs: /tmp/lotti1/ for user 1 and /tmp/lotti2/ for user 2.
        for (int user : {1, 2}) {
            m_suite->addParameter(user, QStringLiteral("ALFA"), QStringLiteral("Archivio"), m_archivio);
            m_suite->addParameter(user, QStringLiteral("ALFA"), QStringLiteral("Directory bin"),
                                  m_suite->path() + QStringLiteral("/"));
            m_suite->addParameter(user, QStringLiteral("ALFA"), QStringLiteral("Directory tabelle temporanee"),
                                  QStringLiteral("/tmp/lotti%1/").arg(user));
        }
        // The two lots are committed on a connection that ends with this function. Sessions opened
        // later run on connections of their own and would not see uncommitted rows.
        lp::Database company;
        company.databaseName = m_archivio;
        company.params = lptest::connectionParams();
        company.open();
        lptest::execCommitted(company, {"INSERT INTO LOTTIPEL (ID, NUMEROLOTTO) VALUES (7, 'L0007')"});
        lptest::execCommitted(company, {"INSERT INTO LOTTIPEL (ID, NUMEROLOTTO) VALUES (8, 'L0008')"});
    }

    void cleanup() { m_suite.reset(); }

    void creationLoadsTheParametersAndOpensTheCompany()
    {
        // The recorder has to exist before the session, because the boxes of interest would appear
        // while the constructor runs.
        lptest::MessageRecorder boxes;
        Sessione rossi(1);
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(rossi.servizi->IBDatabase1.connected());
        QCOMPARE(rossi.servizi->IBDatabase1.databaseName, m_archivio);
        QCOMPARE(rossi.servizi->GetV(QStringLiteral("Archivio")), m_archivio);
        // Parameters are stored under one name and read under another: "Directory bin" is read as
        // BinDir, and "Directory tabelle temporanee" as TabTempDir.
        QCOMPARE(rossi.servizi->GetV(QStringLiteral("BinDir")), m_suite->path() + QStringLiteral("/"));
        QCOMPARE(rossi.servizi->GetV(QStringLiteral("TabTempDir")), QStringLiteral("/tmp/lotti1/"));

        MemoryTable& memoria = *rossi.servizi->MemTabX;
        // Three is the number of parameters init stored for user 1. Loading the rows of user 2 as
        // well would give six.
        QCOMPARE(memoria.recordCount(), 3);
        for (memoria.first(); !memoria.eof(); memoria.next()) {
            QCOMPARE(memoria.fieldByName(QStringLiteral("Tipo"))->asString(), QStringLiteral("SFT"));
            QCOMPARE(memoria.fieldByName(QStringLiteral("Utente"))->asInteger(), 1);
            QVERIFY(memoria.fieldByName(QStringLiteral("Numero"))->isNull());
        }

        const TDataModuleQuorventa& m = *rossi.modulo;
        QCOMPARE(QList<int>({m.CodiceProgetto, m.SituazioneFinestra, m.SituazioneGriglia, m.SituazioneArticoliForm,
                             m.SituazioneArticoliGriglia, m.SituazioneFornitoriForm, m.SituazioneFornitoriGriglia}),
                 QList<int>({527, 1, 2, 3, 4, 3, 4}));
        // The lock transaction is already running before any lot is asked for. With nowait a
        // conflict is answered at once; a waiting transaction would hang here, because the holder
        // lives on this same thread and could never release.
        QVERIFY(rossi.modulo->TransactionLockLottiPel.inTransaction());
        QCOMPARE(rossi.modulo->TransactionLockLottiPel.params,
                 QStringList({"isc_tpb_concurrency", "isc_tpb_nowait"}));
    }

    void aLotHeldByOneUserIsRefusedToTheOther()
    {
        lptest::MessageRecorder boxes;
        Sessione rossi(1), bianchi(2);

        QVERIFY(rossi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));
        QVERIFY(!bianchi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));
        // Another lot, and releasing, are not affected.
        QVERIFY(bianchi.modulo->CheckLockLottiPel(QStringLiteral("8"), true));
        // Passing false releases only what the caller itself holds. The answer is true although
        // the other user has lot 7, and the next request for it is still refused.
        QVERIFY(bianchi.modulo->CheckLockLottiPel(QStringLiteral("7"), false));
        QVERIFY(!bianchi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));

        // A release needs no lot id. An empty one is enough, and lot 7 becomes free for the other
        // user on the next line.
        QVERIFY(rossi.modulo->CheckLockLottiPel(QString(), false));
        QVERIFY(bianchi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));
        // Taking another lot ends the previous lock.
        QVERIFY(bianchi.modulo->CheckLockLottiPel(QStringLiteral("8"), true));
        QVERIFY(rossi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));

        // A lot that does not exist is free; an id that is no number is refused.
        QVERIFY(rossi.modulo->CheckLockLottiPel(QStringLiteral("999"), true));
        QVERIFY(!rossi.modulo->CheckLockLottiPel(QStringLiteral("sette"), true));
        // Refusals are told by the return value alone; the module shows no box for them.
        QCOMPARE(boxes.texts(), QStringList());
    }

    void anUncommittedChangeByAnotherConnectionHoldsTheLot()
    {
        Sessione rossi(1);
        lp::Database other;
        other.databaseName = m_archivio;
        other.params = lptest::connectionParams();
        other.open();
        lp::Transaction saving(&other);
        // This transaction stays open across the first check, so the changed row belongs to
        // another connection just as during an unfinished save.
        saving.start();
        lp::SqlStatement update(&other, &saving);
        update.sql = QStringList{"UPDATE LOTTIPEL SET NUMEROLOTTO='L0077' WHERE ID=7"};
        update.execQuery();

        QVERIFY(!rossi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));
        // In a Firebird snapshot, updating a row that another transaction committed after the
        // snapshot began is still a conflict. Committing here is therefore not enough by itself:
        // the next check must run in a newer snapshot to succeed.
        saving.commit();
        // The snapshot taken at the restart now sees the saved row, and nobody holds it.
        QVERIFY(rossi.modulo->CheckLockLottiPel(QStringLiteral("7"), true));
    }

    void aMissingArchiveIsTold_data()
    {
        // Qt Test collects the rows before init has run for them, so the suite path is not known
        // yet. The {SUITE} mark stands in for it and is replaced in the test body.
        QTest::addColumn<QString>("archivio");
        QTest::newRow("no such file") << "{SUITE}/dati/GAMMA/archivio.fdb";
        QTest::newRow("a folder") << "{SUITE}/dati/ALFA";
        QTest::newRow("empty") << "";
    }

    void aMissingArchiveIsTold()
    {
        QFETCH(QString, archivio);
        // The parameter is removed first and put back only when the row has a path, so the "empty"
        // row tests a parameter that is absent, not one with an empty value.
        m_suite->execUsers({"DELETE FROM TABPLEMORA WHERE PARAMETRO='Archivio'"});
        if (!archivio.isEmpty())
            m_suite->addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"),
                                  QString(archivio).replace(QLatin1String("{SUITE}"), m_suite->path()));
        lptest::MessageRecorder boxes;
        Sessione rossi(1);
        QCOMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().front().kind, MessageKind::Warning);
        QCOMPARE(boxes.records().front().text,
                 QStringLiteral("Attenzione: l'archivio non è stato trovato.\r\nImpossibile procedere"));
        QVERIFY(!rossi.servizi->IBDatabase1.connected());
        // The codes keep 0 when the archive cannot be opened, against 527 and 1 after a successful
        // start.
        QCOMPARE(rossi.modulo->CodiceProgetto, 0);
        QCOMPARE(rossi.modulo->SituazioneFinestra, 0);
    }

    void anArchiveThatIsNoDatabaseIsTold()
    {
        const QString garbage = m_suite->path() + QStringLiteral("/dati/ALFA/rotto.fdb");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists, so it gets past the "non trovato" warning of the previous test and
        // fails only when it is opened as a database.
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        m_suite->execUsers({"UPDATE TABPLEMORA SET VALORE='" + garbage + "' WHERE PARAMETRO='Archivio'"});

        lptest::MessageRecorder boxes;
        // The failed opening shows a modal dialog. The driver presses its cancel button; without
        // it the test would wait for a user.
        const ModalDriver previous = setModalDriver([](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            return dialog.result();
        });
        Sessione rossi(1);
        // The previous driver is put back before the comparisons, because a failing QCOMPARE
        // returns from the function at once and would leave this driver in place for later tests.
        setModalDriver(previous);
        QCOMPARE(boxes.texts(), QStringList({"Non trovato dati.ini", "Apertura / creazione del database non riuscita!",
                                             "Errore apertura archivio"}));
        QCOMPARE(boxes.records().back().kind, MessageKind::Error);
        QVERIFY(!rossi.servizi->IBDatabase1.connected());
        QCOMPARE(rossi.modulo->CodiceProgetto, 0);
    }
};

// The dialogs need a full QApplication, which this macro creates when the widgets module is used.
QTEST_MAIN(TestDataModuleQuorventa)
#include "tst_dmquorventa.moc"
