#pragma once
// Counts what a benchmark sends to the server: prepares, executions (of prepared statements and
// immediate ones) and transactions started, and records, while asked to, what was sent in order
// (the databases attached, the statements prepared, each execution with its input values and the
// rows it fetched, the immediate statements), so that a floor can send the same on the client
// library alone. The counting stands in front of the client library's own functions in the
// benchmark's executable (the file StatementCount.cpp must be one of its sources; the executable
// exports its symbols, so that the libraries it loads call them too) and hands every call on
// unchanged.

#include <QByteArray>
#include <QString>

#include <vector>

namespace bench {

struct Statements {
    long prepares = 0;
    long executes = 0;
    long transactions = 0;
};

// The counts since the last reset.
Statements statements();
void resetStatements();

// One input value of an execution, as the caller bound it.
struct SentValue {
    short type = 0;      // sqltype, null flag included
    short scale = 0;
    short subtype = 0;
    short length = 0;
    bool isNull = false;
    QByteArray data;
};

// One thing sent to the server.
struct Sent {
    enum Kind { Prepare, Execute, Immediate };
    Kind kind = Prepare;
    int database = 0;    // the attachment, by order of attaching
    int prepared = -1;   // Execute: the index of the Prepare it runs
    QByteArray sql;      // Prepare and Immediate
    std::vector<SentValue> values;   // Execute
    long fetched = 0;    // Execute: the rows then fetched
};

struct SentLog {
    std::vector<QByteArray> databases;   // the attachments' names
    std::vector<QByteArray> parameters;  // and their parameter blocks
    std::vector<Sent> sent;
    long blobsOpened = 0;
    void save(const QString& file) const;
    static SentLog load(const QString& file);
};

// Records from now on (the log is emptied first).
void startRecording();
// Stops recording and returns what was recorded.
SentLog stopRecording();

} // namespace bench
