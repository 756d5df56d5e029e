#pragma once
// How the grid's commands end when they fail: the error reaches the user as a message box and the
// command stops there, as for any command of the application. Nothing is thrown past the box.

#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace kbx {

// A text that does not convert to the value wanted (a date typed in a search box).
class ErroreConversione : public std::runtime_error {
public:
    explicit ErroreConversione(const QString& messaggio)
        : std::runtime_error(messaggio.toStdString()), m_messaggio(messaggio) {}
    const QString& messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// "'31/02/2024' is not a valid date": the platform's message for a date that does not convert.
QString messaggioDataNonValida(const QString& testo);

// Runs the command; a database or conversion error is shown in an error box over parent.
// Returns false when the command failed.
bool comando(QWidget* parent, const std::function<void()>& azione);

} // namespace kbx
