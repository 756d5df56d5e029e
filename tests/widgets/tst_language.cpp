// The program's language on the application: the boxes' captions and buttons, Qt's own dialogs,
// and the guard that keeps characters of no Windows-1252 byte out of every text box, whichever way
// they come in.

#include "platform/CodePage.h"
#include "platform/db/DataSet.h"
#include "platform/DataAwareControls.h"
#include "platform/Dialogs.h"
#include "platform/Language.h"
#include "tests/support/MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace lp;

namespace {
// Types each character as a key of its own, as a keyboard with that character would.
void typeText(QWidget* box, const QString& text)
{
    // The index counts UTF-16 units, not characters. U+1F600 takes two, so n is 2, both go out in
    // one key event and the index skips the second; split in halves, the box would get two broken
    // characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        const QString one = text.mid(i, n);
        // Key code 0 leaves the box nothing but the event's text to go by. That suits printable
        // characters; a line break is sent with QTest::keyClick and Key_Return instead.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
        i += n - 1;
    }
}
} // namespace

// The tests share one application, so what they put in place has to be taken back: a modal driver
// is restored, and recorders and windows end with the test that made them.
class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the tests below can expect the language to be in place
    // already.
    void initTestCase() { installProgramLanguage(); }

    void boxesSpeakItalian_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("texts");
        // The enumerations travel as int, which QtTest can store without registering a type, and
        // are cast back in the test.
        QTest::newRow("plain") << int(MessageKind::Plain) << int(Buttons::Ok) << "Suite conceria" << QStringList{"OK"};
        QTest::newRow("warning") << int(MessageKind::Warning) << int(Buttons::Ok) << "Attenzione" << QStringList{"OK"};
        QTest::newRow("error") << int(MessageKind::Error) << int(Buttons::Ok) << "Errore" << QStringList{"OK"};
        QTest::newRow("information") << int(MessageKind::Information) << int(Buttons::OkCancel) << "Informazione"
                                     << QStringList{"OK", "Annulla"};
        QTest::newRow("confirmation") << int(MessageKind::Confirmation) << int(Buttons::YesNoCancel) << "Conferma"
                                      << QStringList{"S\u00EC", "No", "Annulla"};
    }

    // The real box, worked as a user would.
    void boxesSpeakItalian()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, texts);
        QString seenCaption;
        QStringList seenTexts;
        bool wideEnough = false;
        // Queued before messageBox() because that call does not return while the box is open: the
        // timer fires inside the box's own event loop, reads what is shown and then closes it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenCaption = box->windowTitle();
            wideEnough = box->width() >= boxWidthForTitle(box->windowTitle());
            // A button's text can carry the "&" of its shortcut, so "&Annulla" has to become
            // "Annulla" before it is compared.
            for (QAbstractButton* b : box->buttons())
                seenTexts << b->text().remove(QLatin1Char('&'));
            // Closes the box, which lets messageBox() return and the comparisons below run.
            box->buttons().last()->click();
        });
        messageBox(MessageKind(kind), QStringLiteral("Testo"), Buttons(buttons));
        QCOMPARE(seenCaption, caption);
        // A box of a short text still shows its whole title.
        QVERIFY(wideEnough);
        // The order of the buttons depends on the desktop's style, so both lists are sorted and
        // just their contents count.
        seenTexts.sort();
        texts.sort();
        QCOMPARE(seenTexts, texts);
    }

    // A modal dialog without a caption of its own shows the program's title, never the name of
    // the executable; a dialog's own caption stays. Shown for real, and handed to a driver.
    void dialogsWithoutCaptionShowTheProgramTitle_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("driven");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no caption") << QString() << false << "Suite conceria";
        QTest::newRow("no caption, driven") << QString() << true << "Suite conceria";
        QTest::newRow("own caption") << "Range Valori" << false << "Range Valori";
    }

    void dialogsWithoutCaptionShowTheProgramTitle()
    {
        QFETCH(QString, own);
        QFETCH(bool, driven);
        QFETCH(QString, shown);
        // Guards the test itself: if the executable had the same name as the expected title, a
        // caption taken from the wrong source would go unnoticed.
        QVERIFY(QApplication::applicationName() != shown);
        QDialog dialog;
        dialog.setWindowTitle(own);
        QString seen;
        ModalDriver previous;
        if (driven) {
            // The driver takes the place of showing the dialog: it gets the dialog with the
            // caption already decided and returns its result at once, so no timer is needed in
            // this case.
            previous = setModalDriver([&](QDialog& d) {
                seen = d.windowTitle();
                return int(QDialog::Rejected);
            });
        } else {
            // Whatever the check finds, the dialog is closed: the test never waits on it.
            QTimer::singleShot(0, &dialog, [&] {
                // With no modal widget on screen the captured title stays empty, and the
                // comparison at the end fails instead of the callback crashing on a null pointer.
                if (QWidget* w = QApplication::activeModalWidget())
                    seen = w->windowTitle();
                dialog.reject();
            });
        }
        execModal(dialog);
        // The driver belongs to the whole program and captures a variable of this test by
        // reference, so the former one must be back before the test returns.
        if (driven)
            setModalDriver(previous);
        QCOMPARE(seen, shown);
    }

    // The real box shows the system's texts as they are meant: "\r" and "\r\n" break the line,
    // and a text that looks like markup (a server message with "<") is shown as written.
    void boxesShowLineBreaksAndPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lone CR") << "Dati non sufficienti\rVerificare e correggere"
                                 << "Dati non sufficienti\nVerificare e correggere";
        QTest::newRow("CR LF") << "prima\r\nseconda" << "prima\nseconda";
        QTest::newRow("markup") << "<b>valore</b> < 5" << "<b>valore</b> < 5";
    }

    void boxesShowLineBreaksAndPlainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QString seen;
        // Starts from a value other than the expected one. AutoText would let Qt guess the format
        // from the content and draw "<b>valore</b>" in bold, which is what the markup row is
        // about.
        Qt::TextFormat format = Qt::AutoText;
        // Text and format are copied while the box is open, since the test has no hold on it once
        // messageBox() has returned.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = box->text();
            format = box->textFormat();
            box->buttons().last()->click();
        });
        messageBox(MessageKind::Warning, text, Buttons::Ok);
        QCOMPARE(seen, shown);
        QCOMPARE(format, Qt::PlainText);
    }

    void qtsOwnTextsAreItalian()
    {
        // translate() gives back its source text when it finds no translation. One text is
        // therefore compared with its Italian form, and for the next two it is enough that the
        // result differs from the English.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
        QVERIFY(QCoreApplication::translate("QColorDialog", "Select Color") != QStringLiteral("Select Color"));
        QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Paste") != QStringLiteral("&Paste"));
        installProgramLanguage();   // a second call changes nothing
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }

    // Several paragraphs that the code page holds pass; what the program itself writes into a
    // box (a log, a read-only view) is left alone.
    void theGuardLeavesAloneWhatItShouldNot()
    {
        lptest::MessageRecorder boxes;
        QWidget window;
        auto* memo = new QPlainTextEdit(&window);
        auto* log = new QPlainTextEdit(&window);
        log->setReadOnly(true);
        window.show();
        // The focus given below needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        memo->setFocus();
        // Mixes "\n" and "\r\n" on purpose. The box turns both into a single break, which is why
        // the expected text further down has "\n" alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("prima riga\nseconda \u00E8\r\nterza"));
        memo->paste();
        log->appendPlainText(QStringLiteral("08:00 \u2192 avvio \u03A9"));
        // Two rounds, so that work queued during the first still runs before the boxes are
        // counted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(boxes.records().size(), 0);
        QCOMPARE(memo->toPlainText(), QStringLiteral("prima riga\nseconda \u00E8\nterza"));
        // The omega has no Windows-1252 byte, so its presence shows that the text of the read-only
        // box was not filtered.
        QVERIFY(log->toPlainText().contains(QStringLiteral("\u03A9")));
    }

    void theCodePageGuardKeepsOutWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        // Four boxes by four ways of entry give sixteen rows, named for instance "memo, paste
        // key".
        for (const char* box : {"line", "data-aware line", "memo", "rich text"})
            for (const char* how : {"keys", "input method", "paste key", "paste"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(box), QLatin1String(how))))
                    << QString::fromLatin1(box) << QString::fromLatin1(how);
    }

    // Puts a text that the code page holds in part into a box and waits for the warning. What is
    // left must fit the code page and still begin with what was typed before.
    void theCodePageGuardKeepsOutWhatCannotBeStored()
    {
        QFETCH(QString, box);
        QFETCH(QString, how);
        lptest::MessageRecorder boxes;
        QWidget window;
        QWidget* edit = nullptr;
        // Set for the two kinds of line edit and null for the memo and the rich text. The null
        // decides further down how the text is read and which paste() is called.
        QLineEdit* line = nullptr;
        if (box == QLatin1String("line"))
            edit = line = new QLineEdit(&window);
        else if (box == QLatin1String("data-aware line"))
            edit = line = new DBEdit(&window);
        else if (box == QLatin1String("memo"))
            edit = new QPlainTextEdit(&window);
        else
            edit = new QTextEdit(&window);
        auto text = [&] {
            if (line)
                return line->text();
            if (auto* p = qobject_cast<QPlainTextEdit*>(edit))
                return p->toPlainText();
            return qobject_cast<QTextEdit*>(edit)->toPlainText();
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // The accented e is a Windows-1252 character, so this goes in without a warning and serves
        // as the beginning that must survive the filtering.
        typeText(edit, QStringLiteral("Caff\u00E8 "));
        // Omega and the emoji have no byte in Windows-1252, while the euro sign has one. With the
        // unsuitable characters dropped, "mega " and the euro sign remain, which the last checks
        // look for.
        const QString omega = QStringLiteral("\u03A9mega \U0001F600\u20AC");
        if (how == QLatin1String("keys")) {
            typeText(edit, omega);
        } else if (how == QLatin1String("input method")) {
            // No text in composition, just a committed one: this is how an input method delivers a
            // finished word, without key events.
            QInputMethodEvent event(QString(), {});
            event.setCommitString(omega);
            QCoreApplication::sendEvent(edit, &event);
        } else {
            QGuiApplication::clipboard()->setText(omega);
            if (how == QLatin1String("paste key"))
                QTest::keySequence(edit, QKeySequence::Paste);
            else if (line)
                line->paste();   // as the context menu's entry does
            else if (auto* p = qobject_cast<QPlainTextEdit*>(edit))
                p->paste();
            else
                qobject_cast<QTextEdit*>(edit)->paste();
        }
        // Retries for a while, because the warning may come after the event that caused it. At
        // least one is asked for, not exactly one, since typing sends the unsuitable characters
        // separately.
        QTRY_COMPARE(boxes.records().size() >= 1, true);
        QCoreApplication::processEvents();
        const QString kept = text();
        QVERIFY2(fitsWin1252(kept), qPrintable(kept));
        QVERIFY(kept.startsWith(QStringLiteral("Caff\u00E8 ")));
        // A question mark is the usual substitute in a conversion to a code page; the character
        // has to be left out, not replaced.
        QVERIFY(!kept.contains(u'?'));
        // The omega comes first in the text, so the first warning is the one that must name it.
        QCOMPARE(boxes.records().first().kind, MessageKind::Warning);
        QVERIFY2(boxes.records().first().text.contains(QStringLiteral("\u03A9")), qPrintable(boxes.records().first().text));
        // The input method and the paste key are held to the checks above alone; for them the test
        // does not ask that the rest of the text be kept.
        if (how == QLatin1String("keys") || how == QLatin1String("paste")) {
            // What the code page holds is kept; only what it cannot hold is left out.
            QVERIFY2(kept.contains(QStringLiteral("mega")), qPrintable(kept));
            QVERIFY(kept.contains(QStringLiteral("\u20AC")));
        }
    }

    // Line breaks are text of the code page: a memo that gets several lines, typed, loaded by the
    // program or pasted, raises no box and keeps every line.
    void theCodePageGuardLetsLineBreaksThrough_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const char* box : {"memo", "rich text"})
            for (const char* how : {"keys", "loaded", "paste"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(box), QLatin1String(how))))
                    << QString::fromLatin1(box) << QString::fromLatin1(how);
    }

    void theCodePageGuardLetsLineBreaksThrough()
    {
        QFETCH(QString, box);
        QFETCH(QString, how);
        lptest::MessageRecorder boxes;
        QWidget window;
        // One of the two pointers is set and the other null, so the conditionals below can choose
        // by testing the first.
        QPlainTextEdit* plain = box == QLatin1String("memo") ? new QPlainTextEdit(&window) : nullptr;
        QTextEdit* rich = plain ? nullptr : new QTextEdit(&window);
        // The cast gives the conditional a common type, as the two classes are not related by
        // inheritance to each other.
        QWidget* edit = plain ? static_cast<QWidget*>(plain) : rich;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // Holds an empty line between two breaks. Typed, it becomes two Return keys in a row, so
        // the three ways must lead to the same text.
        const QString lines = QStringLiteral("PRIMA RIGA\nSECONDA RIGA\n\nQUARTA");
        if (how == QLatin1String("keys")) {
            typeText(edit, QStringLiteral("PRIMA RIGA"));
            QTest::keyClick(edit, Qt::Key_Return);
            typeText(edit, QStringLiteral("SECONDA RIGA"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClick(edit, Qt::Key_Return);
            typeText(edit, QStringLiteral("QUARTA"));
        } else if (how == QLatin1String("loaded")) {
            plain ? plain->setPlainText(lines) : rich->setPlainText(lines);
        } else {
            QGuiApplication::clipboard()->setText(lines);
            plain ? plain->paste() : rich->paste();
        }
        // There is no event to wait for when nothing should happen, so a short pause gives a late
        // box the time to appear before the count.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.records().size(), 0);
        QCOMPARE(plain ? plain->toPlainText() : rich->toPlainText(), lines);
    }
};

// Widgets and the clipboard need a full QApplication, so this program requires a display or a
// platform plugin that stands in for one.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
