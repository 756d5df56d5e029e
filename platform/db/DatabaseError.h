#pragma once

#include "platform/Error.h"

namespace lp {

// An error of the database server or of the data-access layer. message() is the server's own
// text, the lines of its status vector joined by line feeds.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, long errorCode = 0, bool connectionLost = false);
    int sqlCode() const { return m_sqlCode; }
    long errorCode() const { return m_errorCode; }
    // The server (or the network) ended the connection: what was running did not complete, and
    // the next transaction started on the connection attaches it again.
    bool connectionLost() const { return m_connectionLost; }

    // The data-access layer's own texts about a connection that went.
    static QString reattachFailed(const QString& serverMessage);
    static QString listReadBeforeReattach();

private:
    int m_sqlCode;
    long m_errorCode;
    bool m_connectionLost;
};

} // namespace lp
