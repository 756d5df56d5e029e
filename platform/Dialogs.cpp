#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace lp {

namespace {
MessageAnswerer& answererSlot()
{
    static MessageAnswerer answerer;
    return answerer;
}

ModalDriver& driverSlot()
{
    static ModalDriver driver;
    return driver;
}

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Attenzione");
    case MessageKind::Error: return QStringLiteral("Errore");
    case MessageKind::Information: return QStringLiteral("Informazione");
    case MessageKind::Confirmation: return QStringLiteral("Conferma");
    case MessageKind::Plain: break;
    }
    return programTitle();
}

// A dialog that names itself keeps its caption; any other shows the program's, never the name of
// the executable that the window system would put there.
void giveTitle(QDialog& dialog)
{
    if (dialog.windowTitle().isEmpty())
        dialog.setWindowTitle(programTitle());
}
} // namespace

QString programTitle() { return QStringLiteral("Suite conceria"); }

int boxWidthForTitle(const QString& title)
{
    // The title in the bold type of a window's title bar, and room for the bar's icon and buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 140;
}

QString displayedMessageText(const QString& text)
{
    QString shown = text;
    // CR LF goes first; were lone CRs replaced before it, "a\r\nb" would become "a\n\nb" and show
    // an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

namespace {

// The window that was active when a modal box opened is active again once the box closes, as a
// window manager would make it; where none does (a bare X display), the window's keys would
// otherwise go nowhere until it is clicked.
class AttivaDopo {
public:
    AttivaDopo() : m_finestra(QApplication::activeWindow()) {}
    ~AttivaDopo()
    {
        // The pointer is null if the window was destroyed meanwhile, and a window that has already
        // become active is left so.
        if (m_finestra && m_finestra->isVisible() && !QApplication::activeWindow())
            m_finestra->activateWindow();
    }
    AttivaDopo(const AttivaDopo&) = delete;
    AttivaDopo& operator=(const AttivaDopo&) = delete;

private:
    QPointer<QWidget> m_finestra;
};

} // namespace

Answer messageBox(MessageKind kind, const QString& text, Buttons buttons, QWidget* parent,
                  const QString& caption)
{
    const MessageRecord record{kind, text, buttons, caption.isEmpty() ? defaultCaption(kind) : caption};
    if (answererSlot())
        return answererSlot()(record);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(record.caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayedMessageText(text));
    switch (kind) {
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The buttons speak the program's language whether or not Qt's translations are installed.
    const std::pair<QMessageBox::StandardButton, const char*> italian[] = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Annulla"}, {QMessageBox::Yes, "&S\u00EC"}, {QMessageBox::No, "&No"}};
    for (const auto& [button, text] : italian)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    // A box with a short text is still as wide as its title needs beside the window's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(boxWidthForTitle(record.caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const AttivaDopo attiva;
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

void showMessage(const QString& text, QWidget* parent)
{
    messageBox(MessageKind::Plain, text, Buttons::Ok, parent);
}

int execModal(QDialog& dialog)
{
    giveTitle(dialog);
    if (driverSlot())
        return driverSlot()(dialog);
    const AttivaDopo attiva;
    return dialog.exec();
}

namespace {
// The installed slots are published on the application object, for the libraries' copies.
constexpr const char* AnswererProperty = "lp.messageAnswerer";
constexpr const char* DriverProperty = "lp.modalDriver";

// Stores the address of the slot, not the function in it, so replacing or emptying the function
// later shows through the same property. Without an application object nothing is stored.
void publish(const char* name, const void* slot)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(name, QVariant::fromValue(reinterpret_cast<quintptr>(slot)));
}

template <typename Slot>
const Slot* published(const char* name, const Slot* own)
{
    QCoreApplication* app = QCoreApplication::instance();
    const QVariant v = app ? app->property(name) : QVariant();
    // The cast relies on both copies having the same Slot type.
    const auto* slot = v.isValid() ? reinterpret_cast<const Slot*>(v.value<quintptr>()) : nullptr;
    // Null sends the caller down the ordinary path: when nothing was published, when the slot is
    // this copy's own, which messageBox and execModal check themselves, or when it is empty.
    return slot && slot != own && *slot ? slot : nullptr;
}
} // namespace

MessageAnswerer setMessageAnswerer(MessageAnswerer answerer)
{
    MessageAnswerer previous = std::exchange(answererSlot(), std::move(answerer));
    publish(AnswererProperty, &answererSlot());
    return previous;
}

ModalDriver setModalDriver(ModalDriver driver)
{
    ModalDriver previous = std::exchange(driverSlot(), std::move(driver));
    publish(DriverProperty, &driverSlot());
    return previous;
}

Answer messageBoxInProcess(MessageKind kind, const QString& text, Buttons buttons, QWidget* parent,
                           const QString& caption)
{
    if (const MessageAnswerer* other = published(AnswererProperty, &answererSlot()))
        return (*other)(MessageRecord{kind, text, buttons, caption.isEmpty() ? defaultCaption(kind) : caption});
    return messageBox(kind, text, buttons, parent, caption);
}

int execModalInProcess(QDialog& dialog)
{
    giveTitle(dialog);
    if (const ModalDriver* other = published(DriverProperty, &driverSlot()))
        return (*other)(dialog);
    return execModal(dialog);
}

} // namespace lp
