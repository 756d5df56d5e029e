#pragma once
// The platform's input/output error: a folder or file that cannot be created, opened, written or
// made current. It carries the name of the path concerned.

#include "platform/Error.h"

namespace lp {

class InOutError : public Error {
public:
    InOutError(const QString& path, const QString& message) : Error(message), m_path(path) {}
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace lp
