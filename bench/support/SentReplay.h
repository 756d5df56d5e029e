#pragma once
// The floor of a step whose statements were recorded (StatementCount): the same attachments,
// statements, input values and rows fetched, sent on the client library alone.

#include "bench/support/StatementCount.h"

namespace bench {

struct Replayed {
    double ms = 0;        // from the first attachment to the last row fetched
    long statements = 0;  // prepares and immediate statements sent
    long executions = 0;
    long rows = 0;
    long failures = 0;    // calls the server refused
};

// Attaches the log's databases, then sends its statements in order, each attachment in one
// transaction started when first needed; commits and detaches after the clock stops.
Replayed replay(const SentLog& log);

} // namespace bench
