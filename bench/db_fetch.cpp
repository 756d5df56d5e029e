// Reading the lot list: the dataset against a raw fetch loop written directly on the Firebird
// client library, on a company-sized LOTTIPEL table.
//
//   db_fetch [--rows N] [--folder DIR]
//
// The whole table with every cell as text is set against the raw full read, and against the raw
// full read that also reads the contents of the notes (a text blob), as showing a note's cell
// needs them.
//
// Each measurement runs in a child process of its own, so that its peak memory (VmHWM) is its
// own. Figures are printed as times, peaks and ratios against the raw loop of the same run.

#include "bench/support/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

const char* kListSql = "SELECT\n  *\nFROM\n  LOTTIPEL\nWHERE\n  ID IS NOT NULL\nORDER BY LOTTIPEL.ID";

struct Result {
    double ms = 0;
    long peak = 0;
    long rows = 0;
    long long held = 0;   // bytes the values of the rows read actually hold
};

// Times the whole step, connecting included, and takes the child's peak memory.
Result measured(const std::function<long()>& work, long long* held = nullptr)
{
    return bench::inChild<Result>([&] {
        QElapsedTimer t;
        t.start();
        Result r;
        r.rows = work();
        if (held)
            r.held = *held;
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::statusKiB("VmHWM:");
        return r;
    });
}

long rawFetch(const QByteArray& path, long limit, bool textBlobs = false)
{
    bench::RawConnection c(path);
    return bench::rawFetch(c, kListSql, limit, textBlobs).rows;
}

// The bytes a value holds: a text its characters (one byte each in the code page), a number or a
// date its binary size, a blob its identifier, a null nothing.
long long bytesHeld(const lp::Field& f, const QVariant& v)
{
    if (v.isNull())
        return 0;
    switch (f.kind()) {
    case lp::FieldKind::String: return v.toString().size();
    case lp::FieldKind::SmallInt: return 2;
    case lp::FieldKind::Integer: case lp::FieldKind::Date: case lp::FieldKind::Time: return 4;
    default: return 8;   // doubles, large integers, timestamps, blob identifiers
    }
}

// The dataset: open the list and move through it as a user scrolling would; with cells, every
// visible value is also turned into its display text, as a grid does. With held, the bytes the
// rows hold are counted after the reading (and after the time is taken).
long datasetFetch(const QString& path, long limit, bool cells, long long* held = nullptr)
{
    lp::Database db;
    db.databaseName = path;
    db.params = bench::connectionParams();
    db.open();
    lp::Transaction tr(&db);
    db.setDefaultTransaction(&tr);
    lp::Query q;
    q.database = &db;
    q.sql = QString::fromLatin1(kListSql).split(QLatin1Char('\n'));
    q.open();
    long rows = 0;
    qsizetype chars = 0;
    for (; !q.eof() && (limit < 0 || rows < limit); q.next()) {
        if (cells)
            for (int f = 0; f < q.fieldCount(); ++f)
                chars += q.displayTextAt(int(rows), f).size();
        ++rows;
    }
    if (held) {
        *held = 0;
        for (int r = 0; r < q.fetchedRecordCount(); ++r)
            for (int f = 0; f < q.fieldCount(); ++f)
                if (q.field(f)->kind() != lp::FieldKind::Memo)
                    *held += bytesHeld(*q.field(f), q.valueAt(r, f));
                else
                    *held += q.isNullAt(r, f) ? 0 : 8;
    }
    return chars >= 0 ? rows : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long rows = 1000000;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toLong();
        if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
    }
    const QString path = bench::lotTable(folder, rows);
    const QByteArray rawPath = path.toLocal8Bit();
    auto report = [](const char* what, const Result& ours, const Result& raw) {
        std::printf("%-34s rows %8ld  %9.1f ms (raw %9.1f ms)  time x%.2f   peak %7ld KiB (raw %7ld KiB)  memory x%.2f\n",
                    what, ours.rows, ours.ms, raw.ms, ours.ms / raw.ms, ours.peak, raw.peak,
                    double(ours.peak) / double(raw.peak));
    };
    // Warm the page cache once so that every run reads from memory.
    measured([&] { return rawFetch(rawPath, -1); });
    for (int round = 0; round < 3; ++round) {
        const Result raw100 = measured([&] { return rawFetch(rawPath, 100); });
        const Result ours100 = measured([&] { return datasetFetch(path, 100, false); });
        const Result cells100 = measured([&] { return datasetFetch(path, 100, true); });
        const Result rawAll = measured([&] { return rawFetch(rawPath, -1); });
        const Result oursAll = measured([&] { return datasetFetch(path, -1, false); });
        const Result cellsAll = measured([&] { return datasetFetch(path, -1, true); });
        const Result rawNotes = measured([&] { return rawFetch(rawPath, -1, true); });
        long long held = 0;
        const Result heldAll = measured([&] { return datasetFetch(path, -1, false, &held); }, &held);
        std::printf("round %d, %ld lots\n", round + 1, rows);
        report("open + first 100 rows", ours100, raw100);
        report("open + first 100 rows with cells", cells100, raw100);
        report("whole table", oursAll, rawAll);
        report("whole table, every cell as text", cellsAll, rawAll);
        // A note's cell shows its text, which is read from the server: the raw loop reading the
        // notes too is the floor of that.
        report("  the same, raw reading the notes", cellsAll, rawNotes);
        // What the read rows cost beyond a process that holds none (the raw loop's peak).
        std::printf("%-34s held %lld KiB, the rows cost %ld KiB: memory x%.2f of what they hold\n",
                    "whole table, rows against content", heldAll.held / 1024, oursAll.peak - rawAll.peak,
                    double(oursAll.peak - rawAll.peak) * 1024.0 / double(heldAll.held));
    }
    return 0;
}
