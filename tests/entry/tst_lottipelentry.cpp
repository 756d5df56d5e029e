// The library as its host uses it: liblottipel loaded by name, ShowLottiPelFormX called on a
// suite installed in a temporary folder, with real databases and the real message boxes.

#include "platform/Dialogs.h"
#include "entry/ShowLottiPelFormX.h"
#include "suite/LibreriaPerNome.h"
#include "tests/support/ModalScript.h"
#include "tests/entry/SuiteFolder.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/TempDatabase.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

// The lines the library logs about its databases, as the host's log shows them.
class DatabaseLog {
public:
    // The list is static because a Qt message handler is a plain function with no object to write
    // to. It is therefore shared and emptied here, so only one log should live at a time, and it
    // must exist before the call whose lines are wanted.
    DatabaseLog() { s_lines.clear(); m_previous = qInstallMessageHandler(&DatabaseLog::handler); }
    ~DatabaseLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null, hence the first test. Messages of other categories are dropped
        // while the log lives, as nothing is passed on to the previous handler.
        if (context.category && QByteArray(context.category).startsWith("lottipel."))
            s_lines << message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// The boxes are read as the user sees them: a CR or CR LF of the text is a line break there.
const QString NonTrovato = lp::displayedMessageText(QStringLiteral("Warning: Attenzione: l'archivio non è stato trovato.\r\nImpossibile procedere"));

} // namespace

// Runs the exported function against a fresh SuiteFolder in each test and judges it by the boxes
// shown, the windows left open, the log and the database contents. initTestCase loads the library
// once and sets the function pointer that both call overloads use. Lot windows outlive the call
// that opened them, so cleanup closes them after every test.
class TestLottiPelEntry : public QObject {
    Q_OBJECT

    lp::Library m_library;
    // Null until initTestCase resolves it; QtTest runs no test function when initTestCase fails,
    // so call can use it unchecked.
    ShowLottiPelFormXFunction m_show = nullptr;

    // The call as the host makes it; the boxes it showed.
    QStringList call(int user, int windowId, lptest::ModalScript& watcher)
    {
        // Cleared first so that the returned boxes belong to this call alone, even when a test
        // reuses its watcher. A non-zero result only prints a warning; the tests compare the
        // boxes.
        watcher.clear();
        const std::int32_t result = m_show(user, windowId);
        if (result != 0)
            qWarning() << "ShowLottiPelFormX returned" << result;
        return watcher.boxes();
    }

    QStringList call(int user, int windowId = 0)
    {
        // This watcher lives for the one call only. A test that needs a driver, the list of
        // dialogs or boxes shown later, while a window closes, passes its own watcher to the other
        // overload.
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        return call(user, windowId, watcher);
    }

    // Users 1 and 2 share the company ALFA and user 3 belongs to BETA. No "Archivio" parameter is
    // stored, so until a test adds one none of them has an archive.
    void suiteWithUsers(lptest::SuiteFolder& suite)
    {
        suite.createUsersDatabase();
        suite.addUser(1, QStringLiteral("ROSSI"), QStringLiteral("ALFA"));
        suite.addUser(2, QStringLiteral("BIANCHI"), QStringLiteral("ALFA"));
        suite.addUser(3, QStringLiteral("VERDI"), QStringLiteral("BETA"));
    }

    // The windows the calls opened, closed by their user: each frees itself and its connections.
    static void closeWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("LottiPelForm"))
                w->close();
        // No event loop runs between test steps, so deferred deletions are delivered by hand;
        // otherwise the closed windows would still exist when the next check runs. Delivering them
        // after the loop also keeps its widget pointers valid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Takes in every visible top-level widget, not just lot windows, so a forgotten dialog or box
    // shows up in the comparison too.
    static QStringList visibleWindows()
    {
        QStringList names;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget* w : windows)
            if (w->isVisible())
                names << w->objectName();
        return names;
    }

    // The pointers are valid only until the windows are deleted; a test that closes one holds it
    // in a QPointer.
    static QList<QWidget*> lotWindows()
    {
        QList<QWidget*> out;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            if (w->isVisible() && w->objectName() == QLatin1String("LottiPelForm"))
                out << w;
        return out;
    }

