/*
 * Polls every 5 ms for a modal widget and answers it, so that a call blocked on a box or dialog
 * can return. The timer fires inside the nested event loop the modal runs. look() then records the
 * box and clicks a button, or records the dialog and gives it to the driver.
 */
#include "tests/entry/ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace lptest {

ModalWatcher::ModalWatcher()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::look);
    m_timer.start();
}

ModalWatcher::~ModalWatcher() = default;

void ModalWatcher::look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_handled || !modal->isVisible())
        return;
    // Set before answering, because later ticks can still find the same widget. The QPointer
    // clears itself when the widget dies, so a new one at the same address is not skipped.
    m_handled = modal;
    // Tested before QDialog, from which QMessageBox derives.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QString kind;
        switch (box->icon()) {
        case QMessageBox::Warning: kind = QStringLiteral("Warning"); break;
        case QMessageBox::Critical: kind = QStringLiteral("Error"); break;
        case QMessageBox::Information: kind = QStringLiteral("Information"); break;
        case QMessageBox::Question: kind = QStringLiteral("Confirmation"); break;
        default: kind = QStringLiteral("Plain"); break;
        }
        m_boxes << kind + QStringLiteral(": ") + box->text();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (!answers.isEmpty()) {
            const QString answer = answers.takeFirst();
            const QMessageBox::StandardButton wanted = answer == QLatin1String("Yes")  ? QMessageBox::Yes
                                                       : answer == QLatin1String("No") ? QMessageBox::No
                                                       : answer == QLatin1String("Cancel") ? QMessageBox::Cancel
                                                                                           : QMessageBox::Ok;
            // A wanted button the box does not have leaves OK as the choice.
            if (QAbstractButton* b = box->button(wanted))
                ok = b;
        }
        if (!ok && !box->buttons().isEmpty())
            ok = box->buttons().front();
        if (ok)
            ok->click();
        else
            box->done(0);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        m_dialogs << dialog->objectName();
        if (driver)
            driver(*dialog);
        else
            dialog->reject();
    }
}

} // namespace lptest
