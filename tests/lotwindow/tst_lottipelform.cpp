// The lot window end to end: opened through the exported entry of the library loaded by name,
// on a demo suite in a temporary folder, worked by clicking its buttons and typing into its boxes.

#include "platform/Dialogs.h"
#include "tests/support/ModalScript.h"
#include "tests/lotwindow/SuiteLotti.h"
#include "tests/support/TempDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"

using lptest::ModalScript;

// Drives the lot window as a user would, with mouse and key events, and checks the outcome both on
// screen and in the database. A new demo suite is built before every test, so a test may drop rows
// or add triggers freely. The window has a browsing page (0) and an editing page (1): a row is
// selected in the grid, a button is clicked, and the helpers return the boxes shown as text.
// Values are then read through the suite's own queries, not from the window, and edits made behind
// the window's back need a refresh or a new window before it shows them.
class TestLottiPelForm : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::SuiteLotti> m_suite;
    // Set by init() and replaced by reopen(); the code here never deletes it, and cleanup() clears
    // it once the suite is gone.
    QWidget* m_window = nullptr;

    // Any page number other than 0 gives the editing frame.
    QWidget* frame(int page) const
    {
        return m_window->findChild<QWidget*>(page == 0 ? QStringLiteral("LottiPelEditFrame1") : QStringLiteral("LottiPelEditFrame2"));
    }
    // The search starts from one page's frame because both pages use the same object names, such
    // as EditNumeroLotto and MemoNote; from the window it could find the wrong one. The result is
    // null when the name is absent or the type does not match.
    template <typename T>
    T* in(int page, const char* name) const { return frame(page)->findChild<T*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) const { return in<QLineEdit>(1, name); }
    QAbstractButton* button(int page, const char* name) const { return in<QAbstractButton>(page, name); }
    int page() const { return m_window->findChild<QStackedWidget*>(QStringLiteral("NotebookEdit"))->currentIndex(); }
    QTableView* grid() const { return m_window->findChild<QTableView*>(QStringLiteral("GridLottiPel")); }
    QString currentId() const { return in<QLineEdit>(0, "EditID")->text(); }

    // Clicks a button and answers the boxes it shows; returns them.
    QStringList click(QAbstractButton* b, const QStringList& answers = {}, std::function<void(QDialog&)> driver = {})
    {
        // The watcher must exist before the click: a modal box keeps mouseClick() from returning
        // until it is answered, so answers and driver have to be in place by then.
        ModalScript watcher(ModalScript::Watching);
        watcher.answers = answers;
        watcher.driver = std::move(driver);
        QTest::mouseClick(b, Qt::LeftButton);
        return watcher.boxes();
    }

    // Uses key events instead of setText() so that the box's own key handling takes part, such as
    // the dot that becomes a comma in a price. An empty text just leaves the box cleared.
    void type(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }

    // Rows count from zero. With the untouched demo data row 2 shows lot 3, so the ID is the row
    // plus one.
    void selectRow(int row)
    {
        const QModelIndex index = grid()->model()->index(row, 1);
        // Without the scroll, visualRect() of a row out of view lies outside the viewport and the
        // click would miss it.
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }

    QString lot(const QString& id, const char* columns)
    {
        const QStringList r = m_suite->righe({QStringLiteral("SELECT %1 FROM LOTTIPEL WHERE ID=%2").arg(QLatin1String(columns), id)});
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }

    static const QString kInUso;

    // A new window, whose connection knows the latest changes of the tables' definitions.
    void reopen()
    {
        QVERIFY(m_window->close());
        // The closed window is destroyed by a deferred delete, which has to be flushed here so
        // that the old window is gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window = m_suite->apri(1, 79);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

private slots:
    void init()
    {
        // Thirty lots, with IDs counting up from 1; the tests rely on that when they turn row
        // numbers into IDs.
        m_suite = std::make_unique<lptest::SuiteLotti>(30);
        QVERIFY2(m_suite->pronta(), qPrintable(m_suite->errore()));
        ModalScript watcher(ModalScript::Watching);
        m_window = m_suite->apri(1, 77);
        // Compared before the null check, so that when the window fails to open with a message,
        // the test log shows that message.
        QCOMPARE(watcher.boxes(), QStringList());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // The suite goes first and the pointer is cleared afterwards, so no later test can reach a
        // window of the previous suite.
        m_suite.reset();
        m_window = nullptr;
    }

    void captionHandleAndIndependentWindows()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Lotti - Utente: ROSSI - Ditta: ALFA"));
        // The icon of Grafica\QUORVENTA.ICO beside the host.
        QVERIFY(QFile::exists(m_suite->cartella() + QStringLiteral("/suite/Grafica/QUORVENTA.ICO")));
        QVERIFY(!m_window->windowIcon().isNull());
        // 77 is the id passed when init() opened the window; the row with that id must carry the
        // window's native handle.
        QCOMPARE(m_suite->righeUtenti({"SELECT HANDLEFINESTRA FROM VELCALOGFUNZ WHERE IDFINESTRA=77"}),
                 QStringList{QString::number(m_window->winId())});
        QCOMPARE(page(), 0);

        // Another user and another window id, 78, in the same process: the call has to build a
        // second window and not hand back the first.
        QWidget* second = m_suite->apri(2, 78);
        QVERIFY(second && second != m_window);
        QCOMPARE(second->windowTitle(), QStringLiteral("Lotti - Utente: BIANCHI - Ditta: ALFA"));
        QVERIFY(second->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the first window may be left, which holds only after the deferred delete above has
        // run.
        QCOMPARE(lptest::SuiteLotti::finestre(), QList<QWidget*>{m_window});
        // Closing the second window may leave neither active, and the typing below needs focus in
        // the first.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        // The first window still reads and writes its database.
        selectRow(2);
        QCOMPARE(currentId(), QStringLiteral("3"));
        QCOMPARE(click(button(0, "ButtonEdit")), QStringList());
        type("EditNumeroLotto", QStringLiteral("Z9"));
        QCOMPARE(click(button(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(lot(QStringLiteral("3"), "NUMEROLOTTO"), QStringLiteral("Z9"));
    }

    void eachBadFieldStopsTheSave_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The box name is also the row's tag, so a failure names its field. Messages go through
        // fromUtf8() because some contain the degree sign.
        auto row = [](const char* box, const char* text, const char* message) {
            QTest::newRow(box) << QString::fromLatin1(box) << QString::fromLatin1(text) << QString::fromUtf8(message);
        };
        row("EditCamion", "abc", "Specificare un camion valido");
        // Well formed, but February has no 31st: the date has to be checked against the calendar
        // and not just by its pattern.
        row("EditDataArrivo", "31/02/2024", "Specificare una data valida");
        row("EditNPelli", "12a", "Specificare un n\u00B0 pelli valido");
        row("EditPrezzoAcquisto", "1,2,3", "Specificare un prezzo acquisto valido");
        row("EditTassoDiCambio", "x", "Specificare un tasso di cambio");
        row("EditDataRinverd", "99/99/9999", "Specificare una data rinverdimento valida");
        // Digits only, yet larger than a 32-bit integer can hold, so the range is tested here and
        // not the characters.
        row("EditNPelliPressa", "99999999999", "Specificare un n\u00B0 pelli pressa valido");
        row("EditSuperficieMedia", "-", "Specificare una superficie media valida");
        // A floating-point parser would read this as 1000; a count must refuse it.
        row("EditNCroste", "1e3", "Specificare un n\u00B0 croste valido");
        row("EditPesoMedCroste", ",", "Specificare un peso medio croste valido");
        row("EditPrVenCroste", "12,5 euro", "Specificare un perzzo vendita croste valido");
    }

    // Runs once per data row. One field gets bad text and the save must show that field's message
    // alone, write nothing and stay on the editing page with the typed text.
    void eachBadFieldStopsTheSave()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        selectRow(4);
        const QString id = currentId();
        // The whole row is kept, so that the later comparison catches a partial write to any
        // column.
        const QString before = lot(id, "*");
        QCOMPARE(click(button(0, "ButtonEdit")), QStringList());
        QCOMPARE(page(), 1);
        // A valid change made next to the bad one: it must not reach the database, and it must
        // still be in its box after the refusal.
        type("EditNumeroContratto", QStringLiteral("NON SALVATO"));
        // "Camion" is looked at before any other field.
        if (boxName != QLatin1String("EditCamion"))
            type("EditPrVenCroste", QStringLiteral("bad"));
        // Typed after the "bad" text, so the row for EditPrVenCroste replaces it with its own. In
        // the rows between the first and that one two fields are wrong, and the single expected
        // box shows that checking stops at the first.
        type(boxName.toLatin1().constData(), text);
        const QString expected = boxName == QLatin1String("EditCamion") ? message : message;
        const QStringList boxes = click(button(1, "ButtonMemorizza"));
        QCOMPARE(boxes, QStringList{QStringLiteral("Warning: ") + expected});
        QCOMPARE(lot(id, "*"), before);
        QCOMPARE(page(), 1);
        // Only checks that the refused text was not cleared, not its exact characters.
        QCOMPARE(box(boxName.toLatin1().constData())->text().isEmpty(), false);
        QCOMPARE(box("EditNumeroContratto")->text(), QStringLiteral("NON SALVATO"));
        QCOMPARE(click(button(1, "ButtonAnnulla")), QStringList());
        QCOMPARE(page(), 0);
    }

    void savedValuesReachTheDatabase()
    {
        selectRow(1);
        const QString id = currentId();
        click(button(0, "ButtonEdit"));
        type("EditPrezzoAcquisto", QStringLiteral("12.5"));
        // The dot typed above is shown as the decimal comma, while the database query below gives
        // the number back as 12.5.
        QCOMPARE(box("EditPrezzoAcquisto")->text(), QStringLiteral("12,5"));
        type("EditDataArrivo", QStringLiteral("03/04/2024"));
        type("EditNumeroContratto", QStringLiteral("L'ACCORDO"));
        // The largest signed 32-bit integer, which must still be accepted.
        type("EditCamion", QStringLiteral("2147483647"));
        auto* note = in<QPlainTextEdit>(1, "MemoNote");
        note->setFocus();
        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("riga dell'uno"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("riga due"));
        QCOMPARE(click(button(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(page(), 0);
        QCOMPARE(currentId(), id);   // the list is back on the saved lot
        // Day 3 and month 4 prove that 03/04/2024 is read day first; with the two swapped the
        // query would give 4 3.
        QCOMPARE(lot(id, "PREZZOACQUISTO, EXTRACT(DAY FROM DATAARRIVO), EXTRACT(MONTH FROM DATAARRIVO), CAMION"),
                 QStringLiteral("12.5 3 4 2147483647"));
        // Two conversions on saving: the apostrophe becomes U+00B4 and the single line break of
        // the memo becomes CR LF.
        QCOMPARE(lot(id, "NOTE"), QStringLiteral("riga dell\u00B4uno\r\nriga due"));
        QCOMPARE(in<QLineEdit>(0, "EditNumeroContratto")->text(), QStringLiteral("L\u00B4ACCORDO"));

        // A client we did not write sees the accent as the single byte 180.
        lptest::TempDatabase none;
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {"-q", "-user", "SYSDBA", "-password", lptest::testPassword(), m_suite->archivio()});
        // The second character of the contract number is the replaced apostrophe, and U+00B4 is
        // 180 in decimal.
        isql.write(QStringLiteral("SELECT ASCII_VAL(SUBSTRING(NUMEROCONTRATTO FROM 2 FOR 1)) FROM LOTTIPEL WHERE ID=%1;\n").arg(id).toLatin1());
        // End of input makes isql quit; without it the wait below would run to its time limit.
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        // Only the end of the output is compared, because the column heading comes before the
        // value.
        QVERIFY2(isql.readAllStandardOutput().simplified().endsWith("180"), "isql-fb did not read byte 180");
    }

    void nuovoStartsFromTheLastLotAndAnnullaLeavesNoTrace()
    {
        const QString count = m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL"}).first();
        const QString last = m_suite->righe({"SELECT FIRST 1 CODICEARTICOLO, CODICEFORNITORE FROM LOTTIPEL ORDER BY ID DESC"}).first();
        // A step of 0 reads the generator without advancing it, so the test does not use up a
        // number itself.
        const qint64 generator = m_suite->righe({"SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE"}).first().toLongLong();
        QCOMPARE(click(button(0, "ButtonNuovo")), QStringList());
        QCOMPARE(page(), 1);
        QCOMPARE(box("EditID")->text(), QString::number(generator + 1));
        // The new lot takes article and supplier from the lot with the highest ID, compared in the
        // blank-separated form the query returns.
        QCOMPARE(box("EditArticolo")->text() + QLatin1Char(' ') + box("EditFornitore")->text(), last);

        // Closing is refused while a lot is being inserted.
        {
            ModalScript watcher(ModalScript::Watching);
            QVERIFY(!m_window->close());
            QCOMPARE(watcher.boxes(), QStringList{"Warning: Memorizzare o annullare le modifiche in corso prima di chiudere la finestra"});
        }
        QCOMPARE(click(button(1, "ButtonAnnulla")), QStringList());
        QCOMPARE(m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL"}).first(), count);
        // Cancelling removes the row but does not give its number back. If the generator stood at
        // 30, the new lot is 31 and the generator stays at 31.
        QCOMPARE(m_suite->righe({"SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE"}).first().toLongLong(), generator + 1);

        // On an empty table a new lot starts with no article and no supplier; saved with every
        // box empty it holds NULL everywhere but INUSO.
        m_suite->esegui({"DELETE FROM LOTTIPEL"});
        // The rows were deleted outside the window, so it has to read the list again before Nuovo
        // can find the table empty.
        click(button(0, "ButtonAggiorna"));
        click(button(0, "ButtonNuovo"));
        QCOMPARE(box("EditArticolo")->text(), QString());
        QCOMPARE(box("EditFornitore")->text(), QString());
        const QString id = box("EditID")->text();
        QCOMPARE(click(button(1, "ButtonMemorizza")), QStringList());
        // Five NULL columns read as empty text, joined by blanks, leave five blanks in front of
        // the 0 of INUSO.
        QCOMPARE(lot(id, "NUMEROCONTRATTO, CAMION, DATAARRIVO, PREZZOACQUISTO, NOTE, INUSO"), QStringLiteral("     0"));
        // Needed besides the check above, where an empty string and a NULL would look the same.
        QCOMPARE(m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL WHERE NOTE IS NULL AND CAMION IS NULL AND CODICEARTICOLO IS NULL"}),
                 QStringList{"1"});
    }

    void editIsRefusedWhileTheWindowIsEditing()
    {
        click(button(0, "ButtonEdit"));
        ModalScript watcher(ModalScript::Watching);
        QVERIFY(!m_window->close());
        // Read before the cancel below, so that the one box counted is the refusal to close.
        QCOMPARE(watcher.boxes().size(), 1);
        QVERIFY(!button(0, "ButtonNuovo")->isEnabled());
        QVERIFY(!grid()->isEnabled());
        click(button(1, "ButtonAnnulla"));
        QVERIFY(grid()->isEnabled());
        // Once the edit is cancelled the same close succeeds, so the refusal depended on the open
        // edit alone.
        QVERIFY(m_window->close());
    }

    void aLotChangedByAnotherUserCannotBeTouched()
    {
        selectRow(5);
        const QString id = currentId();
        lp::Database other;
        other.databaseName = m_suite->archivio();
        other.params = lptest::connectionParams();
        other.open();
        // Stays open and uncommitted through the three clicks below, which keeps the row locked
        // against the window's connection.
        lp::Transaction holding(&other);
        holding.start();
        lp::SqlStatement change(&other, &holding);
        change.sql << QStringLiteral("UPDATE LOTTIPEL SET NUMEROLOTTO='ALTRO' WHERE ID=") + id;
        change.execQuery();

        // Each command must show the warning and nothing else, so the lock is checked before
        // Elimina and Metti in uso ask for confirmation.
        for (const char* command : {"ButtonEdit", "ButtonElimina", "ButtonMettiInUso"})
            QCOMPARE(click(button(0, command), {"No"}), QStringList{kInUso});
        QCOMPARE(page(), 0);
        holding.commit();
        // The commit alone does not change what is shown; the window displays the value it read
        // earlier until the refresh.
        QCOMPARE(in<QLineEdit>(0, "EditNumeroLotto")->text() == QLatin1String("ALTRO"), false);
        click(button(0, "ButtonAggiorna"));
        QCOMPARE(currentId(), id);
        QCOMPARE(in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("ALTRO"));
    }

    void aLotHeldByIsqlCannotBeTouched()
    {
        selectRow(6);
        const QString id = currentId();
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"), {"-q", "-user", "SYSDBA", "-password", lptest::testPassword(), m_suite->archivio()});
        QVERIFY(isql.waitForStarted());
        // No COMMIT yet, so isql keeps its transaction open and the row locked.
        isql.write(QStringLiteral("UPDATE LOTTIPEL SET STATUS='DA ISQL' WHERE ID=%1;\n").arg(id).toLatin1());
        // isql holds the row once a no-wait update of ours is refused.
        auto held = [&] {
            // Being started does not mean that isql has already run the statement. Each probe
            // tries its own update on a separate connection: success means the row is still free,
            // an error that it is held.
            try {
                lp::Database probe;
                probe.databaseName = m_suite->archivio();
                probe.params = lptest::connectionParams();
                probe.open();
                lp::Transaction tr(&probe);
                // With nowait a conflicting update fails at once instead of waiting for isql to
                // finish, which would block the test.
                tr.params = QStringList{"isc_tpb_concurrency", "isc_tpb_nowait"};
                tr.start();
                lp::SqlStatement st(&probe, &tr);
                // Sets the ID to itself: it needs the row's lock but changes no value.
                st.sql << QStringLiteral("UPDATE LOTTIPEL SET ID=ID WHERE ID=") + id;
                st.execQuery();
                return false;
            } catch (const lp::DatabaseError&) {
                return true;
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT(held(), 30000);
        QCOMPARE(click(button(0, "ButtonEdit")), QStringList{kInUso});
        // Ends the lock through the same pipe; closing the channel then lets isql exit.
        isql.write("COMMIT;\n");
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        click(button(0, "ButtonAggiorna"));
        QCOMPARE(click(button(0, "ButtonEdit")), QStringList());
        QCOMPARE(in<QComboBox>(1, "ComboStatus")->currentText(), QStringLiteral("DA ISQL"));
        click(button(1, "ButtonAnnulla"));
    }

    // Lots 9, 10 and 11 each lack one required value and lot 12 is already in use, while lot 8 is
    // complete. Each refusal therefore has a single cause. INUSO is NULL on lots 8 to 11, which
    // must count as not in use.
    void mettiInUso()
    {
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=NULL WHERE ID IN (8, 9, 10, 11)"});
        m_suite->esegui({"UPDATE LOTTIPEL SET NUMEROLOTTO=NULL WHERE ID=9"});
        m_suite->esegui({"UPDATE LOTTIPEL SET CODICEARTICOLO=NULL WHERE ID=10"});
        m_suite->esegui({"UPDATE LOTTIPEL SET CODICEFORNITORE=NULL WHERE ID=11"});
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=1 WHERE ID=12"});
        // Emptied first, so that any row found in LOTTI later was put there by the command under
        // test.
        m_suite->esegui({"DELETE FROM LOTTI"});
        click(button(0, "ButtonAggiorna"));
        // Row numbers, not IDs: row 8 shows lot 9, the one without a number.
        const struct { int row; const char* message; } refused[] = {
            {8, "Il lotto selezionato non ha il numero assegnato"},
            {9, "Il lotto selezionato non ha l'articolo assegnato"},
            {10, "Il lotto selezionato non ha il fornitore assegnato"},
            {11, "Il lotto selezionato \u00E8 gi\u00E0 in uso"},
        };
        for (const auto& r : refused) {
            selectRow(r.row);
            // The warning comes alone, so these checks run before the confirmation is asked.
            QCOMPARE(click(button(0, "ButtonMettiInUso")), QStringList{QStringLiteral("Warning: ") + QString::fromUtf8(r.message)});
        }
        selectRow(7);
        QCOMPARE(currentId(), QStringLiteral("8"));
        QCOMPARE(click(button(0, "ButtonMettiInUso"), {"No"}), QStringList{"Confirmation: Mettere in uso il lotto selezionato?"});
        // The lot started with INUSO NULL, which would read as empty text; COALESCE lets the check
        // accept NULL or 0 as unused.
        QCOMPARE(lot(QStringLiteral("8"), "COALESCE(INUSO, 0)"), QStringLiteral("0"));
        QCOMPARE(click(button(0, "ButtonMettiInUso"), {"Yes"}), QStringList{"Confirmation: Mettere in uso il lotto selezionato?"});
        QCOMPARE(lot(QStringLiteral("8"), "INUSO"), QStringLiteral("1"));
        QCOMPARE(currentId(), QStringLiteral("8"));
        QVERIFY(in<QCheckBox>(0, "CheckInUso")->isChecked());
        // The columns are listed in the order of the LOTTI query below, with the current year
        // standing against ANNOCREAZIONE, so the two rows can be compared as text.
        const QString expected = m_suite->righe({"SELECT ID, EXTRACT(YEAR FROM CURRENT_DATE), NUMEROLOTTO, CODICEARTICOLO, CODICEFORNITORE FROM LOTTIPEL WHERE ID=8"}).first();
        QCOMPARE(m_suite->righe({"SELECT ID, ANNOCREAZIONE, CODICELOTTO, CODICEARTICOLO, CODICEFORNITORE FROM LOTTI"}),
                 QStringList{expected});

        // A row already in LOTTI is updated, not added again.
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=0, NUMEROLOTTO='NEW' WHERE ID=8"});
        click(button(0, "ButtonAggiorna"));
        click(button(0, "ButtonMettiInUso"), {"Yes"});
        // A count of 1 rules out a second row, and NEW shows that the existing one took the
        // changed number.
        QCOMPARE(m_suite->righe({"SELECT COUNT(*), MAX(CODICELOTTO) FROM LOTTI"}), QStringList{"1 NEW"});
    }

    void eliminaAsksAndLandsOnTheRowBefore()
    {
        selectRow(3);
        const QString id = currentId();
        QCOMPARE(click(button(0, "ButtonElimina"), {"No"}), QStringList{"Confirmation: Confermare l'eliminazione del lotto?"});
        QCOMPARE(lot(id, "ID"), id);
        click(button(0, "ButtonElimina"), {"Yes"});
        QCOMPARE(lot(id, "ID"), QStringLiteral("<none>"));
        // The list moves on to the following lot: after deleting lot 4 it stands on lot 5.
        QCOMPARE(currentId(), QString::number(id.toInt() + 1));

        const QString count = m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL"}).first();
        // The last row has no successor, so the list must fall back to the highest ID that is
        // left.
        selectRow(count.toInt() - 1);
        const QString lastId = currentId();
        click(button(0, "ButtonElimina"), {"Yes"});
        QCOMPARE(lot(lastId, "ID"), QStringLiteral("<none>"));
        QCOMPARE(currentId(), m_suite->righe({"SELECT MAX(ID) FROM LOTTIPEL"}).first());
    }

    void descriptionsFollowTheCodes()
    {
        m_suite->esegui({"INSERT INTO ANAMAG (CODICE, DESCRIZIONE1) VALUES ('ABCD', 'ARTICOLO DI PROVA')"});
        click(button(0, "ButtonAggiorna"));   // a fresh snapshot sees the new article
        click(button(0, "ButtonEdit"));
        QLineEdit* description = box("StaticArticolo");
        int shown = 0;
        // Counts how often a non-empty description appears. Lookups of the partial codes A, AB and
        // ABC, which clear the box, are not counted; one that filled it twice would be.
        const auto counting = connect(description, &QLineEdit::textChanged, this,
                                      [&shown](const QString& t) { shown += !t.isEmpty(); });
        QLineEdit* code = box("EditArticolo");
        code->setFocus();
        code->selectAll();
        QTest::keyClick(code, Qt::Key_Delete);
        QTest::keyClicks(code, QStringLiteral("ABCD"));
        QTRY_COMPARE(description->text(), QStringLiteral("ARTICOLO DI PROVA"));
        // Longer than the 200 ms lookup timer, so that a late second lookup would still be
        // counted.
        QTest::qWait(300);
        disconnect(counting);
        QCOMPARE(shown, 1);

        type("EditFornitore", QStringLiteral("F0001"));
        QTRY_COMPARE(box("StaticFornitore")->text(), QStringLiteral("MACELLO CARNI VENETE S.R.L. STABILIMENTO DI BASSANO"));
        // An unknown code must clear the description and not leave the previous supplier's in
        // place.
        type("EditFornitore", QStringLiteral("NOPE"));
        QTest::qWait(300);
        QCOMPARE(box("StaticFornitore")->text(), QString());
        click(button(1, "ButtonAnnulla"));
    }

    void theLookupLibraryReturnsThePickedCode()
    {
        click(button(0, "ButtonEdit"));
        const QStringList codes = m_suite->righe({"SELECT CODICE FROM ANAMAG"});
        QString picked;
        // Runs while the lookup form is open, inside click(), which returns only after the form
        // has closed.
        const QStringList boxes = click(button(1, "ButtonArticolo"), {}, [&](QDialog& form) {
            auto* list = form.findChild<QTableView*>(QStringLiteral("GridRicerca"));
            // The third row is picked below, so at least three must have arrived; otherwise picked
            // stays empty and the check after the click fails.
            if (list && QTest::qWaitFor([&] { return list->model()->rowCount() > 2; })) {
                list->setFocus();
                const QModelIndex third = list->model()->index(2, 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
                picked = list->model()->data(third).toString();
                QTest::keyClick(list, Qt::Key_Return);
            }
            // Closes the form when Return did not, or when the list was missing. Left open it
            // would keep click() from returning and the test would hang instead of failing.
            if (form.isVisible())
                form.reject();
        });
        QCOMPARE(boxes, QStringList());
        QVERIFY(codes.contains(picked));
        QCOMPARE(box("EditArticolo")->text(), picked);

        // Esc gives nothing back and leaves the box as it was.
        click(button(1, "ButtonFornitore"), {}, [](QDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); });
        QCOMPARE(box("EditFornitore")->text().isEmpty(), false);
        click(button(1, "ButtonAnnulla"));
    }

    void layoutFollowsTheDesign()
    {
        auto* notebook = m_window->findChild<QStackedWidget*>(QStringLiteral("NotebookEdit"));
        QCOMPARE(notebook->geometry().topLeft(), QPoint(8, 8));
        QCOMPARE(notebook->height(), 353);
        QCOMPARE(grid()->geometry().top(), 8 + 353);
        QCOMPARE(grid()->geometry().left(), 8);
        // QRect::right() is left plus width minus one, hence the extra 1 to get the true margin of
        // 8.
        QCOMPARE(m_window->width() - grid()->geometry().right() - 1, 8);
        QCOMPARE(button(0, "ButtonScaccoPeso")->text(), QStringLiteral("Scacco pelli"));
        QCOMPARE(button(0, "ButtonPrVenCroste")->text(), QStringLiteral("Pr. vendita croste"));
        QCOMPARE(in<QWidget>(0, "EditDataArrivo")->geometry(), QRect(650, 22, 100, 24));
        QCOMPARE(in<QWidget>(0, "MemoNote")->geometry(), QRect(600, 210, 250, 94));
        // The whole memo shows: nothing around it cuts it.
        QWidget* memo = in<QWidget>(0, "MemoNote");
        // visibleRegion() leaves out what parent widgets clip, so a container that is too small
        // shows up as a smaller size.
        QCOMPARE(memo->visibleRegion().boundingRect().size(), memo->size());
        QCOMPARE(in<QWidget>(0, "CheckInUso")->geometry().topLeft(), QPoint(208, 154));
        QAbstractButton* refresh = button(0, "ButtonAggiorna");
        // Starts at 72 and is 28 wide, so it ends exactly at the right edge of the 100 wide panel
        // checked next.
        QCOMPARE(refresh->geometry(), QRect(72, 140, 28, 28));
        QCOMPARE(refresh->parentWidget()->width(), 100);
        QCOMPARE(button(0, "ButtonChiudi")->geometry(), QRect(0, 4 * 28, 100, 28));
        // Read-only boxes take no focus in the consultation page.
        QCOMPARE(in<QWidget>(0, "EditCamion")->focusPolicy(), Qt::NoFocus);
    }

    void functionKeysRunTheGridsCommandsOnce()
    {
        grid()->setFocus();
        selectRow(0);
        const int column = 2;
        // F9 acts on the current column, so the cell is set explicitly after the row click, which
        // landed in column 1.
        grid()->setCurrentIndex(grid()->model()->index(0, column));
        grid()->setColumnWidth(column, 75);
        QTest::keyClick(grid(), Qt::Key_F9);
        // Half of 75 in whole pixels is 37. If the key ran the command twice, the width would be
        // 18.
        QCOMPARE(grid()->columnWidth(column), 37);

        ModalScript watcher(ModalScript::Watching);
        // Rejects the dialog as soon as it is up, so that F5 can return.
        watcher.driver = [](QDialog& d) { d.reject(); };
        QTest::keyClick(grid(), Qt::Key_F5);
        QTRY_COMPARE(watcher.dialogs(), QStringList{"RKBXGridForm"});
        QTest::keyClick(grid(), Qt::Key_F7);   // nothing here
        QCOMPARE(watcher.dialogs().size(), 1);
        QCOMPARE(watcher.boxes(), QStringList());
    }

    void theWindowReopensWhereItWasLeft()
    {
        m_window->setGeometry(40, 50, 1100, 650);
        // Read back instead of using the requested values, since the window system may adjust
        // them.
        const QRect placed = m_window->geometry();
        reopen();
        QCOMPARE(m_window->geometry(), placed);
        // The place is kept per project, form and user, and closing leaves exactly one row for
        // this user.
        QCOMPARE(m_suite->righe({"SELECT COUNT(*) FROM STOPOS1 WHERE CODICEPROGETTO=527 AND CODICESITUAZIONE=1 AND CODICEUTENTE=1"}),
                 QStringList{"1"});
    }

    void aSaveTheDatabaseRefusesSaysSoAndKeepsTheMode()
    {
        // The database refuses every save of a lot (the lock check's no-change update still
        // passes), and then its removal too.
        m_suite->esegui({"CREATE EXCEPTION LOTTO_BLOCCATO 'lotto bloccato dal magazzino'"});
        // Refuses only updates that change INUSO or NUMEROLOTTO. IS DISTINCT FROM also tells NULL
        // from a value, where a plain <> would give unknown and let the update through.
        m_suite->esegui({"CREATE TRIGGER NO_UPDATE FOR LOTTIPEL BEFORE UPDATE AS BEGIN",
                         "  IF (NEW.INUSO IS DISTINCT FROM OLD.INUSO OR NEW.NUMEROLOTTO IS DISTINCT FROM OLD.NUMEROLOTTO)",
                         "  THEN EXCEPTION LOTTO_BLOCCATO;",
                         "END"});
        reopen();
        click(button(0, "ButtonEdit"));
        type("EditNumeroLotto", QStringLiteral("X1"));
        QStringList boxes = click(button(1, "ButtonMemorizza"));
        QCOMPARE(boxes.size(), 1);
        // The expected text passes through the same conversion as displayed messages, so line
        // breaks compare alike. Only the start is compared, as the database's own text follows it.
        QVERIFY2(boxes.first().startsWith(lp::displayedMessageText(QStringLiteral("Error: Errore interno durante il salvataggio dei dati:\r"))), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(QStringLiteral("lotto bloccato dal magazzino")), qPrintable(boxes.first()));
        QCOMPARE(page(), 1);
        QCOMPARE(box("EditNumeroLotto")->text(), QStringLiteral("X1"));
        click(button(1, "ButtonAnnulla"));

        // A new lot whose save failed is removed again.
        click(button(0, "ButtonNuovo"));
        QString id = box("EditID")->text();
        // The trigger fires on updates only, so the failure here shows that saving a new lot
        // updates a row that was inserted before.
        boxes = click(button(1, "ButtonMemorizza"));
        QVERIFY2(boxes.size() == 1 && boxes.first().contains(QStringLiteral("salvataggio")), qPrintable(boxes.join(u'|')));
        QCOMPARE(lot(id, "ID"), QStringLiteral("<none>"));
        click(button(1, "ButtonAnnulla"));

        // When the removal fails too, the message names the lot to delete by hand.
        m_suite->esegui({"CREATE TRIGGER NO_DELETE FOR LOTTIPEL BEFORE DELETE AS BEGIN EXCEPTION LOTTO_BLOCCATO; END"});
        reopen();
        click(button(0, "ButtonNuovo"));
        id = box("EditID")->text();
        boxes = click(button(1, "ButtonMemorizza"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(lp::displayedMessageText(QStringLiteral("Error: Errore interno durante l'annullamento:\r"))), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().endsWith(lp::displayedMessageText(QStringLiteral("\r\rCancellare manualmente il record con ID ") + id)), qPrintable(boxes.first()));
        QCOMPARE(page(), 1);
        // The window must stay usable after the double failure, so the user can try again or
        // cancel.
        QVERIFY(button(1, "ButtonMemorizza")->isEnabled());
        // Cancelling tries the removal again and fails again, but it still returns to the browsing
        // page after naming the lot.
        boxes = click(button(1, "ButtonAnnulla"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().endsWith(QStringLiteral("cancellare manualmente il record con ID ") + id), qPrintable(boxes.first()));
        QCOMPARE(page(), 0);
    }

    void longTextsAndLimits()
    {
        click(button(0, "ButtonEdit"));
        const QString id = box("EditID")->text();
        // Forty characters typed, thirty kept: the box cuts off the excess while typing, so the
        // save never sees it.
        type("EditArticolo", QString(40, QLatin1Char('A')));
        QCOMPARE(box("EditArticolo")->text().size(), 30);
        // The smallest signed 32-bit integer, the opposite limit to the one saved in
        // savedValuesReachTheDatabase().
        type("EditCamion", QStringLiteral("-2147483648"));
        auto* note = in<QPlainTextEdit>(1, "MemoNote");
        QString text;
        for (int i = 0; i < 120; ++i)
            text += QStringLiteral("riga %1 dell'elenco, con apostrofi e l'altro;\n").arg(i);
        // Set directly, as the length of the note matters here and not its typing. The text ends
        // in a line break, which must survive the save too.
        note->setPlainText(text);
        QCOMPARE(click(button(1, "ButtonMemorizza")), QStringList());
        QString stored = text;
        // Repeats on the expected text what saving does to it, so all 120 lines are compared
        // character by character.
        stored.replace(QLatin1Char('\''), QChar(0x00B4)).replace(QLatin1String("\n"), QLatin1String("\r\n"));
        QCOMPARE(lot(id, "NOTE"), stored);
        QCOMPARE(lot(id, "CAMION, CHAR_LENGTH(CODICEARTICOLO)"), QStringLiteral("-2147483648 30"));
    }
};

// One text covers both a lot locked by someone else and a lot already deleted. The "Warning: " in
// front is the kind of box as the watcher reports it, ahead of the message itself.
const QString TestLottiPelForm::kInUso = QStringLiteral(
    "Warning: Attenzione: il lotto selezionato \u00E8 in uso da parte di un altro utente o \u00E8 gi\u00E0 stato eliminato");

QTEST_MAIN(TestLottiPelForm)
#include "tst_lottipelform.moc"
