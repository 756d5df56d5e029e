// The lot commands where they meet the database's refusals and other users: a retried save of a
// new lot, Metti in uso in one transaction and on an out-of-date list, a command that cannot
// start, the window's minimum size and caption buttons, long notes, the list after a save.
// Real windows through the exported entry, on a demo suite in a temporary folder.

#include "platform/Dialogs.h"
#include "tests/lotwindow/FinestraLotti.h"
#include "tests/lotwindow/SuiteLotti.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Each test gets a suite and a window of its own from init, so it may add triggers, drop columns
// or delete rows without touching the next one. Changes by "another user" are made with
// m_suite->esegui, on a separate connection that commits at once, while the window stays open.
class TestLottiComandi : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::SuiteLotti> m_suite;
    // Holds a plain pointer to the window under test: init and riapri set it, cleanup clears it.
    lptest::FinestraLotti f;

    QString lotto(const QString& id, const char* colonne)
    {
        const QStringList r = m_suite->righe({QStringLiteral("SELECT %1 FROM LOTTIPEL WHERE ID=%2").arg(QLatin1String(colonne), id)});
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }

    // A new window, whose connection knows the latest changes of the tables' definitions.
    void riapri()
    {
        QVERIFY(f.finestra->close());
        // The closed window is deleted here, before the new one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.finestra = m_suite->apri(1, 79);
        QVERIFY(f.finestra);
        QVERIFY(QTest::qWaitForWindowExposed(f.finestra));
    }

    // A plain QObject is enough, because its opened() signal is connected by name.
    QObject* lista() const { return f.finestra->findChild<QObject*>(QStringLiteral("QueryLottiPel")); }

