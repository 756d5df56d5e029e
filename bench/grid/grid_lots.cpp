// The lot list shown through the search grid on a company-sized LOTTIPEL, each step against the
// floor a user's eye sets: the raw fetch loop on the Firebird client library running the same
// statement for the same rows (warm: run once, the second run on the same connection timed) plus
// one paint of a plain QTableView showing the same texts in the same place, measured in the same
// run. Each grid step ends with the first paint of the list after its rows are in (one paint,
// waited for, never forced).
//
// Both sides are measured in the same state. The opening steps run the list's statement once on
// the grid's connection first, as the raw side's warm-up does, and their list's paint is the first
// of its process, so the plain paint of their floor is the first of a process of its own; the
// later steps paint a list already painted, and so does their plain view, after them.
// Each step runs --repeat times (each time in fresh processes); the figures are the medians, and
// the ratio is that of the medians with the range of the runs' own ratios.
//
//   grid_lots [--rows N] [--small N] [--folder DIR] [--rounds N] [--repeat N]
//
// Steps, on N lots and on --small lots:
//   open        open the list and show its first screen, nothing stored for the user;
//   saved       the same with a stored layout (a column widened, ordered by NUMEROLOTTO);
//   reorder     a double-click on the NUMEROLOTTO title (ascending);
//   reorder DESC the second double-click (descending);
//   search      the last key of a prefix typed in F5 on NUMEROLOTTO, with the one-second search
//               timer as users have it (the figure after the timer is shown too);
//   Ctrl+End    to the last lot.
// The statements the grid sends in the step are counted (prepares / executes / transactions).
// Each measurement runs in a child process of its own, so that its memory figures are its own.

#include "bench/support/BenchSupport.h"
#include "bench/support/LotWindow.h"
#include "bench/support/StatementCount.h"
#include "grid/KBXGrid.h"
#include "grid/TRKBXGridForm.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

enum class Step { Open, Saved, Reorder, ReorderDesc, Search, ScrollToEnd };

struct Result {
    double ms = 0;
    double plainPaintMs = 0;   // one paint of a plain QTableView with the same texts
    long rows = 0;             // rows the list read
    int shown = 0;             // rows on the screen
    long rssKiB = 0;
    long prepares = 0, executes = 0, transactions = 0;
    bool wrong = false;        // the list did not end with the statement expected
    double afterTimerFrom = 0; // search: when the timer fired, from the key
};

// What the grid sends: the base lines, the search line (empty without a search), the ordering.
QByteArray statement(const QString& where, const QString& orderBy)
{
    return (bench::kLotListSql + QStringList{where, orderBy}).join('\n').toLatin1();
}

// The raw loop, warm: run once, then timed on the same connection.
bench::RawResult rawWarm(const QByteArray& path, const QByteArray& sql, long limit)
{
    bench::RawConnection c(path);
    bench::rawFetch(c, sql, limit);
    return bench::rawFetch(c, sql, limit);
}

