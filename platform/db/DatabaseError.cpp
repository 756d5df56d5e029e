/*
 * Hands the message to the base class and keeps both codes.
 */
#include "platform/db/DatabaseError.h"

namespace lp {

DatabaseError::DatabaseError(const QString& message, int sqlCode, long errorCode)
    : Error(message), m_sqlCode(sqlCode), m_errorCode(errorCode)
{
}

} // namespace lp
