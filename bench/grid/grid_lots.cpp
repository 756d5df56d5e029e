// The lot list on a company-sized LOTTIPEL, each step against the floor a user's eye sets.
//
// The window: the library's exported entry ShowLottiPelFormX called on a suite as the host calls
// it, until the window is painted with its list's rows, against the statements the opening sent
// (recorded in front of the client library) sent again on the client library alone, plus a plain
// window of the same size made, shown and painted with the list's screen.
//
// The list's steps, on the list of the lot window set up as a fixture before the clock starts (the
// search grid bound with the lot feature's codes, in a window of the lot window's size), each
// ending with the first paint of the list after its rows are in (one paint, waited for, never
// forced), against the raw fetch loop on the Firebird client library running the same statement
// for the same rows (warm: run once, the second run on the same connection timed) plus one paint
// of a plain QTableView showing the same texts in the same place, both in one process of its own.
// The opening steps run the list's statement once on the grid's connection first, as the raw
// side's warm-up does, and their list's paint is the first of its process, so is the floor's plain
// paint; the later steps paint a list already painted, and the floor paints once before its timed
// paint.
//
//   grid_lots [--rows N] [--small N] [--folder DIR] [--repeat N]
//
// Steps, on N lots and on --small lots:
//   window        ShowLottiPelFormX to the window painted;
//   list open     open the list and show its first screen, nothing stored for the user;
//   saved layout  the same with a stored layout (a column widened, ordered by NUMEROLOTTO);
//   reorder       a double-click on the NUMEROLOTTO title (ascending);
//   reorder DESC  the second double-click (descending);
//   search        the last key of a prefix typed in F5 on NUMEROLOTTO with the one-second search
//                 timer as users have it: from the timer's firing to the list painted, against
//                 the floor; and from the key, on its own, with the time spent waiting for the
//                 timer;
//   Ctrl+End      to the last lot.
// The statements the step sends are counted (prepares / executes / transactions). Each side runs
// in a child process of its own, its peak memory (VmHWM) its own; the figures are the medians of
// --repeat runs (5, 3 at a million rows), with the ratio of the medians and the range of the runs'
// own ratios.

#include "bench/grid/WindowStep.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "bench/support/LotSuite.h"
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
    long rows = 0;             // rows the list read
    int shown = 0;             // rows on the screen
    long peakKiB = 0;
    long prepares = 0, executes = 0, transactions = 0;
    bool wrong = false;        // the list did not end with the statement expected
    double timerFired = -1;    // search: when the search timer fired, from the key
};

// The search timer's firing, seen before the timer's own handling runs the search.
class TimerFiring : public QObject {
public:
    TimerFiring(QObject* timer, const QElapsedTimer& clock, double& at) : m_clock(clock), m_at(at)
    {
        timer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && m_at < 0)
            m_at = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    double& m_at;
};

