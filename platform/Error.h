#pragma once
// The base of the program's own errors: each carries the text the user is shown.

#include <QString>
#include <stdexcept>

namespace lp {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lp
