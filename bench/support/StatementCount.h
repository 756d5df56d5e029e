#pragma once
// Counts what a benchmark sends to the server: prepares, executions (of prepared statements and
// immediate ones) and transactions started. The counting stands in front of the client library's
// own functions in the benchmark's executable (the file StatementCount.cpp must be one of its
// sources) and hands every call on unchanged.

namespace bench {

struct Statements {
    long prepares = 0;
    long executes = 0;
    long transactions = 0;
};

// The counts since the last reset.
Statements statements();
void resetStatements();

} // namespace bench
