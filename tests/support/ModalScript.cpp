/*
 * Works modal dialogs on behalf of a test, so that code blocked in a dialog goes on without a
 * user. A dialog arrives either from the installed modal driver, not yet shown, or from look(), a
 * 5 ms poll that finds it already running. Both lead to work(), which asks action() what to do,
 * runs it, and makes sure the dialog ends closed with a result. Message boxes found by the poll go
 * to answer() instead. Once a failure is noted in m_failed, later dialogs are only recorded and
 * cancelled.
 */
#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QtTest>
#include <exception>
#include <utility>

namespace lptest {

namespace {

QString nameOf(const QDialog& dialog)
{
    return QStringLiteral("%1 (%2)").arg(dialog.objectName(), QString::fromLatin1(dialog.metaObject()->className()));
}

// qFail records the failure but does not leave the caller, so each caller closes its dialog and
// returns by itself.
void fail(const QString& message) { QTest::qFail(qPrintable(message), __FILE__, __LINE__); }

// The watching scripts alive, the oldest first.
QList<const ModalScript*>& watchingScripts()
{
    static QList<const ModalScript*> scripts;
    return scripts;
}

// The print dialog prints to the PDF file through its "file" printer, the last of its list.
int printToFile(QPrintDialog& dialog, const QString& file)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    // These are child widgets of Qt's own print dialog; where a platform's dialog lacks them, it
    // is cancelled.
    if (!name || !printers) {
        dialog.reject();
        return dialog.result();
    }
    printers->setCurrentIndex(printers->count() - 1);
    name->setText(file);
    static_cast<QDialog&>(dialog).accept();
    return dialog.result();
}

} // namespace

int chooseFile(QFileDialog& chooser, const QString& file)
{
    if (auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file);
    else
        chooser.selectFile(file);
    // accept() is protected in QFileDialog but public in QDialog; the virtual call still runs the
    // chooser's own version, with its checks on the file name.
    static_cast<QDialog&>(chooser).accept();
    return chooser.result();
}

ModalScript::ModalScript(Route route) : m_route(route)
{
    if (m_route == ThroughTheProgram) {
        // The driver found here is put back by the destructor, so nested scripts of this route
        // must go in the reverse order of their making.
        m_previous = lp::setModalDriver([this](QDialog& dialog) { return work(dialog, false); });
        return;
    }
    watchingScripts().append(this);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::look);
    m_timer.start();
}

ModalScript::~ModalScript()
{
    if (m_route == ThroughTheProgram)
        lp::setModalDriver(std::move(m_previous));
    else
        watchingScripts().removeOne(this);
}

bool ModalScript::youngest() const { return watchingScripts().last() == this; }

void ModalScript::on(const QString& nameOrTitle, std::function<void(QDialog&)> work)
{
    // The Rejected returned here counts only if the dialog is still open: when work calls
    // accept(), work() below keeps the dialog's own Accepted. A second call with the same name
    // replaces the first handler.
    handlers[nameOrTitle] = [work = std::move(work)](QDialog& dialog) {
        work(dialog);
        return int(QDialog::Rejected);
    };
}

QStringList ModalScript::texts() const
{
    QStringList out;
    // Cuts at the first ": ", which is the one after the kind: "Warning: Rate: 3" gives "Rate: 3".
    for (const QString& box : m_boxes)
        out << box.mid(box.indexOf(QStringLiteral(": ")) + 2);
    return out;
}

void ModalScript::clear()
{
    // Only the records are emptied; steps, handlers, pending answers and the failure mark stay.
    m_boxes.clear();
    m_dialogs.clear();
    m_opened.clear();
}

// Picks the work for a dialog without running it. closesItself tells work() that the action must
// close the dialog, so one left open is a failure and not closed with the returned result.
std::function<int(QDialog&)> ModalScript::action(QDialog& dialog, bool& closesItself)
{
    closesItself = false;
    auto h = handlers.find(dialog.objectName());
    if (h == handlers.end())
        h = handlers.find(dialog.windowTitle());
    if (h != handlers.end())
        return h->second;
    closesItself = true;
    // The file is taken as soon as the chooser is matched. With files empty, a chooser falls
    // through to the steps and the driver.
    if (auto* chooser = qobject_cast<QFileDialog*>(&dialog); chooser && !files.isEmpty())
        return [file = files.takeFirst()](QDialog& d) { return chooseFile(static_cast<QFileDialog&>(d), file); };
    if (auto* print = qobject_cast<QPrintDialog*>(&dialog); print && !printFile.isEmpty())
        return [file = std::exchange(printFile, QString())](QDialog& d) {
            return printToFile(static_cast<QPrintDialog&>(d), file);
        };
    closesItself = false;
    if (!m_steps.empty()) {
        Step step = std::move(m_steps.front());
        // The step leaves the queue before it runs, so a dialog opened from inside it gets the
        // following step, and done() is already true during the last one.
        m_steps.pop_front();
        return step;
    }
    if (driver) {
        closesItself = true;
        return [this](QDialog& d) {
            driver(d);
            return d.result();
        };
    }
    return {};
}

