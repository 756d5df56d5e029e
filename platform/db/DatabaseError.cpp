/*
 * Carries a database failure's codes and its lost-connection flag beside the message, and supplies
 * the Italian texts shown when a connection broke.
 */
#include "platform/db/DatabaseError.h"

namespace lp {

DatabaseError::DatabaseError(const QString& message, int sqlCode, long errorCode, bool connectionLost)
    : Error(message), m_sqlCode(sqlCode), m_errorCode(errorCode), m_connectionLost(connectionLost)
{
}

// Returns the text only; the caller raises it. The server's message starts on a new line.
QString DatabaseError::reattachFailed(const QString& serverMessage)
{
    return QStringLiteral("Il collegamento con il database si \u00E8 interrotto e non \u00E8 stato possibile ristabilirlo:\n") +
           serverMessage;
}

QString DatabaseError::listReadBeforeReattach()
{
    return QStringLiteral("L'elenco \u00E8 stato letto prima dell'interruzione del collegamento con il database: "
                          "aggiornarlo per leggerne le altre righe");
}

} // namespace lp
