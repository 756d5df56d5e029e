// The query window on the demo suite's company database: how it opens, runs a condition, reports
// a statement the server refuses, copies the statement, counts the records, its two views and
// their keys; and F8 on the lot list of the library loaded by name.

#include "tests/support/ModalScript.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/lotwindow/SuiteLotti.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/TempDatabase.h"

#include "platform/Clipboard.h"
#include "platform/Library.h"
#include "platform/WideString.h"
#include "platform/IniFile.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/DBGrid.h"
#include "platform/PopupMenu.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "query/model/CostruttoreInterrogazione.h"
#include "query/ui/FinestraQuery.h"
#include "query/ui/TIBFQuerForm.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

// Tests compare the whole list of collected messages with this one text, so a second message, or a
// different wording, fails them as well.
const QString kSintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");

QString isql(const QString& database, const QString& script)
{
    // Runs Firebird's own command-line client as an independent source of expected rows. It is a
    // separate process with its own connection, so it sees only committed data. The script goes in
    // through standard input, and closing that channel is what tells isql there is no more to
    // read. Error output is appended to normal output, so a failed statement can be shown in a
    // test message.
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), database});
    p.write(script.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
}

// The numbers isql lists one per line after a heading.
QStringList numeri(const QString& uscita)
{
    // A line is kept only if the whole of it, once trimmed, parses as an integer. The heading "ID"
    // and its underline drop out, while "   12 " becomes "12". The values stay strings, in isql's
    // order, because the tests compare them with the text of the grid's first column. Output
    // holding only an error message normally gives an empty list, hence the callers' check for
    // emptiness.
    QStringList n;
    for (const QString& riga : uscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        riga.trimmed().toInt(&ok);
        if (ok)
            n << riga.trimmed();
    }
    return n;
}

QStringList campiDi(lp::Database& db, const QString& tabella)
{
    // Expected field names and counts come from the table itself, so adding a column to it does
    // not mean editing the tests. The names are read while the table is still open.
    lp::Table t;
    t.database = &db;
    t.tableName = tabella;
    t.open();
    const QStringList nomi = t.fieldNames();
    t.close();
    return nomi;
}

} // namespace

// The fixture, connection and transaction are opened once and shared by most tests. Each test then
// builds its own SessioneQuery and passes apri() a lambda that works the open window. QVERIFY and
// QCOMPARE return from the function they stand in, so a failure inside a lambda ends only that
// lambda and the lines after apri() still run. Tests that need a known record count, a table of
// their own or an altered connection create a separate database or connection.
class TestQueryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::SuiteLotti> m_suite;
    lp::Database m_db;
    lp::Transaction m_tr;

