// The small input dialogs, shown through the modal-dialog seam and worked with real keys and
// clicks.

#include "BoxState.h"
#include "controls/IxoInputForm.h"
#include "controls/TEditData.h"
#include "platform/Dialogs.h"
#include "tests/support/ModalScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

// Covers the build of the two dialogs, the answers of their static calls and the emptying of the
// box. A test first creates a FormScript, then makes the call that shows a dialog. The script's
// callback works on the dialog while that call is still running and closes it, and the test then
// checks what the call returned. Findings made while the dialog is open travel out through
// captured locals.
class TestInputForms : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void answers_data();
    void answers();
    void boxEmptiedAtEveryShow();
};

namespace {

// Shows the open dialog, lets work() act on it, and returns the result it closed with.
class FormScript {
public:
    // The work has to close the dialog itself, since the driver does nothing more once it returns.
    // It is copied into the driver and runs again at every show, so one script can serve several
    // shows, as boxEmptiedAtEveryShow() needs.
    explicit FormScript(std::function<void(lp::IxoInputForm&)> work)
    {
        m_script.driver = [work](QDialog& dialog) {
            auto* form = qobject_cast<lp::IxoInputForm*>(&dialog);
            if (!form)
                QFAIL("not an input form");
            work(*form);
        };
    }

private:
    lptest::ModalScript m_script;
};

// Any kind other than "date" gives the value form, so the kind column of layout_data() must spell
// "date" exactly like this.
std::unique_ptr<lp::IxoInputForm> makeForm(const QString& kind)
{
    if (kind == QLatin1String("date"))
        return std::make_unique<lp::TIxoDataForm>();
    return std::make_unique<lp::TIxoIn1Form>();
}

} // namespace

void TestInputForms::layout_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("dateBox");
    QTest::newRow("value") << "value" << "Inserisci il valore:" << "Edit1" << false;
    QTest::newRow("date") << "date" << "Inserisci la data:" << "EditData1" << true;
}

void TestInputForms::layout()
{
    QFETCH(QString, kind);
    QFETCH(QString, prompt);
    QFETCH(QString, boxName);
    QFETCH(bool, dateBox);

    auto form = makeForm(kind);
    QStringList labels;
    for (const QLabel* label : form->findChildren<QLabel*>())
        labels << label->text();
    // Comparing the whole list also catches a second label, not just a wrong prompt.
    QCOMPARE(labels, QStringList{prompt});
    auto* box = form->findChild<QLineEdit*>(boxName);
    QVERIFY(box);
    QCOMPARE(box, form->box());
    // A TEditData is a QLineEdit too, so finding the box by name does not tell the two apart; the
    // cast does.
    QCOMPARE(qobject_cast<lp::TEditData*>(box) != nullptr, dateBox);
    QStringList buttons;
    for (const QPushButton* button : form->findChildren<QPushButton*>())
        buttons << button->text();
    // The list is in parentheses because the macro would otherwise take its comma for one between
    // arguments.
    QCOMPARE(buttons, (QStringList{"OK", "Cancel"}));

    QWidget* focused = nullptr;
    // Focus is read while the dialog is open, because it leaves the box once the dialog closes.
    // The reject() then makes esegui() return false.
    FormScript script([&](lp::IxoInputForm& open) {
        focused = QApplication::focusWidget();
        open.reject();
    });
    QVERIFY(!form->esegui());
    QCOMPARE(focused, box);
}

void TestInputForms::answers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("closing");   // "ok" click, "enter" key, "cancel" click, "escape" key
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");

    QTest::newRow("value, OK") << "value" << "12,5" << "ok" << true << "12,5";
    QTest::newRow("value, Enter") << "value" << "O'Hara" << "enter" << true << "O'Hara";
    QTest::newRow("empty value, OK") << "value" << "" << "ok" << true << "";
    // For the rows that are not accepted the value column is only a filler: answers() does not
    // compare it.
    QTest::newRow("value, Cancel") << "value" << "12" << "cancel" << false << "";
    QTest::newRow("value, Escape") << "value" << "12" << "escape" << false << "";
    // Six digits without separators come back with slashes and a four-digit year, so the box must
    // have had the keys one at a time.
    QTest::newRow("date typed with the aid, OK") << "date" << "050324" << "ok" << true << "05/03/2024";
    QTest::newRow("empty date, OK") << "date" << "" << "ok" << true << "";
    QTest::newRow("date, Cancel") << "date" << "0503" << "cancel" << false << "";
}

void TestInputForms::answers()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, closing);
    QFETCH(bool, accepted);
    QFETCH(QString, value);

    FormScript script([&](lp::IxoInputForm& open) {
        QLineEdit* box = open.box();
        for (const QString& key : lptest::splitKeys(typed))
            lptest::sendKey(*box, key);
        if (closing == QLatin1String("ok"))
            QTest::mouseClick(open.buttonOk(), Qt::LeftButton);
        else if (closing == QLatin1String("cancel"))
            QTest::mouseClick(open.buttonCancel(), Qt::LeftButton);
        else if (closing == QLatin1String("enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // The static calls take no form from the test, so the script reaches the dialog only through
    // the reference it is given.
    const std::optional<QString> answer = kind == QLatin1String("date") ? lp::TIxoDataForm::richiediData()
                                                                        : lp::TIxoIn1Form::richiediValore();
    QCOMPARE(answer.has_value(), accepted);
    // An accepted empty box gives an optional holding "", while a cancelled dialog gives an
    // optional with no value; the two must stay distinct.
    if (accepted)
        QCOMPARE(*answer, value);
}

// One form is shown twice. The first show must clear "vecchio", set from code, and the second must
// clear "abc", left by the first, so the script sees "" both times.
void TestInputForms::boxEmptiedAtEveryShow()
{
    lp::TIxoIn1Form form;
    QStringList seenAtShow;
    FormScript script([&](lp::IxoInputForm& open) {
        seenAtShow << open.box()->text();
        QTest::keyClicks(open.box(), QStringLiteral("abc"));
        QTest::mouseClick(open.buttonOk(), Qt::LeftButton);
    });
    form.box()->setText(QStringLiteral("vecchio"));
    QVERIFY(form.esegui());
    QCOMPARE(form.valore(), QStringLiteral("abc"));
    QVERIFY(form.esegui());
    QCOMPARE(seenAtShow, (QStringList{"", ""}));
}

QTEST_MAIN(TestInputForms)
#include "tst_inputforms.moc"
