#pragma once

#include <QString>
#include <stdexcept>

namespace lp {

// An error of the database server or of the data-access layer. message() is the server's own
// text, the lines of its status vector joined by line feeds.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, long errorCode = 0);
    const QString& message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long errorCode() const { return m_errorCode; }

private:
    QString m_message;
    int m_sqlCode;
    long m_errorCode;
};

} // namespace lp