// What the grid sends: the base lines, the search line (empty without a search), the ordering.
QByteArray statement(const QString& where, const QString& orderBy)
{
    return (bench::kLotListSql + QStringList{where, orderBy}).join('\n').toLatin1();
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

// The grid's step; it leaves what its list shows in screenFile for the floor's plain paint.
Result gridStep(const QString& path, Step step, const QString& screenFile)
{
    const auto app = bench::offscreenApplication("grid_lots");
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
        r.peakKiB = bench::peakKiB();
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
            const TimerFiring firing(w.grid->TimerRicerca, t, r.timerFired);
            measured([&] {
                QTest::keyClick(form.EditStringa, '4');
                QElapsedTimer waited;
                waited.start();
                while (w.query.sql.value(w.query.sql.size() - 2) != QLatin1String("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')") &&
                       waited.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            });
            bench::screenOf(w.window, *w.grid).save(screenFile);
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
    if (step != Step::Search) {
        bench::screenOf(w.window, *w.grid).save(screenFile);
        r.rows = w.query.fetchedRecordCount();
        r.wrong = w.query.sql.last() != expected;
    }
    r.shown = std::min<int>(int(r.rows), w.grid->viewport()->height() / w.grid->verticalHeader()->defaultSectionSize() + 1);
    return r;
}

// Stores a layout for the "saved" step: NUMEROLOTTO ordered, the first column widened.
int storeLayout(const QString& path)
{
    const auto app = bench::offscreenApplication("grid_lots");
    bench::LotWindow w(path, bench::LotWindow::Options{true, false});
    w.query.open();
    w.showScreen();
    w.grid->column(0).setWidth(w.grid->column(0).width() + 20);
    doubleClickTitle(w, "NUMEROLOTTO");
    w.showScreen();
    w.query.close();
    return 0;
}

// One step's runs: the grid's figures with the floor of each run.
struct Runs {
    std::vector<Result> grid;
    std::vector<bench::FetchAndPaint> floor;
};

QString counts(long prepares, long executes, long transactions)
{
    return QStringLiteral("statements %1/%2/%3").arg(prepares).arg(executes).arg(transactions);
}

// fromTimer: the search from its timer's firing.
void report(const char* what, const Runs& runs, bool fromTimer = false)
{
    bench::Series grid, floor;
    std::vector<double> fetch, paint;
    for (size_t i = 0; i < runs.grid.size(); ++i) {
        const Result& g = runs.grid[i];
        const bench::FetchAndPaint& f = runs.floor[i];
        grid.add(g.ms - (fromTimer ? std::max(0.0, g.timerFired) : 0), g.peakKiB);
        floor.add(f.ms(), f.peakKiB);
        fetch.push_back(f.fetchMs);
        paint.push_back(f.paintMs);
    }
    const Result& g = runs.grid.back();
    const bool wrong = std::any_of(runs.grid.begin(), runs.grid.end(), [](const Result& r) { return r.wrong; });
    bench::printComparison(what, grid, floor,
                           QStringLiteral("%1 rows (floor %2), %3; floor: fetch %4 ms + paint %5 ms%6")
                               .arg(g.rows).arg(runs.floor.back().rows)
                               .arg(counts(g.prepares, g.executes, g.transactions))
                               .arg(bench::median(fetch), 0, 'f', 1).arg(bench::median(paint), 0, 'f', 1)
                               .arg(wrong ? QStringLiteral("  (WRONG STATEMENT)") : QString()));
}

void runWindow(const QString& folder, const QString& path, long lots, int repeat)
{
    const QString suite = bench::lotSuite(folder, lots, path);
    if (suite.isEmpty()) {
        std::printf("  window: the suite could not be made\n");
        return;
    }
    const QString logFile = path + QStringLiteral(".sent"), screenFile = path + QStringLiteral(".window");
    // A first opening leaves the window's position and the list's layout stored, as for any user
    // who opened it before; every measured run starts from there.
    bench::inChild<bench::WindowOpened>([&] { return bench::openLotWindow(suite, logFile, screenFile); });
    bench::Series ours, floor;
    std::vector<double> sent, paint;
    bench::WindowOpened last;
    long failures = 0;
    int messages = 0;
    for (int i = 0; i < repeat; ++i) {
        last = bench::inChild<bench::WindowOpened>([&] { return bench::openLotWindow(suite, logFile, screenFile); });
        if (!last.opened) {
            std::printf("  window: not opened (%d boxes shown)\n", last.messages);
            return;
        }
        const bench::WindowFloor f =
            bench::inChild<bench::WindowFloor>([&] { return bench::lotWindowFloor(suite, logFile, screenFile); });
        ours.add(last.ms, last.peakKiB);
        floor.add(f.ms(), f.peakKiB);
        sent.push_back(f.sentMs);
        paint.push_back(f.paintMs);
        failures += f.failures;
        messages += last.messages;
    }
    bench::printComparison("window (ShowLottiPelFormX)", ours, floor,
                           QStringLiteral("%1 rows read, %2; floor: the same statements %3 ms + plain window %4 ms%5%6")
                               .arg(last.rows)
                               .arg(counts(last.statements.prepares, last.statements.executes, last.statements.transactions))
                               .arg(bench::median(sent), 0, 'f', 1).arg(bench::median(paint), 0, 'f', 1)
                               .arg(failures ? QStringLiteral("  (%1 refused in the floor)").arg(failures) : QString())
                               .arg(messages ? QStringLiteral("  (%1 boxes shown)").arg(messages) : QString()));
}

void runAll(const QString& folder, const QString& path, long lots, int repeat)
{
    const QByteArray raw = path.toLocal8Bit();
    const QString byId = QStringLiteral("ORDER BY LOTTIPEL.ID");
    const QString byLot = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
    const QString screenFile = path + QStringLiteral(".screen");
    std::printf("%ld lots, medians of %d runs (statements: prepares/executes/transactions of the step)\n", lots, repeat);
    runWindow(folder, path, lots, repeat);

    auto runs = [&](Step step, const QByteArray& sql, bool allRows = false) {
        Runs r;
        for (int i = 0; i < repeat; ++i) {
            const Result g = bench::inChild<Result>([&] { return gridStep(path, step, screenFile); });
            r.grid.push_back(g);
            r.floor.push_back(bench::fetchAndPaint(raw, sql, allRows ? -1 : g.rows, screenFile, bench::Fetch::Warm,
                                                   opening(step) ? bench::Paint::FirstOfProcess
                                                                 : bench::Paint::AfterAnother));
        }
        return r;
    };

    report("list open (fixture made before)", runs(Step::Open, statement("", byId)));

    bench::inChild<int>([&] { return storeLayout(path); });
    report("saved layout (fixture made before)", runs(Step::Saved, statement("", byLot)));
    report("reorder", runs(Step::Reorder, statement("", byLot)));
    report("reorder DESC", runs(Step::ReorderDesc, statement("", byLot + " DESC")));

    const Runs search = runs(Step::Search, statement("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')", byLot));
    report("search, from the timer's firing", search, true);
    // What the user waits from the key: the search timer's second, then the step above.
    bench::Series fromKey;
    std::vector<double> waited;
    for (const Result& g : search.grid) {
        fromKey.add(g.ms, g.peakKiB);
        waited.push_back(g.timerFired);
    }
    bench::printAlone("search, from the key", fromKey,
                      QStringLiteral("of which %1 ms waiting for the search timer (1000 ms, a coarse timer: within 5%)")
                          .arg(bench::median(waited), 0, 'f', 1));

    report("Ctrl+End", runs(Step::ScrollToEnd, statement("", byId), true));
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 1000000), small = args.number("--small", 10000);
    const int repeat = args.repeat(rows);
    const QString folder = args.folder();
    QDir().mkpath(folder);
    const QString big = bench::lotTable(folder, rows);
    const QString little = bench::lotTable(folder, small);
    runAll(folder, little, small, repeat);
    runAll(folder, big, rows, repeat);
    return 0;
}
