#pragma once

#include "platform/Error.h"

namespace lp {

// An error of the database server or of the data-access layer. message() is the server's own
// text, the lines of its status vector joined by line feeds.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, long errorCode = 0);
    int sqlCode() const { return m_sqlCode; }
    long errorCode() const { return m_errorCode; }

private:
    int m_sqlCode;
    long m_errorCode;
};

} // namespace lp
