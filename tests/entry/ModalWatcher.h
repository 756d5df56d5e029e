#pragma once
// Works the real message boxes and modal dialogs that code in another binary (the library loaded
// by name) shows: it looks at the application's active modal widget as the nested event loop
// runs, records each message box (kind and text) and presses its OK button, and hands any other
// dialog to a driver (by default the dialog is rejected).

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QDialog;
class QWidget;

namespace lptest {

class ModalWatcher : public QObject {
    Q_OBJECT
public:
    ModalWatcher();
    ~ModalWatcher() override;

    // "Warning: text", "Error: text", "Information: text", "Confirmation: text", "Plain: text".
    const QStringList& boxes() const { return m_boxes; }
    QStringList dialogs() const { return m_dialogs; }   // object names of the other dialogs seen
    void clear() { m_boxes.clear(); m_dialogs.clear(); }

    std::function<void(QDialog&)> driver;
    // Buttons to press on the next boxes, in turn ("Yes", "No", "Ok", "Cancel"); OK or the first
    // button when the queue is empty.
    QStringList answers;

private:
    void look();

    QTimer m_timer;
    QStringList m_boxes;
    QStringList m_dialogs;
    QPointer<QWidget> m_handled;
};

} // namespace lptest
