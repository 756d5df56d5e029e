// The query window on a company-sized LOTTIPEL, against a raw fetch loop written directly on the
// Firebird client library running the same built statement:
//
//   1. F12 in the definition view: the statement built, run, and the result's first screen painted
//      (the one paint that follows, waited for and never forced); also against the floor a user
//      sees: the raw fetch plus one paint of a plain QTableView showing the same texts in the
//      result grid's place;
//   2. "N.Rec.": every row of the result read and counted.
//
//   query_lots [--rows N] [--small N] [--folder DIR] [--rounds N]
//
// Each measurement runs in a child process of its own. The resident memory after the first
// screen is measured on two table sizes: it must not grow with the table.

#include "bench/support/BenchSupport.h"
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
    double plainPaintMs = 0;   // one paint of a plain QTableView with the first screen's texts
    char sql[4096] = {};   // the statement the window built
};

enum class Step { FirstScreen, CountRecords };

Result windowStep(const QString& path, Step step)
{
    int argc = 1;
    char name[] = "query_lots";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        r.rows = f->TabRispTmp.fetchedRecordCount();
        if (step == Step::FirstScreen)
            r.plainPaintMs = bench::plainPaint(*f, *f->DBGrid2);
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

Result rawFetch(const QByteArray& path, const QByteArray& sql, long limit)
{
    bench::RawConnection c(path);
    Result r;
    const bench::RawResult raw = bench::rawFetch(c, sql, limit);
    r.ms = raw.ms;
    r.rows = raw.rows;
    r.rssKiB = bench::statusKiB("VmRSS:");
    return r;
}

void report(const char* what, const Result& ours, const Result& raw)
{
    std::printf("%-24s window %9.1f ms (%7ld rows)   raw %9.1f ms (%7ld rows)   ratio x%.2f   RSS %7ld KiB\n", what,
                ours.ms, ours.rows, raw.ms, raw.rows, ours.ms / raw.ms, ours.rssKiB);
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
    const QString big = bench::lotTable(folder, rows);
    const QString little = bench::lotTable(folder, small);
    const QByteArray bigRaw = big.toLocal8Bit();
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d, %ld lots\n", round, rows);
        const Result first = bench::inChild<Result>([&] { return windowStep(big, Step::FirstScreen); });
        if (round == 1)
            std::printf("statement:\n%s\n", first.sql);
        const Result firstRaw = bench::inChild<Result>([&] { return rawFetch(bigRaw, QByteArray(first.sql), first.rows); });
        report("F12 to first screen", first, firstRaw);
        std::printf("%-24s window %9.1f ms   floor %9.1f ms (raw %.1f ms + plain paint %.1f ms)   ratio x%.2f\n",
                    "F12, against the floor", first.ms, firstRaw.ms + first.plainPaintMs, firstRaw.ms, first.plainPaintMs,
                    first.ms / (firstRaw.ms + first.plainPaintMs));
        const Result count = bench::inChild<Result>([&] { return windowStep(big, Step::CountRecords); });
        const Result countRaw = bench::inChild<Result>([&] { return rawFetch(bigRaw, QByteArray(count.sql), -1); });
        report("N.Rec.", count, countRaw);
        const Result firstSmall = bench::inChild<Result>([&] { return windowStep(little, Step::FirstScreen); });
        std::printf("%-24s RSS after the first screen: %ld lots %ld KiB, %ld lots %ld KiB (growth %+ld KiB)\n", "memory",
                    small, firstSmall.rssKiB, rows, first.rssKiB, first.rssKiB - firstSmall.rssKiB);
        std::fflush(stdout);
    }
    return 0;
}
