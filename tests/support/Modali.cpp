/*
 * Polls for the application's active modal window and deals with it: boxes are recorded and
 * answered from risposte, dialogs are worked by the script registered for their object name or
 * title. m_livelli is a stack of timers, one for each depth of nested dialogs. Before a script
 * runs, a further level is opened to serve whatever the script brings up, and it is dropped when
 * the script returns. Only the top level acts.
 */
#include "tests/support/Modali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

namespace lptest {

Modali::Modali() { apriLivello(); }

Modali::~Modali() = default;

void Modali::apriLivello()
{
    // The index is the size before the push: the first timer gets 0 and is the top while the size
    // is 1.
    const int livello = int(m_livelli.size());
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    connect(timer.get(), &QTimer::timeout, this, [this, livello] { guarda(livello); });
    timer->start();
    m_livelli.push_back(std::move(timer));
}

void Modali::rispondi(QWidget& scatola)
{
    // The cast holds because guarda() calls this only after qobject_cast has found a QMessageBox.
    auto& box = static_cast<QMessageBox&>(scatola);
    QString tipo;
    switch (box.icon()) {
    case QMessageBox::Warning: tipo = QStringLiteral("Warning"); break;
    case QMessageBox::Critical: tipo = QStringLiteral("Error"); break;
    case QMessageBox::Information: tipo = QStringLiteral("Information"); break;
    case QMessageBox::Question: tipo = QStringLiteral("Confirmation"); break;
    default: tipo = QStringLiteral("Plain"); break;
    }
    m_scatole << tipo + QStringLiteral(": ") + box.text();
    QAbstractButton* bottone = box.button(QMessageBox::Ok);
    if (!risposte.isEmpty()) {
        const QString r = risposte.takeFirst();
        const QMessageBox::StandardButton voluto = r == QLatin1String("Yes")      ? QMessageBox::Yes
                                                   : r == QLatin1String("No")     ? QMessageBox::No
                                                   : r == QLatin1String("Cancel") ? QMessageBox::Cancel
                                                                                  : QMessageBox::Ok;
        if (QAbstractButton* b = box.button(voluto))
            bottone = b;
    }
    // Reached without a button when the box has no OK and lacks the wanted one: "Cancel" on a
    // Yes/No box clicks the first button of its list.
    if (!bottone && !box.buttons().isEmpty())
        bottone = box.buttons().front();
    if (bottone)
        bottone->click();
    else
        box.done(0);
}

void Modali::guarda(int livello)
{
    // Only the watcher of the innermost depth works: the outer ones are inside a script.
    if (livello != int(m_livelli.size()) - 1)
        return;
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible())
        return;
    m_inCorso.erase(std::remove_if(m_inCorso.begin(), m_inCorso.end(),
                                   [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); }),
                    m_inCorso.end());
    // A dialog whose script is running is still the active modal window, and the new level must
    // not start its script again.
    if (std::find(m_inCorso.begin(), m_inCorso.end(), modale) != m_inCorso.end())
        return;
    if (qobject_cast<QMessageBox*>(modale)) {
        rispondi(*modale);
        return;
    }
    auto* dialogo = qobject_cast<QDialog*>(modale);
    if (!dialogo) {
        // A modal window that is not a dialog has no script: it is closed.
        m_dialoghi << modale->objectName();
        modale->close();
        return;
    }
    // Noted before the script is looked up, so dialogs that are merely rejected are listed too.
    m_dialoghi << dialogo->objectName();
    auto copione = m_copioni.find(dialogo->objectName());
    if (copione == m_copioni.end())
        copione = m_copioni.find(dialogo->windowTitle());
    if (copione == m_copioni.end()) {
        dialogo->reject();
        return;
    }
    // The script may delete the dialog, so it is checked through this pointer afterwards.
    QPointer<QDialog> vivo = dialogo;
    m_inCorso.push_back(dialogo);
    // From here this level is no longer the top, and its own timer cannot fire again until this
    // call returns.
    apriLivello();
    const Copione lavoro = copione->second;   // the script may register others meanwhile
    lavoro(*dialogo);
    // Nested calls have removed their own levels by now, so the last one is the level opened
    // above.
    m_livelli.pop_back();
    if (vivo && vivo->isVisible())
        vivo->reject();
}

} // namespace lptest