private slots:
    void init()
    {
        m_suite = std::make_unique<lptest::SuiteLotti>(30);
        QVERIFY2(m_suite->pronta(), qPrintable(m_suite->errore()));
        // Watches the opening, so a box shown by the entry fails the test with its text.
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        f.finestra = m_suite->apri(1, 77);
        QCOMPARE(watcher.boxes(), QStringList());
        QVERIFY(f.finestra);
        QVERIFY(QTest::qWaitForWindowExposed(f.finestra));
    }

    void cleanup()
    {
        // Closes the windows that are still open, so the pointer must not be used after it.
        m_suite.reset();
        f.finestra = nullptr;
    }

    // The trigger guards updates and not inserts, so the refusal comes when the typed values are
    // written over an existing row. The new lot must then be gone from the database while the page
    // keeps what was typed, and the second save has to bring the row back under the same id.
    void aRetriedSaveOfANewLotSavesWhatWasTyped()
    {
        m_suite->esegui({"CREATE EXCEPTION LOTTO_RIFIUTATO 'numero di lotto non ammesso'"});
        m_suite->esegui({"CREATE TRIGGER NO_BAD FOR LOTTIPEL BEFORE UPDATE AS BEGIN",
                         "  IF (NEW.NUMEROLOTTO = 'BAD') THEN EXCEPTION LOTTO_RIFIUTATO;", "END"});
        riapri();
        QCOMPARE(f.clic(f.bottone(0, "ButtonNuovo")), QStringList());
        // Taken from the edit page before the save, to look the lot up after the refusal and after
        // the retry.
        const QString id = f.casella("EditID")->text();
        f.scrivi("EditNumeroContratto", QStringLiteral("CTR-NUOVO"));
        f.scrivi("EditNumeroLotto", QStringLiteral("BAD"));
        QStringList boxes = f.clic(f.bottone(1, "ButtonMemorizza"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("numero di lotto non ammesso")), qPrintable(boxes.first()));
        // Read on another connection, which sees committed rows: nothing of the refused save may
        // have stayed.
        QCOMPARE(lotto(id, "ID"), QStringLiteral("<none>"));
        QCOMPARE(f.paginaCorrente(), 1);

        // Corrected and saved again: the lot is there again, with what was typed.
        f.scrivi("EditNumeroLotto", QStringLiteral("GOOD"));
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(f.paginaCorrente(), 0);
        // COALESCE turns a null INUSO into 9, so the 0 shows that a value was really stored.
        QCOMPARE(lotto(id, "NUMEROCONTRATTO, NUMEROLOTTO, COALESCE(INUSO, 9)"), QStringLiteral("CTR-NUOVO GOOD 0"));
        QCOMPARE(f.idCorrente(), id);
    }

    // The other change is committed between the click on Edit and the save, which makes the
    // database report an update conflict. The refused save must neither overwrite that change nor
    // lose what the user typed.
    void aSaveOfALotAnotherUserChangedMeanwhileIsRefused()
    {
        f.scegliRiga(4);
        const QString id = f.idCorrente();
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        m_suite->esegui({QStringLiteral("UPDATE LOTTIPEL SET NUMEROLOTTO='ALTRO' WHERE ID=") + id});
        f.scrivi("EditNumeroLotto", QStringLiteral("MIO"));
        const QStringList boxes = f.clic(f.bottone(1, "ButtonMemorizza"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(lp::displayedMessageText(QStringLiteral("Error: Errore interno durante il salvataggio dei dati:\r"))) &&
                     boxes.first().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(boxes.first()));
        QCOMPARE(lotto(id, "NUMEROLOTTO"), QStringLiteral("ALTRO"));
        QCOMPARE(f.paginaCorrente(), 1);
        QCOMPARE(f.casella("EditNumeroLotto")->text(), QStringLiteral("MIO"));
        // Cancel and a new reading show the other user's value on the same lot.
        f.clic(f.bottone(1, "ButtonAnnulla"));
        f.clic(f.bottone(0, "ButtonAggiorna"));
        QCOMPARE(f.idCorrente(), id);
        QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("ALTRO"));
    }

    // The command writes a row in LOTTI and sets INUSO on the lot. The trigger refuses the second
    // of these, so an empty LOTTI afterwards shows that both are undone together.
    void mettiInUsoWritesBothOrNeither()
    {
        m_suite->esegui({"CREATE EXCEPTION LOTTO_BLOCCATO 'lotto bloccato dal magazzino'"});
        m_suite->esegui({"CREATE TRIGGER NO_INUSO FOR LOTTIPEL BEFORE UPDATE AS BEGIN",
                         "  IF (NEW.INUSO = 1) THEN EXCEPTION LOTTO_BLOCCATO;", "END"});
        // Passes the trigger, which stops updates that leave INUSO at 1.
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=0 WHERE ID=8"});
        m_suite->esegui({"DELETE FROM LOTTI"});
        riapri();
        // Rows count from 0 and the ids from 1, so row 7 is lot 8.
        f.scegliRiga(7);
        QCOMPARE(f.idCorrente(), QStringLiteral("8"));
        const QStringList boxes = f.clic(f.bottone(0, "ButtonMettiInUso"), {"Yes"});
        // The question answered with Yes, then the error.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.at(1).startsWith(lp::displayedMessageText(QStringLiteral("Error: Errore interno durante l'aggiornamento del lotto corrente:\r"))),
                 qPrintable(boxes.at(1)));
        QCOMPARE(m_suite->righe({"SELECT COUNT(*) FROM LOTTI"}), QStringList{"0"});
        QCOMPARE(lotto(QStringLiteral("8"), "INUSO"), QStringLiteral("0"));

        // Without the refusal both are written, and the window still works after the failure.
        m_suite->esegui({"DROP TRIGGER NO_INUSO"});
        riapri();
        f.scegliRiga(7);
        QCOMPARE(f.clic(f.bottone(0, "ButtonMettiInUso"), {"Yes"}), QStringList{"Confirmation: Mettere in uso il lotto selezionato?"});
        // One row, made of the id and the lot's own number: the failed attempt left no second one.
        QCOMPARE(m_suite->righe({"SELECT ID, CODICELOTTO FROM LOTTI"}), QStringList{QStringLiteral("8 ") + lotto("8", "NUMEROLOTTO")});
        QCOMPARE(lotto(QStringLiteral("8"), "INUSO"), QStringLiteral("1"));
    }

    // The list still holds INUSO as 0 when the button is pressed, but the database already has 1.
    // The command must go by the database: a warning and no question, although a Yes is ready, and
    // the other user's LOTTI row stays as it was.
    void mettiInUsoOnAnOutOfDateList()
    {
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=0 WHERE ID=8"});
        m_suite->esegui({"DELETE FROM LOTTI"});
        riapri();
        f.scegliRiga(7);
        // Makes sure that the window really shows the old state before it is changed behind its
        // back.
        QVERIFY(!f.in<QCheckBox>(0, "CheckInUso")->isChecked());
        // Another user puts the lot in use meanwhile.
        m_suite->esegui({"UPDATE LOTTIPEL SET INUSO=1 WHERE ID=8"});
        m_suite->esegui({"INSERT INTO LOTTI (ID, ANNOCREAZIONE, CODICELOTTO) VALUES (8, 2024, 'ALTRO')"});
        QCOMPARE(f.clic(f.bottone(0, "ButtonMettiInUso"), {"Yes"}),
                 QStringList{QStringLiteral("Warning: Il lotto selezionato \u00E8 gi\u00E0 in uso")});
        QCOMPARE(m_suite->righe({"SELECT ID, CODICELOTTO FROM LOTTI"}), QStringList{"8 ALTRO"});
    }

    void aCommandThatCannotStartLeavesTheWindowBrowsing()
    {
        // The new lot's row cannot be read back: its INUSO cannot be computed for the new ids.
        m_suite->esegui({"ALTER TABLE LOTTIPEL DROP INUSO"});
        // ID - ID is 0, so reading INUSO fails with a division by zero for ids above 900 and gives
        // 0 for the others.
        m_suite->esegui({"ALTER TABLE LOTTIPEL ADD INUSO COMPUTED BY (CASE WHEN ID > 900 THEN 1 / (ID - ID) ELSE 0 END)"});
        // The next id is 1001, above the 900 of the computed column, so the new lot is the one
        // that cannot be read.
        m_suite->esegui({"SET GENERATOR IDLOTTICOUNTER TO 1000"});
        riapri();
        // Counted before the command, to show afterwards that no row was left behind.
        const QString conteggio = m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL"}).first();
        const QStringList boxes = f.clic(f.bottone(0, "ButtonNuovo"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Error: ")), qPrintable(boxes.first()));
        QCOMPARE(f.paginaCorrente(), 0);
        // A failed start must hand the commands back, not leave them disabled as during an insert.
        for (const char* comando : {"ButtonNuovo", "ButtonElimina", "ButtonEdit", "ButtonChiudi"})
            QVERIFY2(f.bottone(0, comando)->isEnabled(), comando);
        QVERIFY(f.griglia()->isEnabled());
        // The half-made lot went again.
        QCOMPARE(m_suite->righe({"SELECT COUNT(*) FROM LOTTIPEL"}).first(), conteggio);
        QCOMPARE(lotto(QStringLiteral("1001"), "ID"), QStringLiteral("<none>"));
        // A window left inserting refuses to close, so this also shows that it is browsing.
        QVERIFY(f.finestra->close());
    }

    void theMinimumSizeKeepsTheButtonsOffTheFields()
    {
        // Asks for a small size; the minimum size of the window decides what it really gets.
        f.finestra->resize(900, 500);
        QTRY_VERIFY(f.finestra->width() >= f.finestra->minimumWidth());
        for (int pagina : {0, 1}) {
            QWidget* telaio = f.pagina(pagina);
            // Rectangles are taken in the coordinates of the page frame, as the widgets can have
            // different parents.
            const QRect selezione(f.in<QWidget>(pagina, "ButtonSelezione")->mapTo(telaio, QPoint(0, 0)),
                                  f.in<QWidget>(pagina, "ButtonSelezione")->size());
            // Uses a fixed 200 by 24 area at the combo's corner, not its real size; on a page
            // without the combo the area starts at the frame's origin.
            const QRect casella(f.in<QWidget>(pagina, "ComboSelezione") ? f.in<QWidget>(pagina, "ComboSelezione")->mapTo(telaio, QPoint(0, 0))
                                                                     : QPoint(),
                                QSize(200, 24));
            for (QAbstractButton* b : telaio->findChildren<QAbstractButton*>()) {
                // Checks the buttons placed directly in the command panel; ButtonSelezione would
                // otherwise meet itself if it sat elsewhere.
                if (b->parentWidget()->objectName() != QLatin1String("PanelComandi"))
                    continue;
                const QRect r(b->mapTo(telaio, QPoint(0, 0)), b->size());
                QVERIFY2(!r.intersects(selezione) && !r.intersects(casella), qPrintable(b->objectName()));
            }
        }
    }

    // The caption button must both move the focus and select the old text. The keys go to whatever
    // widget has the focus, so a missing focus leaves VECCHIO in place and a missing selection
    // leaves it mixed with the new text. Tried on a line edit, an editable combo and a memo.
    void aCaptionButtonSelectsItsBoxsText()
    {
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        f.scrivi("EditNumeroContratto", QStringLiteral("VECCHIO"));
        QTest::mouseClick(f.bottone(1, "ButtonNumeroContratto"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NUOVO"));
        QCOMPARE(f.casella("EditNumeroContratto")->text(), QStringLiteral("NUOVO"));

        auto* status = f.in<QComboBox>(1, "ComboStatus");
        status->setEditText(QStringLiteral("VECCHIO"));
        QTest::mouseClick(f.bottone(1, "ButtonStatus"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CHIUSO"));
        QCOMPARE(status->currentText(), QStringLiteral("CHIUSO"));

        auto* note = f.in<QPlainTextEdit>(1, "MemoNote");
        // Two lines, so that selecting just the current line would not be enough.
        note->setPlainText(QStringLiteral("vecchia\nnota"));
        QTest::mouseClick(f.bottone(1, "ButtonNote"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nuova"));
        QCOMPARE(note->toPlainText(), QStringLiteral("nuova"));
        // Ends the edit, so that the window can close without a refusal.
        f.clic(f.bottone(1, "ButtonAnnulla"));
    }

    void aNoteLongerThan64KBIsSaved()
    {
        f.scegliRiga(2);
        const QString id = f.idCorrente();
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        QString testo;
        // Adds lines until the text has at least 77000 characters. They carry quotes, a
        // parameter-like :NOTE and comment marks, which would upset a statement that took the note
        // as part of its text.
        for (int i = 0; testo.size() < 77000; ++i)
            testo += QStringLiteral("riga %1 dell'elenco: ':NOTE' -- /* */\n").arg(i);
        f.in<QPlainTextEdit>(1, "MemoNote")->setPlainText(testo);
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        QString salvato = testo;
        // The stored form differs from the typed one: dell'elenco is kept with U+00B4 in place of
        // the apostrophe, and each line feed becomes CR LF.
        salvato.replace(QLatin1Char('\''), QChar(0x00B4)).replace(QLatin1String("\n"), QLatin1String("\r\n"));
        QCOMPARE(lotto(id, "NOTE"), salvato);
        // Lengths match although the text differs: the apostrophe is replaced one for one, and the
        // memo counts a line break as one character.
        QCOMPARE(f.in<QPlainTextEdit>(0, "MemoNote")->toPlainText().size(), testo.size());
    }

    void theSavedLotIsRefreshedInPlaceOnTheWindowsOwnList()
    {
        // Counts the openings of the list's query; staying at 0 means that the rows were changed
        // in place.
        QSignalSpy aperture(lista(), SIGNAL(opened()));
        f.scegliRiga(5);
        const QString id = f.idCorrente();
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        f.scrivi("EditNumeroLotto", QStringLiteral("INLOC"));
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(aperture.count(), 0);   // the list was not read again
        QCOMPARE(f.idCorrente(), id);
        QCOMPARE(f.griglia()->currentIndex().row(), 5);
        QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("INLOC"));

        // Metti in uso and Elimina too; what the list shows is what a new reading shows.
        m_suite->esegui({QStringLiteral("UPDATE LOTTIPEL SET INUSO=0 WHERE ID=") + id});
        m_suite->esegui({"DELETE FROM LOTTI"});
        // The changes came from another connection, so the window has to read the list again to
        // see them.
        f.clic(f.bottone(0, "ButtonAggiorna"));
        // That reading was asked for by the test and must not count against the commands that
        // follow.
        aperture.clear();
        QCOMPARE(f.clic(f.bottone(0, "ButtonMettiInUso"), {"Yes"}), QStringList{"Confirmation: Mettere in uso il lotto selezionato?"});
        QVERIFY(f.in<QCheckBox>(0, "CheckInUso")->isChecked());
        f.clic(f.bottone(0, "ButtonElimina"), {"Yes"});
        QCOMPARE(aperture.count(), 0);
        QCOMPARE(lotto(id, "ID"), QStringLiteral("<none>"));
        // After a deletion the next lot becomes current; the ids run without gaps here, so it is
        // id + 1.
        QCOMPARE(f.idCorrente(), QString::number(id.toInt() + 1));
        QStringList mostrati;
        // Column 1 holds the ID. The rows patched in place are compared with a fresh reading, in
        // the same order.
        for (int r = 0; r < f.griglia()->model()->rowCount(); ++r)
            mostrati << f.griglia()->model()->index(r, 1).data().toString();
        QCOMPARE(mostrati, m_suite->righe({"SELECT ID FROM LOTTIPEL ORDER BY ID"}));

        // A new lot on a list read to its end comes last, in place.
        QTest::keyClick(f.griglia(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.clic(f.bottone(0, "ButtonNuovo")), QStringList());
        const QString nuovo = f.casella("EditID")->text();
        f.scrivi("EditNumeroLotto", QStringLiteral("NUOVO"));
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(aperture.count(), 0);
        QCOMPARE(f.idCorrente(), nuovo);
        QCOMPARE(f.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("NUOVO"));
        mostrati.clear();
        for (int r = 0; r < f.griglia()->model()->rowCount(); ++r)
            mostrati << f.griglia()->model()->index(r, 1).data().toString();
        QCOMPARE(mostrati, m_suite->righe({"SELECT ID FROM LOTTIPEL ORDER BY ID"}));
        // The new lot has the highest id, so its row is the last.
        QCOMPARE(f.griglia()->currentIndex().row(), mostrati.size() - 1);
    }

    void aListOrderedByAnotherColumnIsReadAgainWithTheWaitCursor()
    {
        // Ordered by "Numero lotto": the saved lot moves to the end of the list.
        QHeaderView* titoli = f.griglia()->horizontalHeader();
        // Stays -1 when no title matches; the column is found under its field name or its caption.
        int colonna = -1;
        for (int c = 0; c < f.griglia()->model()->columnCount(); ++c)
            if (f.griglia()->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("NUMEROLOTTO") ||
                f.griglia()->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Numero lotto"))
                colonna = c;
        QVERIFY(colonna >= 0);
        // The middle of the title, in the viewport's coordinates, where the double click that
        // sorts has to land.
        const QPoint titolo(titoli->sectionViewportPosition(colonna) + titoli->sectionSize(colonna) / 2, titoli->height() / 2);
        QTest::mouseDClick(titoli->viewport(), Qt::LeftButton, {}, titolo);
        // Waits until the first row is the lot with the lowest number, so the new order is in
        // place before the edit.
        QTRY_COMPARE(f.griglia()->model()->index(0, 1).data().toString(),
                     m_suite->righe({"SELECT FIRST 1 ID FROM LOTTIPEL ORDER BY NUMEROLOTTO"}).first());

        int attese = 0;
        const auto conta = connect(lista(), SIGNAL(opened()), this, SLOT(contaAttesa()));
        // The slot writes through this pointer without a check, so it is set before the next
        // command can open the list.
        m_attese = &attese;
        f.scegliRiga(0);
        const QString id = f.idCorrente();
        QCOMPARE(f.clic(f.bottone(0, "ButtonEdit")), QStringList());
        // Sorts after the other numbers, so the lot has to leave row 0 for the end and cannot be
        // refreshed where it stands.
        f.scrivi("EditNumeroLotto", QStringLiteral("ZZZZZ"));
        QCOMPARE(f.clic(f.bottone(1, "ButtonMemorizza")), QStringList());
        // Exactly one reading, made under the wait cursor; one without it would have put the count
        // far below zero.
        QCOMPARE(attese, 1);
        QCOMPARE(f.idCorrente(), id);
        QCOMPARE(f.griglia()->currentIndex().row(), f.griglia()->model()->rowCount() - 1);

        f.clic(f.bottone(0, "ButtonAggiorna"));
        QCOMPARE(attese, 2);
        // Ends the counting into attese, a local of this test.
        disconnect(conta);
        // The wait cursor must be taken off again once the reading is over.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

public slots:
    // A public slot, because connect finds it by name while QtTest runs the private slots as
    // tests.
    void contaAttesa()
    {
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            ++*m_attese;
        else
            *m_attese = -1000;
    }

private:
    int* m_attese = nullptr;
};

QTEST_MAIN(TestLottiComandi)
#include "tst_lotticomandi.moc"