private slots:
    // QtTest calls this after each test function and each data row, failed ones included, so no
    // window is counted in the next one.
    void cleanup() { closeWindows(); }

    void initTestCase()
    {
        // The library is asked for by its Windows name, and the check below proves that the lookup
        // turns LottiPel.dll into liblottipel.so.
        QVERIFY2(lp::caricaLibreriaPerNome(m_library, QStringLiteral("LottiPel.dll"), QCoreApplication::applicationDirPath()),
                 qPrintable(m_library.errorString()));
        QCOMPARE(QFileInfo(m_library.fileName()).fileName(), QStringLiteral("liblottipel.so"));
        m_show = m_library.resolveAs<ShowLottiPelFormXFunction>(ShowLottiPelFormXName);
        QVERIFY(m_show);
    }

    void theUsersDatabaseIsCreatedOnceWithItsScriptTable()
    {
        lptest::SuiteFolder suite;
        QVERIFY(!QFile::exists(suite.usersDatabase()));

        // The suite has no users database yet, so this first call has to create it. Two boxes are
        // expected: the notice of the creation, then the error about the missing UTENTI table.
        const QStringList first = call(1);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.at(0), QStringLiteral("Plain: Effettuata creazione data base"));
        // A new users database has no users table yet: the error is shown, not thrown.
        QVERIFY2(first.at(1).startsWith(lp::displayedMessageText(QStringLiteral("Error: Errore imprevisto nell'apertura di LottiPel:\r\n"))),
                 qPrintable(first.at(1)));
        QVERIFY2(first.at(1).contains(QStringLiteral("UTENTI")), qPrintable(first.at(1)));
        QVERIFY(QFile::exists(suite.usersDatabase()));
        QCOMPARE(suite.usersRows({"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='TABSCRIPT'"}),
                 QStringList{"1"});

        // The suite's other programs add their tables; the next call finds TABSCRIPT and goes on.
        for (const QStringList& statement : {QStringList{"CREATE TABLE UTENTI (CODICE INTEGER NOT NULL PRIMARY KEY,",
                                                         "NOMEUTENTE VARCHAR(15), DITTA VARCHAR(30))"},
                                             QStringList{"CREATE TABLE TABPLEMORA (UTENTE INTEGER, INTESTAZIONE VARCHAR(30),",
                                                         "PARAMETRO VARCHAR(64), VALORE VARCHAR(255))"}})
            suite.execUsers(statement);
        // The single box shows that nothing was created a second time. UTENTI now exists but is
        // empty, so user 1 has no row and therefore no archive.
        QCOMPARE(call(1), QStringList{NonTrovato});
        // System names can come back padded with blanks, hence TRIM; sorting by position makes the
        // comparison cover the column order as well.
        QCOMPARE(suite.usersRows({"SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS",
                                  "WHERE RDB$RELATION_NAME='TABSCRIPT' ORDER BY RDB$FIELD_POSITION"}),
                 QStringList({"PROGETTO", "SCRIPTFORM", "CONTESTO", "UTENTE", "DESCRIZIONESITUAZIONE", "SCRIPT",
                              "MODIFICATODAUTENTE", "DATAULTIMAMODIFICA", "STATUS"}));
        QCOMPARE(suite.usersRows({"SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS",
                                  "WHERE RDB$RELATION_NAME='TABSCRIPT' AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'"}),
                 QStringList{"IXOTAB_CHIAVEPRIMARIA"});
    }

    void aUserWithoutARowFindsNoArchive()
    {
        lptest::SuiteFolder suite;
        suiteWithUsers(suite);
        // User 1 has a valid archive, so the call for the unknown user 9 would open it if the
        // lookup fell back on somebody else's parameter.
        suite.addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"), suite.createCompany(QStringLiteral("ALFA")));
        QCOMPARE(call(9), QStringList{NonTrovato});
    }

    void theParameterOfTheUsersOwnCompanyIsRead()
    {
        lptest::SuiteFolder suite;
        suiteWithUsers(suite);
        const QString alfa = suite.createCompany(QStringLiteral("ALFA"));
        // A decoy stored first: a lookup by user alone could pick this BETA row for user 1, whose
        // company is ALFA, and would not find the file.
        suite.addParameter(1, QStringLiteral("BETA"), QStringLiteral("Archivio"), QStringLiteral("/nonexistent/beta.fdb"));
        suite.addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"), alfa);
        suite.addParameter(3, QStringLiteral("ALFA"), QStringLiteral("Archivio"), alfa);

        DatabaseLog log;
        QCOMPARE(call(1), QStringList());
        // An empty list of boxes does not tell which archive was opened; the log lines name the
        // files actually connected to.
        QVERIFY2(log.lines().contains(QStringLiteral("connessione riuscita: ") + suite.usersDatabase()),
                 qPrintable(log.lines().join(u'\n')));
        QVERIFY2(log.lines().contains(QStringLiteral("connessione riuscita: ") + alfa), qPrintable(log.lines().join(u'\n')));

        // VERDI works for BETA: a parameter stored under ALFA is not his.
        QCOMPARE(call(3), QStringList{NonTrovato});
    }

    void namesWithAnApostropheAreFound()
    {
        lptest::SuiteFolder suite;
        suite.createUsersDatabase();
        // Both the user name and the company hold an apostrophe, while the folder is plain ARTE,
        // so only the SQL lookups are put to the test.
        suite.addUser(4, QStringLiteral("D'ANGELO"), QStringLiteral("CONCERIA L'ARTE"));
        const QString archivio = suite.createCompany(QStringLiteral("ARTE"));
        suite.addParameter(4, QStringLiteral("CONCERIA L'ARTE"), QStringLiteral("Archivio"), archivio);

        DatabaseLog log;
        QCOMPARE(call(4), QStringList());
        QVERIFY2(log.lines().contains(QStringLiteral("connessione riuscita: ") + archivio),
                 qPrintable(log.lines().join(u'\n')));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("archivio");        // {SUITE} is the suite folder
        QTest::addColumn<QByteArray>("datiIniAzienda");
        QTest::addColumn<QByteArray>("datiIniUtenti");
        QTest::addColumn<bool>("utentiRotto");
        QTest::addColumn<QStringList>("messaggi");

        const QString errore = QStringLiteral("Error: Errore apertura archivio");
        // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
        // end.
        QTest::newRow("garbage dati.ini beside both databases")
            << "{SUITE}/dati/ALFA/archivio.fdb" << QByteArray("\xff\xfe[CONFIG\x00Nome Server=\r\n[[]]=\r\n", 30)
            << QByteArray("Alias=x\r\n[CONFIG]]\r\nNome Server\r\n") << false << QStringList{};
        // Nome Server stands under another section, so SRV must not be used: the archive opens
        // with no box at all.
        QTest::newRow("dati.ini without its section")
            << "{SUITE}/dati/ALFA/archivio.fdb" << QByteArray("[ALTRO]\r\nNome Server=SRV\r\nAlias=archivio\r\n")
            << QByteArray() << false << QStringList{};
        QTest::newRow("Archivio names a folder")
            << "{SUITE}/dati/ALFA" << QByteArray() << QByteArray() << false << QStringList{NonTrovato};
        // The file exists but cannot be opened as a database. The user is then asked through a
        // dialog, the driver cancels it, and the archive error comes last.
        QTest::newRow("Archivio is no database")
            << "{SUITE}/dati/ALFA/rotto.fdb" << QByteArray() << QByteArray() << false
            << QStringList{"Plain: Non trovato dati.ini", "Plain: Apertura / creazione del database non riuscita!", errore};
        // With a server named in dati.ini, here port 1 of the local machine, the same broken file
        // leads straight to the error, without the question of the row above.
        QTest::newRow("a server that does not answer")
            << "{SUITE}/dati/ALFA/rotto.fdb" << QByteArray("[CONFIG]\r\nNome Server=127.0.0.1/1\r\n") << QByteArray()
            << false << QStringList{errore};
        QTest::newRow("users database that is no database")
            << "{SUITE}/dati/ALFA/archivio.fdb" << QByteArray() << QByteArray() << true
            << QStringList{"Plain: Non trovato dati.ini", "Plain: Apertura / creazione del database non riuscita!",
                           "Error: Errore inizializzazione database utenti"};
    }

    void badInput()
    {
        QFETCH(QString, archivio);
        QFETCH(QByteArray, datiIniAzienda);
        QFETCH(QByteArray, datiIniUtenti);
        QFETCH(bool, utentiRotto);
        QFETCH(QStringList, messaggi);

        // Each row starts from a working suite and then spoils one part of it. rotto.fdb is
        // written for all rows, though only those whose parameter names it use it.
        lptest::SuiteFolder suite;
        suiteWithUsers(suite);
        suite.createCompany(QStringLiteral("ALFA"));
        const QString dati = suite.path() + QStringLiteral("/dati/ALFA/");
        QFile rotto(dati + QStringLiteral("rotto.fdb"));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        rotto.write(QByteArray(4096, '\x7f'));
        rotto.close();
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        // An empty value leaves things as they are: the company keeps the dati.ini that
        // createCompany wrote, and the users folder gets none from this test.
        if (!datiIniAzienda.isEmpty())
            QVERIFY(write(dati + QStringLiteral("dati.ini"), datiIniAzienda));
        if (!datiIniUtenti.isEmpty())
            QVERIFY(write(suite.path() + QStringLiteral("/user/dati.ini"), datiIniUtenti));
        // Stored before the users database is replaced below, since the insert needs a database
        // that still opens.
        suite.addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"),
                           QString(archivio).replace(QLatin1String("{SUITE}"), suite.path()));
        if (utentiRotto) {
            QVERIFY(QFile::remove(suite.usersDatabase()));
            QVERIFY(write(suite.usersDatabase(), QByteArray(8192, '\x01')));
        }

        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        // Cancels whatever dialog appears. The watcher is kept outside the call so that its list
        // of dialogs can still be read afterwards.
        watcher.driver = [](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        };
        QCOMPARE(call(1, 0, watcher), messaggi);
        // The "Non trovato dati.ini" box and the IxoIn2Form dialog belong together: a row that
        // expects the first must see the dialog exactly once, and the others must see none.
        const bool asked = messaggi.contains(QStringLiteral("Plain: Non trovato dati.ini"));
        QCOMPARE(watcher.dialogs(), asked ? QStringList{"IxoIn2Form"} : QStringList{});
        // The lot window opens exactly when nothing went wrong, and nothing else stays on screen.
        QCOMPARE(visibleWindows(), messaggi.isEmpty() ? QStringList{"LottiPelForm"} : QStringList{});
    }

    void twoCallsAreIndependent()
    {
        lptest::SuiteFolder suite;
        suiteWithUsers(suite);
        const QString alfa = suite.createCompany(QStringLiteral("ALFA"));
        suite.addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"), alfa);
        suite.addParameter(2, QStringLiteral("ALFA"), QStringLiteral("Archivio"), alfa);
        QCOMPARE(call(1), QStringList());
        QCOMPARE(call(2), QStringList());
        // Closed here rather than left to cleanup, because the attachments are counted next. The
        // query leaves out its own connection and the server's internal ones, so 0 means both
        // windows have let go.
        closeWindows();
        // Nothing of the two windows stays attached to the company database once they are closed.
        QCOMPARE(lptest::queryRows(alfa, {"SELECT COUNT(*) FROM MON$ATTACHMENTS",
                                          "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"}),
                 QStringList{"0"});
    }

    // Another client ends the connection of one window (as a server that went away would): the
    // window still closes and frees itself, and the window of another company keeps working.
    void aWindowWhoseConnectionIsGoneStillCloses()
    {
        lptest::SuiteFolder suite;
        suiteWithUsers(suite);
        const QString alfa = suite.createCompany(QStringLiteral("ALFA"));
        const QString beta = suite.createCompany(QStringLiteral("BETA"));
        suite.addParameter(1, QStringLiteral("ALFA"), QStringLiteral("Archivio"), alfa);
        suite.addParameter(3, QStringLiteral("BETA"), QStringLiteral("Archivio"), beta);
        QCOMPARE(call(1), QStringList());
        QList<QWidget*> windows = lotWindows();
        QCOMPARE(windows.size(), 1);
        // Only one lot window is open at this point, so it must be user 1's. After the second call
        // the new window is found by taking this one out of the list.
        QPointer<QWidget> rossi = windows.first();
        QCOMPARE(call(3), QStringList());
        windows = lotWindows();
        QCOMPARE(windows.size(), 2);
        windows.removeAll(rossi.data());
        QPointer<QWidget> verdi = windows.first();

        {
            // Deleting rows from MON$ATTACHMENTS makes Firebird end those connections. The table
            // lists the attachments of the connected database only, so the window on BETA is not
            // touched.
            lp::Database killer;
            killer.databaseName = alfa;
            killer.params = lptest::connectionParams();
            killer.open();
            lptest::execCommitted(killer, {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
                                           "AND MON$SYSTEM_FLAG = 0"});
        }

        // Ready before the close, because a message box with nobody to answer it would block the
        // test. What the broken window shows is not checked.
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        rossi->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer turns null only when the widget is really deleted, so this proves more than
        // that the window is hidden.
        QVERIFY(rossi.isNull());

        // The other window saves its place as it closes: its connection is untouched.
        QVERIFY(!verdi.isNull());
        verdi->move(verdi->x() + 17, verdi->y());
        // Drops whatever the first window showed, so that the check below covers the closing of
        // the second one alone.
        watcher.clear();
        verdi->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(verdi.isNull());
        QCOMPARE(watcher.boxes(), QStringList());
        // The query uses a new connection, so the row counts only if the closing window's data was
        // committed.
        QCOMPARE(lptest::queryRows(beta, {"SELECT COUNT(*) FROM STOPOS1 WHERE CODICEUTENTE = 3"}), QStringList{"1"});
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestLottiPelEntry)
#include "tst_lottipelentry.moc"
