/*
 * Polls for the active modal widget on a short timer and answers it by its Qt type, so a call that
 * blocks inside a modal loop still returns to the test. The test fills file and fileStampa before
 * that call and reads messaggi and dialoghi after it.
 */
#include "tests/engines/SorveglianteModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QMessageBox>

namespace lptest {

SorveglianteModali::SorveglianteModali()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &SorveglianteModali::guarda);
    m_timer.start();
}

void SorveglianteModali::guarda()
{
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || modale == m_visto || !modale->isVisible())
        return;
    // Marked as seen before it is worked, so a later tick does not answer the same window twice.
    // The QPointer turns null when the window is destroyed, so a new window at the same address is
    // still noticed.
    m_visto = modale;
    if (auto* box = qobject_cast<QMessageBox*>(modale)) {
        messaggi << box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
        return;
    }
    auto* dialogo = qobject_cast<QDialog*>(modale);
    if (!dialogo)
        return;
    dialoghi << dialogo->objectName();
    if (auto* stampa = qobject_cast<QPrintDialog*>(dialogo)) {
        auto* nome = stampa->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* stampanti = stampa->findChild<QComboBox*>(QStringLiteral("printers"));
        if (fileStampa.isEmpty() || !nome || !stampanti) {
            stampa->reject();
            return;
        }
        // The last printer of the list is the one that prints to a file.
        stampanti->setCurrentIndex(stampanti->count() - 1);
        nome->setText(fileStampa);
        fileStampa.clear();
        static_cast<QDialog*>(stampa)->accept();
        return;
    }
    auto* scelta = qobject_cast<QFileDialog*>(dialogo);
    if (scelta && !file.isEmpty()) {
        scelta->selectFile(file.takeFirst());
        // accept() is protected in QFileDialog, so it is reached through the base class.
        static_cast<QDialog*>(scelta)->accept();
    } else {
        dialogo->reject();
    }
}

} // namespace lptest
