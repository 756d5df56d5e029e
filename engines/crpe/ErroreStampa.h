#pragma once
// A report that cannot be made (a table missing or held, a column missing): its text is what
// the user is shown.

#include "platform/Error.h"

namespace crpe {

class ErroreStampa : public lp::Error {
public:
    using lp::Error::Error;
};

} // namespace crpe
