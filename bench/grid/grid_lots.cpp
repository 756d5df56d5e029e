// The lot list shown through the search grid on a company-sized LOTTIPEL, against a raw fetch
// loop written directly on the Firebird client library running the same statement:
//
//   1. open the list and show its first screen;
//   2. Ctrl+End: scroll to the last lot;
//   3. a double-click on the NUMEROLOTTO title: the list reordered and its first screen shown.
//
//   grid_lots [--rows N] [--small N] [--folder DIR] [--rounds N]
//
// Each measurement runs in a child process of its own, with its own connection, so that its
// memory figures are its own. The resident memory after opening is measured on two table sizes:
// it must not grow with the table.

#include "bench/support/BenchSupport.h"
#include "bench/support/LotWindow.h"
#include "grid/KBXGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "tools/CompanySchema.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What the grid sends: the base lines, the (empty) search line, the ordering line.
QByteArray statement(const QString& orderBy) { return (bench::kLotListSql + QStringList{"", orderBy}).join('\n').toLatin1(); }

struct Result {
    double ms = 0;
    double openMs = 0;  // of which: the dataset's opening, with the grid's own statements
    long rows = 0;
    long rssKiB = 0;    // resident memory at the end of the measured step
    long rssBefore = 0; // resident memory when the list was about to open
};

// --- the raw loop ------------------------------------------------------------------------------

// The raw loop on the same statement; the connection is made before the clock starts, as the
// grid's is.
Result rawFetch(const QByteArray& path, const QByteArray& sql, long limit)
{
    bench::RawConnection c(path);
    Result r;
    r.rssBefore = bench::statusKiB("VmRSS:");
    const bench::RawResult raw = bench::rawFetch(c, sql, limit);
    r.ms = raw.ms;
    r.rows = raw.rows;
    r.rssKiB = bench::statusKiB("VmRSS:");
    return r;
}

// --- the grid ----------------------------------------------------------------------------------

enum class Step { FirstScreen, ScrollToEnd, TitleReorder };


Result gridStep(const QString& path, Step step)
{
    int argc = 1;
    char name[] = "grid_lots";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LotWindow w(path);
    Result r;
    QElapsedTimer t;
    if (step != Step::FirstScreen) {
        w.query.open();
        w.showScreen();
    }
    r.rssBefore = bench::statusKiB("VmRSS:");
    t.start();
    switch (step) {
    case Step::FirstScreen:
        w.query.open();
        r.openMs = t.nsecsElapsed() / 1e6;
        w.showScreen();
        break;
    case Step::ScrollToEnd: {
        w.grid->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::sendEvent(w.grid, &press);
        QCoreApplication::sendEvent(w.grid, &release);
        QCoreApplication::processEvents();
        w.grid->viewport()->repaint();
        break;
    }
    case Step::TitleReorder: {
        QHeaderView* header = w.grid->horizontalHeader();
        const int section = w.query.fieldByName("NUMEROLOTTO")->index() + 1;
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
        r.openMs = t.nsecsElapsed() / 1e6;
        w.showScreen();
        break;
    }
    }
    r.ms = t.nsecsElapsed() / 1e6;
    r.rows = w.query.fetchedRecordCount();
    r.rssKiB = bench::statusKiB("VmRSS:");
    if (step == Step::TitleReorder && w.query.sql.last() != QLatin1String("ORDER BY LOTTIPEL.NUMEROLOTTO"))
        r.rows = -1;
    return r;
}

// --- the table ---------------------------------------------------------------------------------

void report(const char* what, const Result& ours, const Result& raw)
{
    std::printf("%-28s grid %9.1f ms (%7ld rows, opening %6.1f ms)   raw %9.1f ms (%7ld rows)   ratio x%.2f   "
                "RSS %7ld KiB (before %7ld)\n",
                what, ours.ms, ours.rows, ours.openMs, raw.ms, raw.rows, ours.ms / raw.ms, ours.rssKiB, ours.rssBefore);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    long rows = 1000000, small = 10000;
    int rounds = 3;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--rows")
            rows = atol(argv[i + 1]);
        if (a == "--small")
            small = atol(argv[i + 1]);
        if (a == "--folder")
            folder = QString::fromLocal8Bit(argv[i + 1]);
        if (a == "--rounds")
            rounds = atoi(argv[i + 1]);
    }
    QDir().mkpath(folder);
    const QString big = bench::lotTable(folder, rows);
    const QString little = bench::lotTable(folder, small);
    const QByteArray bigRaw = big.toLocal8Bit();
    bench::inChild<Result>([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), -1); });   // warm the cache

    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d, %ld lots\n", round, rows);
        const Result first = bench::inChild<Result>([&] { return gridStep(big, Step::FirstScreen); });
        const Result firstRaw = bench::inChild<Result>([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), first.rows); });
        report("open + first screen", first, firstRaw);
        const Result end = bench::inChild<Result>([&] { return gridStep(big, Step::ScrollToEnd); });
        const Result endRaw = bench::inChild<Result>([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), -1); });
        report("Ctrl+End to the last lot", end, endRaw);
        const Result order = bench::inChild<Result>([&] { return gridStep(big, Step::TitleReorder); });
        const Result orderRaw =
            bench::inChild<Result>([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.NUMEROLOTTO"), order.rows); });
        report("title double-click reorder", order, orderRaw);
        const Result firstSmall = bench::inChild<Result>([&] { return gridStep(little, Step::FirstScreen); });
        std::printf("%-28s RSS after opening: %ld lots %ld KiB, %ld lots %ld KiB (growth %+ld KiB)\n", "memory", small,
                    firstSmall.rssKiB, rows, first.rssKiB, first.rssKiB - firstSmall.rssKiB);
        std::fflush(stdout);
    }
    return 0;
}
