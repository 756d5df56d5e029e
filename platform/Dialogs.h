#pragma once
// Message boxes and modal dialogs. Every box and every modal dialog of the program goes through
// these two functions; a test installs an answerer that records each box and answers it, and a
// driver that works the open dialog and closes it.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace lp {

enum class MessageKind { Plain, Warning, Error, Information, Confirmation };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Answer { Ok, Cancel, Yes, No };

struct MessageRecord {
    MessageKind kind = MessageKind::Plain;
    QString text;
    Buttons buttons = Buttons::Ok;
    QString caption;
};

// The suite's name, the program's title: the caption of every plain box and of every modal
// dialog that has no caption of its own, whichever executable runs the program.
QString programTitle();

// The width a box keeps at least, so that the window's title bar shows its whole title.
int boxWidthForTitle(const QString& title);

// Shows the box and waits for the user's answer.
Answer messageBox(MessageKind kind, const QString& text, Buttons buttons = Buttons::Ok,
                  QWidget* parent = nullptr, const QString& caption = QString());

// The text as a box shows it: plain text (never read as markup), CR LF and a lone CR breaking the
// line as LF does.
QString displayedMessageText(const QString& text);

// The plain box with OK alone.
void showMessage(const QString& text, QWidget* parent = nullptr);

// Shows the dialog modally and returns its result code; a dialog without a caption gets the
// program's title.
int execModal(QDialog& dialog);

using MessageAnswerer = std::function<Answer(const MessageRecord&)>;
using ModalDriver = std::function<int(QDialog&)>;

// Installs a replacement for the real boxes and dialogs (an empty function restores them) and
// returns the previous one.
MessageAnswerer setMessageAnswerer(MessageAnswerer answerer);
ModalDriver setModalDriver(ModalDriver driver);

// For a library loaded by name, which holds its own copy of this layer: the box or dialog goes
// to the answerer or driver that the process's program installed (tests), else as above.
Answer messageBoxInProcess(MessageKind kind, const QString& text, Buttons buttons = Buttons::Ok,
                           QWidget* parent = nullptr, const QString& caption = QString());
int execModalInProcess(QDialog& dialog);

} // namespace lp
