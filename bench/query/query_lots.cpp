// The query window on a company-sized LOTTIPEL, against a raw fetch loop written directly on the
// Firebird client library running the same built statement:
//
//   1. F12 in the definition view: the statement built, run, and the result's first screen painted
//      (the one paint that follows, waited for and never forced), against the floor a user sees:
//      the raw fetch plus one paint of a plain QTableView showing the same texts in the result
//      grid's place (after another plain paint, as the result's paint follows the window's);
//   2. "N.Rec.": every row of the result read and counted, against the raw fetch of every row.
//
//   query_lots [--rows N] [--small N] [--folder DIR] [--repeat N] [--server HOST/PORT]
//
// With --server both sides reach the same database file through that Firebird server (the
// window's connection and the raw loop's attachment name the same "HOST/PORT:file"); otherwise
// both open it with the embedded engine.
//
// Each side runs in a child process of its own, its peak memory (VmHWM) its own; the figures are
// the medians of --repeat runs (5, 3 at a million rows), with the ratio of the medians and the
// range of the runs' own ratios. The resident memory after the first screen is measured on two
// table sizes: it must not grow with the table.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "bench/support/LotWindow.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "query/ui/FinestraQuery.h"
#include "query/ui/TIBLQueryForm.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

struct Result {
    double ms = 0;
    long rows = 0;
    long rssKiB = 0;
    long peakKiB = 0;
    char sql[4096] = {};   // the statement the window built
};

enum class Step { FirstScreen, CountRecords };

// The window's step; F12 leaves the result's first screen in screenFile for the floor's paint.
Result windowStep(const QString& path, Step step, const QString& screenFile)
{
    const auto app = bench::offscreenApplication("query_lots");
    lp::Database db;
    db.databaseName = path;
    db.params = bench::connectionParams();
    db.open();
    lp::Transaction tr(&db);
    db.setDefaultTransaction(&tr);
    lp::Table tabella;
    tabella.database = &db;
    tabella.tableName = QStringLiteral("LOTTIPEL");
    tabella.open();
    Result r;
    lp::setMessageAnswerer([](const lp::MessageRecord&) { return lp::Answer::Ok; });
    lp::setModalDriver([&](QDialog& d) {
        auto* f = qobject_cast<query::TIBLQueryForm*>(&d);
        if (!f)
            return 0;
        f->resize(800, 560);
        f->show();
        (void)QTest::qWaitForWindowExposed(f);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        bench::PaintCounter painted(f->DBGrid2->viewport(), f->DBGrid2->model());
        auto premiF12 = [&] {
            painted.paintsAtChange = painted.paints;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
            QCoreApplication::sendEvent(f->DBGrid1, &press);
            QCoreApplication::sendEvent(f->DBGrid1, &release);
            if (!f->Panel2->isVisible())
                f->EseguiQuery();   // the window's F12 without an active window
            painted.waitForPaint();
        };
        if (step == Step::FirstScreen) {
            t.start();
            premiF12();
        } else {
            premiF12();
            t.start();
            f->ButtonNRec->click();
        }
        r.ms = t.nsecsElapsed() / 1e6;
        r.peakKiB = bench::peakKiB();
        r.rows = f->TabRispTmp.fetchedRecordCount();
        if (step == Step::FirstScreen)
            bench::screenOf(*f, *f->DBGrid2).save(screenFile);
        r.rssKiB = bench::statusKiB("VmRSS:");
        const QByteArray sql = f->TabRispTmp.sql.join('\n').toLatin1();
        std::strncpy(r.sql, sql.constData(), sizeof r.sql - 1);
        f->close();
        return 0;
    });
    query::ApriFinestraQuery(tabella, db, QString(), QString(), QStringLiteral("BENCH"), false, QString(), 1);
    tabella.close();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 1000000), small = args.number("--small", 10000);
    const int repeat = args.repeat(rows);
    const QString folder = args.folder();
    const QString big = args.databaseName(bench::lotTable(folder, rows));
    const QString little = args.databaseName(bench::lotTable(folder, small));
    const QByteArray bigRaw = big.toLocal8Bit();
    const QString screenFile = QDir(folder).filePath(QStringLiteral("query_lots.screen"));
    bench::Series first, firstFloor, count, countFloor;
    Result ultimo, ultimoConteggio, piccolo;
    double paint = 0, fetch = 0;
    for (int round = 1; round <= repeat; ++round) {
        ultimo = bench::inChild<Result>([&] { return windowStep(big, Step::FirstScreen, screenFile); });
        const bench::FetchAndPaint f = bench::fetchAndPaint(bigRaw, QByteArray(ultimo.sql), ultimo.rows, screenFile,
                                                            bench::Fetch::Cold, bench::Paint::AfterAnother);
        first.add(ultimo.ms, ultimo.peakKiB);
        firstFloor.add(f.ms(), f.peakKiB);
        paint = f.paintMs;
        fetch = f.fetchMs;
        ultimoConteggio = bench::inChild<Result>([&] { return windowStep(big, Step::CountRecords, screenFile); });
        const bench::FetchAndPaint c = bench::fetchAndPaint(bigRaw, QByteArray(ultimoConteggio.sql), -1, QString(),
                                                            bench::Fetch::Cold, bench::Paint::FirstOfProcess);
        count.add(ultimoConteggio.ms, ultimoConteggio.peakKiB);
        countFloor.add(c.ms(), c.peakKiB);
        piccolo = bench::inChild<Result>([&] { return windowStep(little, Step::FirstScreen, screenFile); });
        std::printf("run %d of %d done\n", round, repeat);
        std::fflush(stdout);
    }
    std::printf("statement:\n%s\n", ultimo.sql);
    std::printf("%ld lots, %s, medians of %d runs, each side in a process of its own\n", rows,
                qPrintable(args.mode()), repeat);
    bench::printComparison("F12 to first screen", first, firstFloor,
                           QStringLiteral("%1 rows read; floor: raw fetch %2 ms + plain paint %3 ms")
                               .arg(ultimo.rows).arg(fetch, 0, 'f', 1).arg(paint, 0, 'f', 1));
    bench::printComparison("N.Rec.", count, countFloor,
                           QStringLiteral("%1 rows read; floor: raw fetch of every row").arg(ultimoConteggio.rows));
    std::printf("  %-38s RSS after the first screen: %ld lots %ld KiB, %ld lots %ld KiB (growth %+ld KiB)\n", "memory",
                small, piccolo.rssKiB, rows, ultimo.rssKiB, ultimo.rssKiB - piccolo.rssKiB);
    return 0;
}