void doubleClickTitle(bench::LotWindow& w, const char* field)
{
    QHeaderView* header = w.grid->horizontalHeader();
    const int section = w.query.fieldByName(QString::fromLatin1(field))->index() + 1;
    w.grid->scrollTo(w.grid->model()->index(0, section));
    QCoreApplication::processEvents();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The application of a measuring child, offscreen.
std::unique_ptr<QApplication> offscreenApplication()
{
    static int argc = 1;
    static char name[] = "grid_lots";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

// The list's statement, read once on the list's connection as the raw side's warm-up reads it.
void warmUp(bench::LotWindow& w, const QByteArray& sql, long limit)
{
    {
        lp::SqlStatement s(&w.db, &w.tr);
        s.sql = QString::fromLatin1(sql).split(QLatin1Char('\n'));
        s.execQuery();
        for (long n = 0; !s.eof() && n < limit; ++n)
            s.next();
        s.close();
    }
    if (w.tr.inTransaction())
        w.tr.commit();
}

bool opening(Step step) { return step == Step::Open || step == Step::Saved; }

// The grid's step; an opening step leaves what its list shows in screenFile for the plain paint.
Result gridStep(const QString& path, Step step, const QString& screenFile)
{
    const auto app = offscreenApplication();
    lp::setMessageAnswerer([](const lp::MessageRecord&) { return lp::Answer::Ok; });
    bench::LotWindow w(path, bench::LotWindow::Options{true, step == Step::Saved});
    Result r;
    QElapsedTimer t;
    QString expected;   // the list's last line at the end of the step
    if (step != Step::Open && step != Step::Saved) {
        w.query.open();
        w.showScreen();
        // The user's layout is stored, as after any earlier session.
        w.grid->SalvaAspettoGriglia();
    }
    if (step == Step::ReorderDesc) {
        doubleClickTitle(w, "NUMEROLOTTO");
        w.showScreen();
    }
    auto measured = [&](const std::function<void()>& action) {
        bench::resetStatements();
        t.start();
        action();
        w.showScreen();
        r.ms = t.nsecsElapsed() / 1e6;
        const bench::Statements s = bench::statements();
        r.prepares = s.prepares;
        r.executes = s.executes;
        r.transactions = s.transactions;
    };
    switch (step) {
    case Step::Open:
        expected = QStringLiteral("ORDER BY LOTTIPEL.ID");
        warmUp(w, statement("", expected), 100);
        measured([&] { w.query.open(); });
        break;
    case Step::Saved:
        expected = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
        warmUp(w, statement("", expected), 100);
        measured([&] { w.query.open(); });
        break;
    case Step::Reorder:
        expected = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
        measured([&] { doubleClickTitle(w, "NUMEROLOTTO"); });
        break;
    case Step::ReorderDesc:
        expected = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO DESC");
        measured([&] { doubleClickTitle(w, "NUMEROLOTTO"); });
        break;
    case Step::ScrollToEnd:
        expected = QStringLiteral("ORDER BY LOTTIPEL.ID");
        measured([&] {
            w.grid->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(w.grid, &press);
            QCoreApplication::sendEvent(w.grid, &release);
        });
        break;
    case Step::Search: {
        expected = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
        lp::setModalDriver([&](QDialog& dialog) {
            auto& form = static_cast<TRKBXGridForm&>(dialog);
            form.show();
            (void)QTest::qWaitForWindowExposed(&form);
            form.EditUpper->setChecked(false);
            form.EditTipoRicerca->setItemIndex(2);
            form.EditOrdinamento->setItemIndex(1);
            QTest::keyClicks(form.EditStringa, QStringLiteral("123"));
            // The timer's search of "123" runs and is shown before the measured key.
            QTest::qWait(1100);
            w.showScreen();
            // The search starts when the timer fires: the list closes then.
            QElapsedTimer* clock = &t;
            double* fired = &r.afterTimerFrom;
            w.query.beforeClose = [clock, fired, prima = w.query.beforeClose](lp::DataSet& d) {
                if (*fired == 0)
                    *fired = clock->nsecsElapsed() / 1e6;
                if (prima)
                    prima(d);
            };
            measured([&] {
                QTest::keyClick(form.EditStringa, '4');
                QElapsedTimer waited;
                waited.start();
                while (w.query.sql.value(w.query.sql.size() - 2) != QLatin1String("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')") &&
                       waited.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            });
            r.plainPaintMs = bench::plainPaint(w.window, *w.grid);
            r.rows = w.query.fetchedRecordCount();
            r.wrong = w.query.sql.value(w.query.sql.size() - 2) != QLatin1String("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')");
            return 0;
        });
        w.grid->setSelectedIndex(w.query.fieldByName(QStringLiteral("NUMEROLOTTO"))->index());
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F5);
        break;
    }
    }
    if (opening(step)) {
        bench::screenOf(w.window, *w.grid).save(screenFile);
    } else if (step != Step::Search) {
        r.plainPaintMs = bench::plainPaint(w.window, *w.grid);
    }
    if (step != Step::Search) {
        r.rows = w.query.fetchedRecordCount();
        r.wrong = w.query.sql.last() != expected;
    }
    r.shown = std::min<int>(int(r.rows), w.grid->viewport()->height() / w.grid->verticalHeader()->defaultSectionSize() + 1);
    r.rssKiB = bench::statusKiB("VmRSS:");
    return r;
}

// The plain paint of an opening step's screen, the first paint of a process of its own.
double plainChild(const QString& screenFile)
{
    const auto app = offscreenApplication();
    return bench::plainPaint(bench::PlainScreen::load(screenFile));
}

// Stores a layout for the "saved" step: NUMEROLOTTO ordered, the first column widened.
int storeLayout(const QString& path)
{
    const auto app = offscreenApplication();
    bench::LotWindow w(path, bench::LotWindow::Options{true, false});
    w.query.open();
    w.showScreen();
    w.grid->column(0).setWidth(w.grid->column(0).width() + 20);
    doubleClickTitle(w, "NUMEROLOTTO");
    w.showScreen();
    w.query.close();
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One step's runs: the grid's figures with the raw fetch and the plain paint of each run.
struct Runs {
    std::vector<Result> grid;
    std::vector<bench::RawResult> raw;
    std::vector<double> plain;
};

void report(const char* what, long lots, const Runs& runs, bool fromTimer = false)
{
    std::vector<double> grid, raw, plain, ratios;
    for (size_t i = 0; i < runs.grid.size(); ++i) {
        const Result& g = runs.grid[i];
        // From the timer: the part of the step before the search ran is left out.
        grid.push_back(g.ms - (fromTimer ? g.afterTimerFrom : 0));
        raw.push_back(runs.raw[i].ms);
        plain.push_back(runs.plain[i]);
        ratios.push_back(grid.back() / (raw.back() + plain.back()));
    }
    const Result& g = runs.grid.back();
    const double floor = median(raw) + median(plain);
    std::printf("%8ld lots  %-13s grid %8.1f ms  floor %7.1f ms (raw %7.1f ms %6ld rows + plain paint %5.1f ms)  "
                "ratio x%.2f (runs x%.2f-x%.2f)", lots, what, median(grid), floor, median(raw), runs.raw.back().rows,
                median(plain), median(grid) / floor, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("  statements %ld/%ld/%ld  RSS %ld KiB%s\n", g.prepares, g.executes, g.transactions, g.rssKiB,
                std::any_of(runs.grid.begin(), runs.grid.end(), [](const Result& r) { return r.wrong; })
                    ? "  (WRONG STATEMENT)" : "");
    std::fflush(stdout);
}

void runAll(const QString& path, long lots, int repeat)
{
    const QByteArray raw = path.toLocal8Bit();
    const QString byId = QStringLiteral("ORDER BY LOTTIPEL.ID");
    const QString byLot = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
    const QString screenFile = path + QStringLiteral(".screen");

    auto runs = [&](Step step, const QByteArray& sql, bool allRows = false) {
        Runs r;
        for (int i = 0; i < repeat; ++i) {
            Result g = bench::inChild<Result>([&] { return gridStep(path, step, screenFile); });
            if (opening(step))
                g.plainPaintMs = bench::inChild<double>([&] { return plainChild(screenFile); });
            r.grid.push_back(g);
            r.plain.push_back(g.plainPaintMs);
            r.raw.push_back(bench::inChild<bench::RawResult>([&] { return rawWarm(raw, sql, allRows ? -1 : g.rows); }));
        }
        return r;
    };

    report("open", lots, runs(Step::Open, statement("", byId)));

    bench::inChild<int>([&] { return storeLayout(path); });
    report("saved layout", lots, runs(Step::Saved, statement("", byLot)));
    report("reorder", lots, runs(Step::Reorder, statement("", byLot)));
    report("reorder DESC", lots, runs(Step::ReorderDesc, statement("", byLot + " DESC")));

    const Runs search = runs(Step::Search, statement("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')", byLot));
    report("search, key", lots, search);
    report("search, timer", lots, search, true);

    report("Ctrl+End", lots, runs(Step::ScrollToEnd, statement("", byId), true));
}

} // namespace

int main(int argc, char** argv)
{
    long rows = 1000000, small = 10000;
    int rounds = 1;
    int repeat = 5;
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
        if (a == "--repeat")
            repeat = std::max(1, atoi(argv[i + 1]));
    }
    QDir().mkpath(folder);
    const QString big = bench::lotTable(folder, rows);
    const QString little = bench::lotTable(folder, small);
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d (statements: prepares/executes/transactions of the step)\n", round);
        runAll(little, small, repeat);
        runAll(big, rows, repeat);
    }
    return 0;
}
