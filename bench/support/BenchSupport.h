#pragma once
// What the benchmarks share: the test database's password, memory readings, measuring a step in
// a child process of its own, the raw fetch loop on the client library, and the lots table.

#include <ibase.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

QString password();
// "user_name=..." / "password=..." for the data-access layer.
QStringList connectionParams();
// A value in KiB of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKiB(const char* key);

// Ends the benchmark when a measuring child gave no result: no figure is printed from it.
[[noreturn]] void childFailed(int status);

// Runs the step in a forked child, so that its peak memory is its own, and returns what it
// measured. R must be trivially copyable. A child that ends without handing its result back
// (a crash, an exception) ends the benchmark.
template <typename R>
R inChild(const std::function<R()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        childFailed(-1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const R r = work();
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    R r{};
    size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        childFailed(status);
    return r;
}

// A connection made directly on the client library.
struct RawConnection {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    explicit RawConnection(const QByteArray& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
};

// A statement run on the client library: its transaction started, the statement prepared with a
// buffer per column (and its null indicator) and executed; freed and its transaction committed
// when the cursor goes.
struct RawCursor {
    RawConnection& connection;
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    std::vector<char> daBlock;
    XSQLDA* da = nullptr;
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;

    RawCursor(RawConnection& connection, const QByteArray& sql);
    ~RawCursor();
    RawCursor(const RawCursor&) = delete;
    RawCursor& operator=(const RawCursor&) = delete;
    // The next row into the buffers; false at the end.
    bool fetch() { return isc_dsql_fetch(status, &stmt, 1, da) == 0; }
    bool isNull(int column) const { return (da->sqlvar[column].sqltype & 1) && nulls[size_t(column)] == -1; }
};

// The whole contents of a blob, its length asked first, then read to it.
void readBlob(RawConnection& connection, isc_tr_handle& tr, ISC_QUAD id, std::vector<char>& into);

struct RawResult {
    double ms = 0;   // from the transaction's start to the last row read
    long rows = 0;
};

// The raw loop: start, prepare, execute, and fetch up to limit rows (all with -1) into one
// buffer per column; with textBlobs, also read the contents of every text blob of the rows read
// (its length asked first, then read to it).
RawResult rawFetch(RawConnection& connection, const QByteArray& sql, long limit, bool textBlobs = false);

// The company database with that many lots in folder, created and filled when missing (in a
// child process, so that the benchmark's own process never loads the database engine and its
// measuring children start small).
QString lotTable(const QString& folder, long rows);

// Whether two files hold the same bytes, read a block at a time.
bool sameBytes(const QString& a, const QString& b);

// The text of a PDF's pages as pdftotext reads it, written to textFile; false without pdftotext
// or when it fails.
bool pdfPageText(const QString& pdf, const QString& textFile);

// The application of a measuring child, on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. A benchmark's own process makes none, so that each child's peak memory is its own.
std::unique_ptr<QApplication> offscreenApplication(const char* name);

} // namespace bench