private slots:
    void initTestCase()
    {
        // The fixture is checked before its archive path is used. If this check fails, Qt Test
        // runs none of the test functions.
        m_suite = std::make_unique<lptest::SuiteLotti>(30);
        QVERIFY2(m_suite->pronta(), qPrintable(m_suite->errore()));
        m_db.databaseName = m_suite->archivio();
        m_db.params = lptest::connectionParams();
        m_db.open();
        // Concurrency is Firebird's snapshot isolation: the transaction keeps seeing the data as
        // it was when it started. With nowait, a lock conflict is reported at once instead of
        // blocking the test. The opening test expects the window's private transaction to carry
        // these same parameters.
        m_tr.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        // The transaction is tied to the open connection and made its default before it starts, so
        // the tables opened later without naming a transaction have one to work in.
        m_tr.setDatabase(&m_db);
        m_db.setDefaultTransaction(&m_tr);
        m_tr.start();
    }

    void cleanupTestCase()
    {
        // Teardown runs in the reverse of setup: the transaction ends before its connection
        // closes, and the fixture that supplied the archive goes last.
        m_tr.rollback();
        m_db.close();
        m_suite.reset();
    }

    void opensWithOneRowPerField()
    {
        // Read before the window opens, as the reference for the number, order and names of the
        // rows.
        const QStringList campi = campiDi(m_db, QStringLiteral("LOTTIPEL"));
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Query - Ditta: ALFA"));
            QCOMPARE(SessioneQuery::righe(f), campi.size());
            for (int i = 0; i < campi.size(); ++i) {
                // Row positions count from 0 but the stored number counts from 1, so the row at
                // position 0 holds 1.
                QCOMPARE(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Numero()).toInt(), i + 1);
                QCOMPARE(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Nome()).toString(), campi[i]);
                QCOMPARE(SessioneQuery::mostra(f, i), 1);
                QCOMPARE(SessioneQuery::condizione(f, i), QString());
            }
            // The private connection copies the grid's, with the transaction's parameters.
            QVERIFY(f.TabellaPrincipale.database != &m_db);
            QCOMPARE(f.TabellaPrincipale.database->databaseName, m_db.databaseName);
            QCOMPARE(f.TabellaPrincipale.activeTransaction()->params, m_tr.params);
            // Empty folders: the company's keys of the suite's settings file.
            QCOMPARE(f.DirectoryLavoro, lp::IniFile(lp::fileImpostazioniSuite()).readString("ALFA", "Directory di lavoro"));
            // Without this check, a missing key would give an empty string on both sides of the
            // comparison above and the test would pass.
            QVERIFY(!f.DirectoryLavoro.isEmpty());
            // Definition view.
            QVERIFY(f.Panel4->isVisible());
            QVERIFY(!f.Panel2->isVisible());
            QVERIFY(f.ButtonEseguiQuery->isEnabled());
            QVERIFY(!f.ButtonRitornaQuery->isEnabled());
            QVERIFY(f.ButtonNRec->isEnabled());
            QVERIFY(!f.TabIntTmp.Numero()->visible());
            QCOMPARE(f.TabIntTmp.Mostra()->displayLabel(), QStringLiteral("M"));
            // The condition column takes its width from the grid's. With integer division, a grid
            // 790 pixels wide gives (790 - 230) / 8 + 1 = 71, and one of 797 pixels still gives
            // 71.
            QCOMPARE(f.TabIntTmp.Condizione()->displayWidth(), (f.DBGrid1->width() - 230) / 8 + 1);
            const QStringList menu{"Precedente", "Successiva", "Copia Sql nel clipboard",
                                   "Inserisci somma con raggruppamento corrente"};
            // Comparing whole lists checks the order and number of entries too. A separator would
            // show up as an extra empty text.
            QStringList voci;
            for (QAction* a : f.PopupMenu1->actions())
                voci << a->text();
            QCOMPARE(voci, menu);
            // The down arrow on the last row adds none; moving there posts nothing new.
            SessioneQuery::vaiARiga(f, campi.size() - 1);
            // The key is pressed twice so that an insertion delayed until the second press would
            // also be caught. recNo() counts from 1, so on the last row it equals the number of
            // rows.
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            QCOMPARE(SessioneQuery::righe(f), campi.size());
            QCOMPARE(f.TabIntTmp.recNo(), campi.size());
            // Numero, Nome and Mostra cannot be typed into.
            QVERIFY(!(f.DBGrid1->model()->flags(f.DBGrid1->model()->index(0, 2)) & Qt::ItemIsEditable));
            QVERIFY(f.DBGrid1->model()->flags(f.DBGrid1->model()->index(0, 4)) & Qt::ItemIsEditable);
        }));
        // Checked after the window has closed, so messages raised while closing count too.
        QVERIFY(s.messaggi.texts().isEmpty());
    }

    void conditionOnNoteShowsTheLotsIsqlFinds()
    {
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // A bare word, not a parenthesised expression: the window must turn it into a
            // case-insensitive "contains" test. Typed in lower case, pelli becomes UPPER(XX.NOTE)
            // LIKE '%PELLI%', as checked on the last line of the statement below.
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, QStringLiteral("NOTE")), QStringLiteral("pelli"));
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY(s.messaggi.texts().isEmpty());
            QVERIFY(f.Panel2->isVisible());
            QVERIFY(!f.Panel4->isVisible());
            QVERIFY(f.DBGrid2->isVisible());
            QVERIFY(f.LabelF3->isVisible());
            QVERIFY(f.ButtonRitornaQuery->isEnabled());
            QVERIFY(!f.ButtonEseguiQuery->isEnabled());
            QCOMPARE(f.TabRispTmp.sql.last(), QStringLiteral("((UPPER(XX.NOTE) LIKE ('%PELLI%')))"));
            // The same filter is written by hand and run outside the window. The closing semicolon
            // is needed for isql to execute the statement.
            const QStringList attesi = numeri(isql(m_db.databaseName,
                                                   "SELECT ID FROM LOTTIPEL WHERE UPPER(NOTE) LIKE '%PELLI%';\n"));
            // Two empty lists would compare equal, so a failed isql run or data with no match has
            // to be ruled out first.
            QVERIFY2(!attesi.isEmpty(), "isql finds no lot");
            QCOMPARE(SessioneQuery::primaColonna(f), attesi);
            // The result grid reads rows on demand from the result.
            QCOMPARE(f.DBGrid2->dataSet(), &f.TabRispTmp);
            // F11 and F12 do nothing in the result view.
            SessioneQuery::tasto(f, Qt::Key_F11);
            QVERIFY(f.isVisible());
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY(f.Panel2->isVisible());
            // Going back only switches the view: the result stays open behind it, as the active()
            // check below shows.
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            QVERIFY(f.Panel4->isVisible());
            QVERIFY(f.DBGrid1->isVisible());
            QVERIFY(!f.DBGrid2->isVisible());
            QVERIFY(f.TabRispTmp.active());
            QVERIFY(f.DBGrid1->popupMenu());
            // F11 closes from the definition view.
            SessioneQuery::tasto(f, Qt::Key_F11);
            QVERIFY(!f.isVisible());
        }));
    }

    void refusedStatements_data()
    {
        // Qt Test runs refusedStatements() once for each row here. The column names must match the
        // QFETCH names there, and every row expects the same single message.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("condizione");
        QTest::newRow("not SQL") << "NUMEROPELLI" << "(NUMEROPELLI >>> 3)";
        QTest::newRow("unbalanced parenthesis") << "NUMEROPELLI" << "((NUMEROPELLI > 3)";
        QTest::newRow("wrong type") << "DATAARRIVO" << "(DATAARRIVO = 'nessuna data')";
        QTest::newRow("missing column") << "NOTE" << "(NONCE > 1)";
        // 1022 letters plus the two parentheses make exactly 1024 characters.
        QTest::newRow("1024 characters") << "NOTE" << "(" + QString(1022, QLatin1Char('X')) + ")";
        // The literal is decoded explicitly as UTF-8 so that the Cyrillic letters reach the
        // condition as characters, not as separate bytes.
        QTest::newRow("non-Latin-1 text") << "NOTE" << QString::fromUtf8("(NOTE = 'Привет')");
        QTest::newRow("apostrophe left open") << "NOTE" << "(NOTE = 'x)";
    }

    void refusedStatements()
    {
        QFETCH(QString, campo);
        QFETCH(QString, condizione);
        // A new session for each data row, so messages and conditions from one refused statement
        // cannot affect the next.
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int riga = SessioneQuery::rigaDi(f, campo);
            SessioneQuery::vaiARiga(f, riga);
            // The value is set on the field and no post() follows, so F12 meets a row still being
            // edited.
            f.TabIntTmp.edit();
            f.TabIntTmp.Condizione()->setValue(condizione);
            // Taken before the run and compared afterwards: a refusal must leave all the rows as
            // they were, so that the user can correct the condition instead of typing it again.
            const query::RigheInterrogazione prima = f.TabIntTmp.Righe();
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList{kSintassi});
            QVERIFY(f.Panel4->isVisible());
            QVERIFY(!f.Panel2->isVisible());
            QVERIFY(!f.TabRispTmp.active());
            QCOMPARE(f.TabIntTmp.Righe(), prima);
            QCOMPARE(SessioneQuery::condizione(f, riga), condizione);
        }));
    }

    void joinOnAMissingFieldIsRefused()
    {
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // Rows added or changed by the program are bracketed by setModificaInterna(true) and
            // setModificaInterna(false), here and in the second half of the test.
            f.setModificaInterna(true);
            // These three rows form one join: the table with its alias A, the link from A.CODICE
            // to a lot field, and the article field to show. The lot field named in the link does
            // not exist, so the run must be refused.
            f.TabIntTmp.AggiungiRiga(QStringLiteral("ANAMAG = A"), query::LeftJoin, QString());
            f.TabIntTmp.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CODICENESSUNO"));
            f.TabIntTmp.AggiungiRiga(QStringLiteral("A.DESCRIZIONE1"), query::Mostrato, QString());
            f.setModificaInterna(false);
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList{kSintassi});
            QVERIFY(!f.TabRispTmp.active());
            // The same join on an existing field runs, the article's description beside each lot.
            s.messaggi.clear();
            f.setModificaInterna(true);
            // The link is the second of the three rows added, so it is reached by going to the
            // last row and back one.
            f.TabIntTmp.last();
            f.TabIntTmp.prior();
            f.TabIntTmp.edit();
            f.TabIntTmp.Condizione()->setValue(QStringLiteral("CODICEARTICOLO"));
            f.TabIntTmp.post();
            f.setModificaInterna(false);
            // The bare letter a becomes a "contains" condition on the joined field, matching LIKE
            // '%A%' in the isql statement below. Lots without an article have a null description,
            // which never satisfies LIKE, so they drop out despite the left join.
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, QStringLiteral("A.DESCRIZIONE1")), QStringLiteral("a"));
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList());
            const QStringList attesi = numeri(isql(m_db.databaseName,
                                                   "SELECT L.ID FROM LOTTIPEL L LEFT JOIN ANAMAG A ON A.CODICE = L.CODICEARTICOLO\n"
                                                   " WHERE UPPER(A.DESCRIZIONE1) LIKE '%A%';\n"));
            QVERIFY2(!attesi.isEmpty(), qPrintable(isql(m_db.databaseName,
                                                   "SELECT L.ID FROM LOTTIPEL L LEFT JOIN ANAMAG A ON A.CODICE = L.CODICEARTICOLO\n"
                                                   " WHERE UPPER(A.DESCRIZIONE1) LIKE '%A%';\n")));
            QCOMPARE(SessioneQuery::primaColonna(f), attesi);
        }));
    }

    void clipboardGetsTheStatement()
    {
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        QString mostrato;
        // Handlers are keyed by the dialog's object name, and this one must be registered before
        // the window opens. It returns the dialog's result, so it is not a void lambda and cannot
        // use QVERIFY. The memo's text is copied out before OK is clicked, for the checks made
        // after both dialogs have closed.
        s.dialoghi[QStringLiteral("IBFQuerForm")] = [&](QDialog& d) {
            auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("MemoPerClipboard"));
            mostrato = memo->toPlainText();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
            return d.result();
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // The condition holds an SQL literal with a doubled apostrophe, which shows how the
            // text is transformed. (STATUS='d''x') gains the XX. prefix and outer parentheses, is
            // put in upper case and has each apostrophe doubled. The single ones become two and
            // the pair becomes four: ((XX.STATUS=''D''''X'')).
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, QStringLiteral("STATUS")), QStringLiteral("(STATUS='d''x')"));
            f.MenuCopiaSql->trigger();
            QCOMPARE(s.messaggi.texts(), QStringList{QStringLiteral("Script SQL copiato!")});
            QVERIFY(f.Panel4->isVisible());
            // Copying only builds the statement; it must not run it or leave the definition view.
            QVERIFY(!f.TabRispTmp.active());
        }));
        QVERIFY(mostrato.startsWith(QLatin1String("SELECT\nXX.ID,\n")));
        QVERIFY2(mostrato.endsWith(QLatin1String("WHERE \n((XX.STATUS=''D''''X''))")), qPrintable(mostrato));
        QCOMPARE(lp::clipboardText(), mostrato);
        // The list is in order of appearance: the query window first, then the dialog it opened
        // with the statement.
        QCOMPARE(s.dialoghiVisti, (QStringList{"IBLQueryForm", "IBFQuerForm"}));
    }

    void numberOfRecordsWithThousands()
    {
        // A database of its own gives an exact record count. It is declared before the session
        // that uses its connection, so it is destroyed after it.
        gridtest::CompanyFixture ditta(1234);
        SessioneQuery s(ditta.db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY(f.Panel2->isVisible());
            // The first screen holds only what was read.
            QVERIFY(f.TabRispTmp.fetchedRecordCount() < 1234);
            QTest::mouseClick(f.ButtonNRec, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList{QStringLiteral("Numero record presenti: 1.234")});
        }));
    }

    void runAtOpening()
    {
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"));
        // Must be set before apri(), since the run belongs to the opening of the window.
        s.eseguiAllApertura = true;
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // The check is repeated while events are processed, because the run need not have
            // finished by the time the lambda starts.
            QTRY_VERIFY(f.Panel2->isVisible());
            QVERIFY(f.TabRispTmp.active());
            // Only the first activation runs it.
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            // Closing the result makes a second run detectable: it would have to open it again.
            // The activation event is then sent by hand, and processEvents() gives any queued run
            // the chance to happen before the checks.
            f.TabRispTmp.close();
            QEvent attivazione(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&f, &attivazione);
            QCoreApplication::processEvents();
            QVERIFY(f.Panel4->isVisible());
            QVERIFY(!f.TabRispTmp.active());
        }));
        QCOMPARE(s.messaggi.texts(), QStringList());
    }

    void emptyCompanyInTheCaption()
    {
        // The third argument replaces the company name, which is ALFA in the other tests, with an
        // empty one.
        SessioneQuery s(m_db, QStringLiteral("LOTTIPEL"), QString());
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Query - Ditta: "));
            // No section, no keys: C:\WINDOWS, the folder text added with no separator between.
            QCOMPARE(f.DirectoryLavoro, QStringLiteral("C:\\WINDOWS"));
            QCOMPARE(f.DirectoryBin, QStringLiteral("C:\\WINDOWS"));
            QCOMPARE(f.CartellaRispTmp(), QStringLiteral("C:\\WINDOWSQUERY\\RISPTMP"));
        }));
    }

    void privateConnectionFailingShowsNoWindow()
    {
        // This test changes databaseName on a live connection, so it uses one of its own and
        // leaves the shared one alone.
        lp::Database altro;
        altro.databaseName = m_db.databaseName;
        altro.params = m_db.params;
        altro.open();
        lp::Transaction tr(&altro);
        altro.setDefaultTransaction(&tr);
        // apri() is not used here: the session serves to collect the messages while the window
        // function is called directly.
        SessioneQuery s(altro, QStringLiteral("LOTTIPEL"));
        // The grid's connection is fine, the copy of its name is not.
        lp::Table tabella;
        tabella.database = &altro;
        tabella.tableName = QStringLiteral("LOTTIPEL");
        tabella.open();
        // Changed only after the table is open. The existing connection goes on working, but a new
        // one made from this name looks for a file ending in .nessuno and cannot open.
        altro.databaseName = m_db.databaseName + QStringLiteral(".nessuno");
        bool mostrata = false;
        // The driver records whether a dialog is shown at all and returns at once, so an
        // unexpected window would not stop the test waiting for input.
        lp::ModalDriver prima = lp::setModalDriver([&](QDialog&) {
            mostrata = true;
            return 0;
        });
        query::ApriFinestraQuery(tabella, altro, QString(), QString(), QStringLiteral("ALFA"), false, QString(), 1);
        // Restored before the first check. A failing check returns from the function, and the
        // driver left in place would refer to a local variable that no longer exists.
        lp::setModalDriver(prima);
        QVERIFY(!mostrata);
        QCOMPARE(s.messaggi.records().size(), 1);
        QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
        // The table, then the transaction, then the connection: each is released before what it
        // depends on.
        tabella.close();
        tr.rollback();
        altro.close();
    }

    void aTableWith300Fields()
    {
        gridtest::CompanyFixture ditta(0);
        QStringList colonne;
        // Builds the columns C1 to C300. The single record fills only the first and the last, so
        // the test can filter on one end of the table and read the other.
        for (int i = 1; i <= 300; ++i)
            colonne << QStringLiteral("C%1 INTEGER").arg(i);
        ditta.exec(QStringLiteral("CREATE TABLE LARGA (") + colonne.join(QStringLiteral(", ")) + QStringLiteral(")"));
        ditta.exec(QStringLiteral("INSERT INTO LARGA (C1, C300) VALUES (7, 300)"));
        SessioneQuery s(ditta.db, QStringLiteral("LARGA"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QCOMPARE(SessioneQuery::righe(f), 300);
            // Row positions count from 0, so 299 is the row of C300. The record with C300 = 300
            // has 7 in C1, the value expected in the first result column.
            SessioneQuery::scrivi(f, 299, QStringLiteral("(C300=300)"));
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList());
            QCOMPARE(f.TabRispTmp.fieldCount(), 300);
            QCOMPARE(SessioneQuery::primaColonna(f), QStringList{"7"});
        }));
    }

    // The lookup library's list opens the window on its table with F8 too.
    void f8OnTheLookupLibraryList()
    {
        lp::Library brenix;
        QVERIFY2(brenix.load(QStringLiteral("Brenix.dll")), qPrintable(brenix.errorString()));
        using Show = void (*)(std::int32_t, void*, const char*, LpWideString*);
        auto show = brenix.resolveAs<Show>("ShowKBXRicercheFormY");
        QVERIFY(show);
        const QByteArray richiesta =
            "<KBXForm><NomeTabella>ANAMAG</NomeTabella><CodiceProgettoForm>527</CodiceProgettoForm>"
            "<SituazioneForm>3</SituazioneForm><CodiceProgetto>527</CodiceProgetto>"
            "<SituazioneKBXGrid>4</SituazioneKBXGrid><CampiRic><CampoRic><Nome>CODICE</Nome>"
            "<Etichetta>Codice</Etichetta></CampoRic></CampiRic>"
            "<CampiRitorno><CampoRitorno>CODICE</CampoRitorno></CampiRitorno></KBXForm>";
        // Filled in by the inner driver and checked once everything has closed. A count of -1
        // means the grid was never found, which differs from a grid with no rows.
        QString titolo;
        int righe = -1;
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        // Called for dialogs that appear while show() runs. The search list is recognised by its
        // grid; another dialog skips that branch and is simply closed.
        watcher.driver = [&](QDialog& d) {
            if (auto* lista = d.findChild<QTableView*>(QStringLiteral("GridRicerca"))) {
                // The window opens inside this dialog's handling: a watcher of its own works it.
                lptest::ModalScript interno(lptest::ModalScript::Watching);
                interno.driver = [&](QDialog& q) {
                    titolo = q.windowTitle();
                    auto* g = q.findChild<QTableView*>(QStringLiteral("DBGrid1"));
                    righe = g ? g->model()->rowCount() : -1;
                    q.reject();
                };
                lista->setFocus();
                QTest::keyClick(lista, Qt::Key_F8);
                // Waits until the inner driver has stored the title, which proves that F8 opened
                // the window, before the list itself is closed.
                QTRY_VERIFY(!titolo.isEmpty());
            }
            // The list has to be dismissed here, otherwise show() would go on waiting for a user.
            if (d.isVisible())
                d.reject();
        };
        lp::WideStringHolder codice;
        show(1, nullptr, richiesta.constData(), codice.out());
        QCOMPARE(watcher.boxes(), QStringList());
        QCOMPARE(titolo, QStringLiteral("Query - Ditta: ALFA"));
        QCOMPARE(righe, campiDi(m_db, QStringLiteral("ANAMAG")).size());
    }

    // The library loaded by name: F8 on the lot list opens the window on LOTTIPEL.
    void f8OnTheLotListOpensTheWindow()
    {
        QWidget* finestraLotti = m_suite->apri(1, 91);
        QVERIFY(finestraLotti);
        // The window must be on screen before the grid is given focus and sent F8.
        QVERIFY(QTest::qWaitForWindowExposed(finestraLotti));
        auto* griglia = finestraLotti->findChild<QTableView*>(QStringLiteral("GridLottiPel"));
        QVERIFY(griglia);
        QString titolo;
        int righe = -1;
        bool chiusa = false;
        {
            // The watcher lives only inside this block, so it is gone before the lot window is
            // closed at the end.
            lptest::ModalScript watcher(lptest::ModalScript::Watching);
            watcher.driver = [&](QDialog& d) {
                // Dialogs other than the query window are dismissed at once, so they cannot block
                // the test. Since they leave the title empty, they cannot pass for the expected
                // window either.
                if (d.objectName() != QLatin1String("IBLQueryForm")) {
                    d.reject();
                    return;
                }
                titolo = d.windowTitle();
                auto* g = d.findChild<QTableView*>(QStringLiteral("DBGrid1"));
                righe = g ? g->model()->rowCount() : -1;
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonChiudi")), Qt::LeftButton);
                // Noted right after the click and before the fallback below, so it tells whether
                // the button itself closed the window. The reject() that follows only keeps a
                // failed click from leaving the dialog open.
                chiusa = !d.isVisible();
                if (d.isVisible())
                    d.reject();
            };
            griglia->setFocus();
            QTest::keyClick(griglia, Qt::Key_F8);
            QTRY_VERIFY(!titolo.isEmpty());
            QCOMPARE(watcher.boxes(), QStringList());
        }
        QCOMPARE(titolo, QStringLiteral("Query - Ditta: ALFA"));
        QCOMPARE(righe, campiDi(m_db, QStringLiteral("LOTTIPEL")).size());
        QVERIFY(chiusa);
        QVERIFY(finestraLotti->close());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestQueryWindow)
#include "tst_querywindow.moc"
