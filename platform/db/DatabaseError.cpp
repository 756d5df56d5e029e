#include "platform/db/DatabaseError.h"

namespace lp {

DatabaseError::DatabaseError(const QString& message, int sqlCode, long errorCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
      m_errorCode(errorCode)
{
}

} // namespace lp
