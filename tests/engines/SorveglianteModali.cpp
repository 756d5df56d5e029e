#include "tests/engines/SorveglianteModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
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
    auto* scelta = qobject_cast<QFileDialog*>(dialogo);
    if (scelta && !file.isEmpty()) {
        scelta->selectFile(file.takeFirst());
        static_cast<QDialog*>(scelta)->accept();
    } else {
        dialogo->reject();
    }
}

} // namespace lptest
