#pragma once
// The test's hand on the modal dialogs and message boxes of the code under test. Each dialog is
// shown, made active and worked by what the test gave for it: a handler for its object name (or,
// failing that, for its title), the next file for a file chooser, a file to print to for the print
// dialog, the next step, or the driver; with nothing for it, it is cancelled unseen. A dialog
// still open after it was worked closes with the step's result (a file chooser, a print dialog or
// a driver that leaves it open is a failure).
//
// A check that fails while a dialog is worked, a step that raises, a dialog that will not close:
// the dialog is closed at once and every later dialog is cancelled unseen, so that the test ends
// with its failure instead of waiting in a dialog that no one will close.
//
// Dialogs reach the script in one of two ways, fixed when it is made:
// - ThroughTheProgram: the program's modal-dialog function (lp::execModal, and the libraries'
//   execModalInProcess) hands each dialog over before it shows; the real function comes back
//   when the script goes out of scope. Message boxes go to the program's message-box function
//   and a MessageRecorder, not here.
// - Watching: code with its own copy of that function (a library loaded by name) runs its dialogs
//   and boxes in event loops of their own; the script finds each one as the application's active
//   modal widget, and records and answers the boxes too. The boxes and dialogs that come up over
//   a dialog while it is worked are worked alike, at any depth. Of the watching scripts alive, the
//   youngest works: a script made inside a step takes the dialogs over until it goes.

#include "platform/Dialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace lptest {

// The file chooser takes the file as a user types it whole into its file name box and confirms:
// whether or not the box has the focus yet (a chooser given its file by selection alone leaves a
// focused box empty, moves into the folder and stays open). Returns the chooser's result.
int chooseFile(QFileDialog& chooser, const QString& file);

class ModalScript : public QObject {
    Q_OBJECT
public:
    enum Route { ThroughTheProgram, Watching };
    using Step = std::function<int(QDialog&)>;

    explicit ModalScript(Route route = ThroughTheProgram);
    ~ModalScript() override;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next dialogs are worked by these steps in turn; each closes with the result its step
    // returns, or its own result when the step closed it.
    void then(Step step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }   // every step was taken

    // Works every dialog of that object name (or, when no handler has its name, of that title),
    // before any step.
    std::map<QString, Step> handlers;
    // A handler that leaves the dialog open cancels it.
    void on(const QString& nameOrTitle, std::function<void(QDialog&)> work);
    // Works every dialog that nothing else waits for, and closes it.
    std::function<void(QDialog&)> driver;
    // Files the next file choosers take, in turn (a chooser with none left is cancelled).
    QStringList files;
    // The next print dialog prints to this PDF file (its "file" printer); without one it is cancelled.
    QString printFile;
    // Buttons the next boxes are answered with, in turn ("Yes", "No", "Ok", "Cancel"); OK, or the
    // first button, when none is left. Watching only.
    QStringList answers;

    // The boxes seen, as "Warning: text", "Error: text", "Information: text", "Confirmation:
    // text" or "Plain: text"; their texts alone. Watching only.
    const QStringList& boxes() const { return m_boxes; }
    QStringList texts() const;
    // The object names and the class names of the dialogs handed to the script, in turn.
    const QStringList& dialogs() const { return m_dialogs; }
    QStringList& dialogs() { return m_dialogs; }
    const QStringList& opened() const { return m_opened; }
    void clear();

    // A check failed while a dialog was open, a step raised, or a dialog would not close.
    bool failed() const { return m_failed; }

private:
    int work(QDialog& dialog, bool shown);
    std::function<int(QDialog&)> action(QDialog& dialog, bool& closesItself);
    void answer(QMessageBox& box);
    void look();
    bool youngest() const;

    Route m_route;
    lp::ModalDriver m_previous;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_handled;   // the watched dialogs and boxes being worked
    std::deque<Step> m_steps;
    QStringList m_boxes, m_dialogs, m_opened;
    bool m_failed = false;
};

} // namespace lptest