// With shown false the dialog is not running yet and returning a result is enough; with shown true
// it sits in its own event loop, and only closing it lets the code under test go on.
int ModalScript::work(QDialog& dialog, bool shown)
{
    m_opened << QString::fromLatin1(dialog.metaObject()->className());
    m_dialogs << dialog.objectName();
    // After a failure nothing more is worked: the test ends with the failure it has.
    if (m_failed || QTest::currentTestFailed()) {
        m_failed = true;
        if (shown)
            dialog.done(QDialog::Rejected);
        return QDialog::Rejected;
    }
    bool closesItself = false;
    const std::function<int(QDialog&)> act = action(dialog, closesItself);
    if (!act) {
        if (shown)
            dialog.reject();
        return QDialog::Rejected;
    }

    // A box or dialog that comes up over a watched dialog while it is worked (by the step, or by
    // a timer of the program while the script waits for the dialog to be active) runs its own
    // event loop, where the look that is working this dialog does not come again: a look of the
    // next depth works it, until this dialog is done with.
    QTimer deeper;
    if (shown) {
        deeper.setInterval(5);
        connect(&deeper, &QTimer::timeout, this, &ModalScript::look);
        deeper.start();
    }
    const QPointer<QWidget> before = QApplication::activeWindow();
    // The action may delete the dialog, so this guard is checked before the dialog is touched
    // again.
    const QPointer<QDialog> open(&dialog);
    if (!shown) {
        // A dialog object used a second time would otherwise still carry its earlier result.
        dialog.setResult(0);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            m_failed = true;
            fail(QStringLiteral("the dialog %1 was not shown").arg(nameOf(dialog)));
            dialog.done(QDialog::Rejected);
            return QDialog::Rejected;
        }
    }
    // The step meets the dialog as a user does: active, its focus where it opens.
    dialog.activateWindow();
    (void)QTest::qWaitForWindowActive(&dialog);

    int result = QDialog::Rejected;
    QString raised;
    // In the watching route this runs inside a timer slot, and Qt does not support exceptions
    // passing through its event loop.
    try {
        result = act(dialog);
    } catch (const std::exception& e) {
        raised = QString::fromLocal8Bit(e.what());
    } catch (...) {
        raised = QStringLiteral("an exception of no standard kind");
    }
    if (!open)
        return result;
    if (!raised.isEmpty())
        fail(QStringLiteral("working the dialog %1 raised: %2").arg(nameOf(dialog), raised));
    // Catches both the exception just reported and a check that failed inside the action.
    if (QTest::currentTestFailed()) {
        m_failed = true;
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
        return QDialog::Rejected;
    }
    if (dialog.isVisible() && closesItself) {
        QCoreApplication::processEvents();   // a close the step asked for
        if (open && dialog.isVisible()) {
            m_failed = true;
            fail(QStringLiteral("the dialog %1 stayed open after the test worked it").arg(nameOf(dialog)));
            dialog.done(QDialog::Rejected);
            return QDialog::Rejected;
        }
    }
    if (!open)
        return result;
    // A step that returns 1 and leaves the dialog open closes it with 1; if the step had called
    // reject(), the dialog is hidden by now and its own 0 is returned.
    if (dialog.isVisible())
        dialog.done(result);
    // The window that was active before the dialog is active again, as after the real dialog.
    if (before && before != open && before->isVisible() && QApplication::activeWindow() != before) {
        before->activateWindow();
        (void)QTest::qWaitForWindowActive(before);
    }
    return dialog.result();
}

void ModalScript::answer(QMessageBox& box)
{
    QString kind;
    switch (box.icon()) {
    case QMessageBox::Warning: kind = QStringLiteral("Warning"); break;
    case QMessageBox::Critical: kind = QStringLiteral("Error"); break;
    case QMessageBox::Information: kind = QStringLiteral("Information"); break;
    case QMessageBox::Question: kind = QStringLiteral("Confirmation"); break;
    default: kind = QStringLiteral("Plain"); break;
    }
    m_boxes << kind + QStringLiteral(": ") + box.text();
    // OK is the fallback: an answer whose button the box lacks is still used up, so "Yes" on a box
    // with only OK clicks OK.
    QAbstractButton* button = box.button(QMessageBox::Ok);
    if (!answers.isEmpty()) {
        const QString wanted = answers.takeFirst();
        const QMessageBox::StandardButton b = wanted == QLatin1String("Yes")      ? QMessageBox::Yes
                                              : wanted == QLatin1String("No")     ? QMessageBox::No
                                              : wanted == QLatin1String("Cancel") ? QMessageBox::Cancel
                                                                                  : QMessageBox::Ok;
        if (QAbstractButton* found = box.button(b))
            button = found;
    }
    if (!button && !box.buttons().isEmpty())
        button = box.buttons().front();
    if (button)
        button->click();
    else
        box.done(0);
}

void ModalScript::look()
{
    if (!youngest())
        return;
    // A dialog that was closed leaves the list, so the same object is worked again when it is
    // shown again.
    m_handled.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    // While a dialog is worked it is often still the active modal widget; without the m_handled
    // test the deeper poll would start on it a second time.
    if (!modal || !modal->isVisible() || m_handled.contains(modal))
        return;
    m_handled << modal;
    // QMessageBox is also a QDialog, so it has to be tested first.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        answer(*box);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        work(*dialog, true);
}

} // namespace lptest
