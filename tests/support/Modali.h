#pragma once
// Works every message box and modal dialog that the windows under test show, at any depth and
// whichever binary shows them (the library loaded by name, the engines it loads): each box is
// recorded ("Warning: text") and answered from the queue of answers (its OK, or its first button,
// when the queue is empty); each other dialog goes to the script registered under its object name
// or its title, with a watcher of the next depth alive while the script runs, so that the script
// can open further dialogs. A dialog that no script wants, or that its script leaves open (a
// failed check returns early), is rejected: no test waits on a dialog.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDialog;
class QTimer;
class QWidget;

namespace lptest {

class Modali : public QObject {
public:
    using Copione = std::function<void(QDialog&)>;

    Modali();
    ~Modali() override;
    Modali(const Modali&) = delete;
    Modali& operator=(const Modali&) = delete;

    // The script of the dialogs of that object name (or, failing that, that title).
    void su(const QString& nome, Copione copione) { m_copioni[nome] = std::move(copione); }
    void togli(const QString& nome) { m_copioni.erase(nome); }

    // Buttons to press on the next boxes, in turn: "Yes", "No", "Ok", "Cancel".
    QStringList risposte;

    // "Warning: text", "Error: text", "Information: text", "Confirmation: text", "Plain: text".
    const QStringList& scatole() const { return m_scatole; }
    // Object names of the other dialogs, in the order they opened.
    const QStringList& dialoghi() const { return m_dialoghi; }
    void pulisci()
    {
        m_scatole.clear();
        m_dialoghi.clear();
    }

private:
    void guarda(int livello);
    void apriLivello();
    void rispondi(QWidget& scatola);

    std::map<QString, Copione> m_copioni;
    std::vector<std::unique_ptr<QTimer>> m_livelli;
    std::vector<QPointer<QWidget>> m_inCorso;   // the dialogs being worked, outermost first
    QStringList m_scatole;
    QStringList m_dialoghi;
};

} // namespace lptest
