#pragma once
// The platform's input/output error: a folder or file that cannot be created, opened or made
// current. It carries the name of the path concerned.

#include <QString>
#include <stdexcept>

namespace lp {

class InOutError : public std::runtime_error {
public:
    InOutError(const QString& path, const QString& message)
        : std::runtime_error(message.toStdString()), m_path(path), m_message(message) {}
    const QString& path() const { return m_path; }
    const QString& message() const { return m_message; }

private:
    QString m_path;
    QString m_message;
};

} // namespace lp
