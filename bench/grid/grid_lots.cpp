// The lot list shown through the search grid on a company-sized LOTTIPEL, each step against the
// floor a user's eye sets: the raw fetch loop on the Firebird client library running the same
// statement for the same rows (warm: run once, the second run on the same connection timed) plus
// one paint of a plain QTableView showing the same texts in the same place, measured in the same
// run. Each grid step ends with the first paint of the list after its rows are in (one paint,
// waited for, never forced).
//
//   grid_lots [--rows N] [--small N] [--folder DIR] [--rounds N]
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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QtTest>

#include <cstdio>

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

Result gridStep(const QString& path, Step step)
{
    int argc = 1;
    char name[] = "grid_lots";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        measured([&] { w.query.open(); });
        break;
    case Step::Saved:
        expected = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");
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
    if (step != Step::Search) {
        r.plainPaintMs = bench::plainPaint(w.window, *w.grid);
        r.rows = w.query.fetchedRecordCount();
        r.wrong = w.query.sql.last() != expected;
    }
    r.shown = std::min<int>(int(r.rows), w.grid->viewport()->height() / w.grid->verticalHeader()->defaultSectionSize() + 1);
    r.rssKiB = bench::statusKiB("VmRSS:");
    return r;
}

// Stores a layout for the "saved" step: NUMEROLOTTO ordered, the first column widened.
int storeLayout(const QString& path)
{
    int argc = 1;
    char name[] = "grid_lots";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LotWindow w(path, bench::LotWindow::Options{true, false});
    w.query.open();
    w.showScreen();
    w.grid->column(0).setWidth(w.grid->column(0).width() + 20);
    doubleClickTitle(w, "NUMEROLOTTO");
    w.showScreen();
    w.query.close();
    return 0;
}

void report(const char* what, long lots, const Result& g, const bench::RawResult& raw, double lessMs = 0)
{
    const double floor = raw.ms + g.plainPaintMs;   // lessMs: the part of the step before the search ran
    std::printf("%8ld lots  %-13s grid %8.1f ms  floor %7.1f ms (raw %7.1f ms %6ld rows + plain paint %5.1f ms)  "
                "ratio x%.2f", lots, what, g.ms - lessMs, floor, raw.ms, raw.rows, g.plainPaintMs, (g.ms - lessMs) / floor);
    std::printf("  statements %ld/%ld/%ld  RSS %ld KiB%s\n", g.prepares, g.executes, g.transactions, g.rssKiB,
                g.wrong ? "  (WRONG STATEMENT)" : "");
    std::fflush(stdout);
}

void runAll(const QString& path, long lots)
{
    const QByteArray raw = path.toLocal8Bit();
    const QString byId = QStringLiteral("ORDER BY LOTTIPEL.ID");
    const QString byLot = QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO");

    Result g = bench::inChild<Result>([&] { return gridStep(path, Step::Open); });
    report("open", lots, g, bench::inChild<bench::RawResult>([&] { return rawWarm(raw, statement("", byId), g.rows); }));

    bench::inChild<int>([&] { return storeLayout(path); });
    g = bench::inChild<Result>([&] { return gridStep(path, Step::Saved); });
    report("saved layout", lots, g, bench::inChild<bench::RawResult>([&] { return rawWarm(raw, statement("", byLot), g.rows); }));

    g = bench::inChild<Result>([&] { return gridStep(path, Step::Reorder); });
    report("reorder", lots, g, bench::inChild<bench::RawResult>([&] { return rawWarm(raw, statement("", byLot), g.rows); }));

    g = bench::inChild<Result>([&] { return gridStep(path, Step::ReorderDesc); });
    report("reorder DESC", lots, g,
           bench::inChild<bench::RawResult>([&] { return rawWarm(raw, statement("", byLot + " DESC"), g.rows); }));

    g = bench::inChild<Result>([&] { return gridStep(path, Step::Search); });
    const bench::RawResult searchRaw = bench::inChild<bench::RawResult>(
        [&] { return rawWarm(raw, statement("AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')", byLot), g.rows); });
    report("search, key", lots, g, searchRaw);
    report("search, timer", lots, g, searchRaw, g.afterTimerFrom);

    g = bench::inChild<Result>([&] { return gridStep(path, Step::ScrollToEnd); });
    report("Ctrl+End", lots, g, bench::inChild<bench::RawResult>([&] { return rawWarm(raw, statement("", byId), -1); }));
}

} // namespace

int main(int argc, char** argv)
{
    long rows = 1000000, small = 10000;
    int rounds = 1;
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
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d (statements: prepares/executes/transactions of the step)\n", round);
        runAll(little, small);
        runAll(big, rows);
    }
    return 0;
}
