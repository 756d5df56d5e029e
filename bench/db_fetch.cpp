// Reading the lot list: the dataset against a raw fetch loop written directly on the Firebird
// client library, on a company-sized LOTTIPEL table.
//
//   db_fetch [--rows N] [--folder DIR] [--repeat N]
//
// The whole table with every cell as text is set against the raw full read, and against the raw
// full read that also reads the contents of the notes (a text blob), as showing a note's cell
// needs them.
//
// Each measurement runs in a child process of its own, so that its peak memory (VmHWM) is its
// own. The measurements of a round run one after the other, raw and ours in turn, and the rounds
// are repeated --repeat times (5 by default, 3 at a million rows): the figures are the medians,
// with the ratio of the medians and the range of the rounds' own ratios, since a shared machine's
// speed drifts.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

// One comparison's rounds: ours against the raw loop, run by run.
struct Runs {
    std::vector<Result> ours, raw;
};

void report(const char* what, const Runs& runs)
{
    bench::Series ours, raw;
    for (size_t i = 0; i < runs.ours.size(); ++i) {
        ours.add(runs.ours[i].ms, runs.ours[i].peak);
        raw.add(runs.raw[i].ms, runs.raw[i].peak);
    }
    bench::printComparison(what, ours, raw, QStringLiteral("%1 rows").arg(runs.ours.back().rows));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long rows = 1000000;
    const bench::Arguments args(argc, argv);
    rows = args.number("--rows", rows);
    const int repeat = args.repeat(rows);
    const QString folder = args.folder();
    const QString path = bench::lotTable(folder, rows);
    const QByteArray rawPath = path.toLocal8Bit();
    // Warm the page cache once so that every run reads from memory.
    measured([&] { return rawFetch(rawPath, -1); });
    Runs first100, cells100, whole, cells, cellsNotes;
    std::vector<double> costs;   // what the rows cost beyond the raw loop's peak, against what they hold
    long long held = 0;
    for (int round = 0; round < repeat; ++round) {
        const Result raw100 = measured([&] { return rawFetch(rawPath, 100); });
        first100.raw.push_back(raw100);
        first100.ours.push_back(measured([&] { return datasetFetch(path, 100, false); }));
        cells100.raw.push_back(raw100);
        cells100.ours.push_back(measured([&] { return datasetFetch(path, 100, true); }));
        const Result rawAll = measured([&] { return rawFetch(rawPath, -1); });
        const Result oursAll = measured([&] { return datasetFetch(path, -1, false); });
        whole.raw.push_back(rawAll);
        whole.ours.push_back(oursAll);
        const Result cellsAll = measured([&] { return datasetFetch(path, -1, true); });
        cells.raw.push_back(rawAll);
        cells.ours.push_back(cellsAll);
        cellsNotes.raw.push_back(measured([&] { return rawFetch(rawPath, -1, true); }));
        cellsNotes.ours.push_back(cellsAll);
        const Result heldAll = measured([&] { return datasetFetch(path, -1, false, &held); }, &held);
        held = heldAll.held;
        costs.push_back(double(oursAll.peak - rawAll.peak) * 1024.0 / double(held));
        std::printf("round %d of %d done\n", round + 1, repeat);
        std::fflush(stdout);
    }
    std::printf("%ld lots, medians of %d rounds\n", rows, repeat);
    report("open + first 100 rows", first100);
    report("open + first 100 rows with cells", cells100);
    report("whole table", whole);
    report("whole table, every cell as text", cells);
    // A note's cell shows its text, which is read from the server: the raw loop reading the notes
    // too is the floor of that.
    report("  the same, raw reading the notes", cellsNotes);
    // What the read rows cost beyond a process that holds none (the raw loop's peak).
    std::printf("  %-38s held %lld KiB: the rows cost x%.2f of what they hold (runs x%.2f-x%.2f)\n",
                "whole table, rows against content", held / 1024, bench::median(costs),
                *std::min_element(costs.begin(), costs.end()), *std::max_element(costs.begin(), costs.end()));
    return 0;
}
