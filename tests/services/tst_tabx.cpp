// The services object: the user it makes current, the parameters in memory and in TABPLEMORA,
// the generator values and the window-handle log.

#include "platform/Conversions.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "services/TabX.h"
#include "tests/support/CompanyFixture.h"
#include "tests/entry/SuiteFolder.h"
#include "tests/support/MessageRecorder.h"

#include <QtTest>

using namespace lp;

// Exercises TTabXForm against a suite folder made anew for each test, with a users database
// holding two users. The folder is made in init, before the test creates the services object,
// which opens the users database by itself, and is released in cleanup, after the test's own
// objects have gone. Tests that need the main connection add a company database and connect
// IBDatabase1 to it. The last test destroys the object under failing conditions and checks that
// this ends without an error.
class TestTabX : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::SuiteFolder> m_suite;

private slots:
    void init()
    {
        m_suite = std::make_unique<lptest::SuiteFolder>();
        m_suite->createUsersDatabase();
        m_suite->addUser(1, QStringLiteral("ROSSI"), QStringLiteral("ALFA"));
        // The apostrophes in the user and company names would break any SQL text into which they
        // were put unquoted.
        m_suite->addUser(4, QStringLiteral("D'ANGELO"), QStringLiteral("L'ARTE"));
    }

    void cleanup() { m_suite.reset(); }

    void theCurrentUserAndHisParameters()
    {
        // Three rows share the parameter name and differ in the user or the company; only the one
        // matching both, user 4 and L'ARTE, may be returned.
        m_suite->addParameter(4, QStringLiteral("L'ARTE"), QStringLiteral("Directory bin"), QStringLiteral("/opt/arte/"));
        m_suite->addParameter(4, QStringLiteral("ALFA"), QStringLiteral("Directory bin"), QStringLiteral("/opt/alfa/"));
        m_suite->addParameter(1, QStringLiteral("L'ARTE"), QStringLiteral("Directory bin"), QStringLiteral("/opt/rossi/"));
        // This row has no value, so the parameter reads as an empty text, the same as one that was
        // never written.
        m_suite->execUsers({"INSERT INTO TABPLEMORA (UTENTE, INTESTAZIONE, PARAMETRO) VALUES (4, 'L''ARTE', 'Vuoto')"});

        lptest::MessageRecorder boxes;
        TTabXForm servizi;
        QVERIFY(servizi.utentiAperto());
        servizi.SetUserPerNum(4);
        QCOMPARE(servizi.GetNumUser(), 4);
        QCOMPARE(servizi.GetNomeUser(), QStringLiteral("D'ANGELO"));
        QCOMPARE(servizi.Ditta, QStringLiteral("L'ARTE"));
        QCOMPARE(servizi.CaricaParametro(QStringLiteral("Directory bin")), QStringLiteral("/opt/arte/"));
        QCOMPARE(servizi.CaricaParametro(QStringLiteral("Vuoto")), QString());
        QCOMPARE(servizi.CaricaParametro(QStringLiteral("Mai scritto")), QString());

        // An unknown number clears the name and the company of the user before, and shows no
        // message.
        servizi.SetUserPerNum(77);
        QCOMPARE(servizi.GetNomeUser(), QString());
        QCOMPARE(servizi.Ditta, QString());
        QCOMPARE(boxes.texts(), QStringList());
    }

    void theCompanyIsReadFromAFreshSnapshot()
    {
        TTabXForm servizi;
        servizi.SetUserPerNum(1);
        QCOMPARE(servizi.Ditta, QStringLiteral("ALFA"));
        // The change comes after the object has already read this user; a read still tied to that
        // earlier snapshot would answer ALFA.
        m_suite->execUsers({"UPDATE UTENTI SET DITTA='BETA' WHERE CODICE=1"});
        QCOMPARE(servizi.DittaDaNome(QStringLiteral("ROSSI")), QStringLiteral("BETA"));
    }

    void parametersInMemory()
    {
        TTabXForm servizi;
        servizi.Inserisci("SFT", "Archivio", "", "/dati/a.fdb", "", "", "", "", "1");
        // Type, name and user form the key, so this call changes the row of the call before it.
        // The third call differs in the user and the fourth in type and name, which makes three
        // rows from four calls.
        servizi.Inserisci("SFT", "Archivio", "12", "/dati/b.fdb", "03/07/2024", "note\r\nlunghe", "1", "2", "1");
        servizi.Inserisci("SFT", "Archivio", "", "/dati/altro.fdb", "", "", "", "", "2");
        servizi.Inserisci("USR", "BinDir", "", "/opt/suite/", "", "", "", "", "1");

        MemoryTable& m = *servizi.MemTabX;
        QCOMPARE(m.recordCount(), 3);
        QVERIFY(m.locate(QStringLiteral("Tipo;Nome;Utente"), {"SFT", "Archivio", 1}));
        QCOMPARE(m.fieldByName("Numero")->asLargeInt(), 12);
        QCOMPARE(m.fieldByName("Testo")->asString(), QStringLiteral("/dati/b.fdb"));
        // The date text is read with the day first: 03/07/2024 is 3 July.
        QCOMPARE(m.fieldByName("Data")->asDate(), QDate(2024, 7, 3));
        QCOMPARE(m.fieldByName("Memo")->asString(), QStringLiteral("note\r\nlunghe"));
        QCOMPARE(m.fieldByName("Livello2")->asInteger(), 2);
        // Kept to show that the next call changes this same row and does not delete it and add a
        // new one.
        const qint64 codice = m.fieldByName("Codice")->asLargeInt();

        // Empty texts clear the number and the date of the same row.
        servizi.Inserisci("SFT", "Archivio", "", "/dati/c.fdb", "", "", "", "", "1");
        QCOMPARE(m.recordCount(), 3);
        QVERIFY(m.locate(QStringLiteral("Tipo;Nome;Utente"), {"SFT", "Archivio", 1}));
        QCOMPARE(m.fieldByName("Codice")->asLargeInt(), codice);
        QVERIFY(m.fieldByName("Numero")->isNull());
        QVERIFY(m.fieldByName("Data")->isNull());

        // GetV finds by name alone, with its exact letter case.
        QCOMPARE(servizi.GetV("BinDir"), QStringLiteral("/opt/suite/"));
        QCOMPARE(servizi.GetV("bindir"), QString());
        QCOMPARE(servizi.GetV("TabTempDir"), QString());

        // A value the field cannot hold is refused and leaves the table as it was.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, servizi.Inserisci("SFT", "Nuovo", "dodici", "", "", "", "", "", "1"));
        QCOMPARE(m.recordCount(), 3);
        QCOMPARE(servizi.GetV("Nuovo"), QString());
        // The same for a key field of a new row: no half-made row, and the table takes the next one.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, servizi.Inserisci("SFT", "Nuovo", "", "x", "", "", "", "", "uno"));
        // The table must be back in browse state: a row still being inserted would get in the way
        // of the next call.
        QCOMPARE(m.state(), DataSetState::Browse);
        QCOMPARE(m.recordCount(), 3);
        QCOMPARE(servizi.GetV("Nuovo"), QString());
        servizi.Inserisci("SFT", "Nuovo", "", "y", "", "", "", "", "3");
        QCOMPARE(m.recordCount(), 4);
        QCOMPARE(servizi.GetV("Nuovo"), QStringLiteral("y"));
    }

    void generatorValuesFollowEachOther()
    {
        lptest::CompanyFixture company(0);
        TTabXForm servizi;
        company.connect(servizi.IBDatabase1);
        // Both values come from the same generator in a database nobody else uses during the test,
        // so the second must be exactly one higher.
        const qint64 first = servizi.ValoreGeneratore(QStringLiteral("IDLOTTICOUNTER")).toLongLong();
        const qint64 second = servizi.ValoreGeneratore(QStringLiteral("IDLOTTICOUNTER")).toLongLong();
        QCOMPARE(second, first + 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, servizi.ValoreGeneratore(QStringLiteral("NESSUNO")));
    }

    void theWindowHandleIsLogged()
    {
        m_suite->execUsers({"INSERT INTO VELCALOGFUNZ (IDFINESTRA, FUNZIONE, UTENTE) VALUES (41, 'LottiPel', 1)"});
        TTabXForm servizi;
        // The handle is larger than 4294967295, the highest 32-bit value, so it comes back whole
        // only if it is kept in 64 bits all the way.
        QVERIFY(servizi.ScritturaHandleDiApertura(41, 123456789012ULL));
        QVERIFY(servizi.ScritturaHandleDiApertura(42, 5));   // no such row: nothing happens
        QCOMPARE(m_suite->usersRows({"SELECT IDFINESTRA, HANDLEFINESTRA FROM VELCALOGFUNZ"}),
                 QStringList{"41 123456789012"});

        // With the users database closed the call reports false and does not throw.
        servizi.IBDatabaseUser.close();
        QVERIFY(!servizi.ScritturaHandleDiApertura(41, 1));
    }

    // A list open on the main connection saves something as it closes, as the grid saves its
    // layout. With the connection gone, releasing the services object still ends quietly.
    void theServicesObjectIsReleasedWithItsConnectionGone_data()
    {
        QTest::addColumn<bool>("connessioneInterrotta");
        QTest::addColumn<bool>("erroreAllaChiusura");
        QTest::newRow("connection cut") << true << false;
        QTest::newRow("closing handler fails") << false << true;
        QTest::newRow("both") << true << true;
    }
    void theServicesObjectIsReleasedWithItsConnectionGone()
    {
        QFETCH(bool, connessioneInterrotta);
        QFETCH(bool, erroreAllaChiusura);
        lptest::CompanyFixture company(0);
        // Held by pointer so that the test itself chooses the moment of destruction, while the
        // company fixture is still alive.
        auto servizi = std::make_unique<TTabXForm>();
        company.connect(servizi->IBDatabase1);
        // The services object is the owner, so the query is closed and destroyed along with it and
        // is not deleted here.
        auto* lista = new Query(servizi.get());
        lista->database = &servizi->IBDatabase1;
        lista->transaction = &servizi->IBTransaction1;
        lista->sql = QStringList{QStringLiteral("SELECT * FROM LOTTIPEL")};
        // A plain pointer is needed in the handler: unique_ptr::reset empties itself before it
        // deletes the object, so servizi.get() would be null by the time the query closes.
        TTabXForm* s = servizi.get();
        int chiusure = 0;
        lista->beforeClose = [s, &chiusure, erroreAllaChiusura](DataSet&) {
            // Counted before anything that can throw, so the count shows that the handler ran even
            // when its statement fails.
            ++chiusure;
            SqlStatement salva(&s->IBDatabase1, &s->IBTransaction1);
            salva.sql = QStringList{QStringLiteral("DELETE FROM STOASP1 WHERE CODICEUTENTE = -1")};
            salva.execQuery();
            if (erroreAllaChiusura)
                throw DatabaseError(QStringLiteral("layout not saved"));
        };
        lista->open();
        if (connessioneInterrotta)
            lptest::execCommitted(company.db,
                                  {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
                                   "AND MON$SYSTEM_FLAG = 0"});
        // An exception leaving a destructor would end the program, so reaching the next line
        // already proves that the errors were held back.
        servizi.reset();
        QVERIFY(chiusure >= 1);
    }
};

QTEST_MAIN(TestTabX)
#include "tst_tabx.moc"
