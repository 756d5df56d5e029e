// The search of the lot list on 1,000,000 lots: from the keystroke that completes a prefix in the
// search dialog (F5) to the first rows of the list shown, against the floor a user sees: a raw
// fetch loop written directly on the Firebird client library that runs the same rewritten
// statement and fetches the same number of rows (warm: run once, then timed on the same
// connection), followed by one paint of a plain QTableView showing the same screen in the list's
// place (after another plain paint, as the list's paint follows the list's first one).
//
//   grid_search [--rows N] [--folder DIR] [--repeat N]
//
// Searches, each a prefix ("LIKE %") typed with the search timer off, ordering "Cresc.":
//   1. the indexed column NUMEROLOTTO, "Upper" not ticked (the server can use the index);
//   2. the same column with "Upper" ticked (UPPER() hides the index);
//   3. the column SIGLACONTAINER, which has no index, "Upper" ticked.
//
// Each side runs in a child process of its own, with its own connection, its peak memory (VmHWM)
// its own; the figures are the medians of --repeat runs (5, 3 at a million rows). The list is
// open, the search timer off (the search runs on the key), and the dialog already holds the prefix
// but its last character, searched; the clock runs from that last key to the list's first screen
// painted. Also shown: when the list's query had opened again, and when the key's handling ended
// (the search done and the first rows read, before the view paints them).

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "bench/support/LotWindow.h"
#include "grid/KBXGrid.h"
#include "grid/TRKBXGridForm.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "tools/SchemaArchivi.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {


struct Ricerca {
    const char* nome;
    const char* campo;
    bool upper;
    const char* prefisso;
    const char* condizione;   // the lines the grid adds
    const char* ordine;
};

const Ricerca kRicerche[] = {
    {"indexed NUMEROLOTTO", "NUMEROLOTTO", false, "1234", "AND(LOTTIPEL.NUMEROLOTTO LIKE '1234%')",
     "ORDER BY LOTTIPEL.NUMEROLOTTO"},
    {"indexed NUMEROLOTTO, Upper", "NUMEROLOTTO", true, "1234", "AND(UPPER(LOTTIPEL.NUMEROLOTTO) LIKE '1234%')",
     "ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)"},
    {"non-indexed SIGLACONTAINER", "SIGLACONTAINER", true, "mscu00012",
     "AND(UPPER(LOTTIPEL.SIGLACONTAINER) LIKE 'MSCU00012%')", "ORDER BY UPPER(LOTTIPEL.SIGLACONTAINER)"},
};

QByteArray statement(const Ricerca& r)
{
    return (bench::kLotListSql + QStringList{QString::fromLatin1(r.condizione), QString::fromLatin1(r.ordine)}).join('\n').toLatin1();
}

struct Result {
    double ms = 0;
    double openMs = 0;   // of which: until the list's query has opened again
    double readMs = 0;   // of which: until the key's handling ends, the first rows read, nothing painted yet
    long rows = 0;
    long peak = 0;       // KiB
    int messages = 0;
};

// The search in the list; the list's screen afterwards is left in screenFile for the floor.
Result gridSearch(const QString& path, const Ricerca& ricerca, const QString& screenFile)
{
    const auto app = bench::offscreenApplication("grid_search");
    Result r;
    int messaggi = 0;   // errors shown while the search runs spoil the figure
    lp::setMessageAnswerer([&messaggi](const lp::MessageRecord&) {
        ++messaggi;
        return lp::Answer::Ok;
    });
    bench::LotWindow w(path, false);
    w.query.open();
    w.showScreen();
    lp::setModalDriver([&](QDialog& dialog) {
        auto& form = static_cast<TRKBXGridForm&>(dialog);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        form.EditUpper->setChecked(ricerca.upper);
        form.EditTipoRicerca->setItemIndex(2);
        form.EditOrdinamento->setItemIndex(1);
        const QString prefisso = QString::fromLatin1(ricerca.prefisso);
        QTest::keyClicks(form.EditStringa, prefisso.chopped(1));
        w.showScreen();
        QElapsedTimer t;
        w.query.afterOpen = [&, griglia = w.query.afterOpen](lp::DataSet& d) {
            r.openMs = t.nsecsElapsed() / 1e6;
            griglia(d);
        };
        t.start();
        QTest::keyClick(form.EditStringa, prefisso.back().toLatin1());
        r.readMs = t.nsecsElapsed() / 1e6;
        w.showScreen();
        r.ms = t.nsecsElapsed() / 1e6;
        r.peak = bench::peakKiB();
        r.rows = w.query.fetchedRecordCount();
        bench::screenOf(w.window, *w.grid).save(screenFile);
        r.messages = messaggi;
        if (w.query.sql != bench::kLotListSql + QStringList{QString::fromLatin1(ricerca.condizione), QString::fromLatin1(ricerca.ordine)})
            r.rows = -1;
        return 0;
    });
    w.grid->setSelectedIndex(w.query.fieldByName(QString::fromLatin1(ricerca.campo))->index());
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_F5);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 1000000);
    const int repeat = args.repeat(rows);
    const QString folder = args.folder();
    const QString path = bench::lotTable(folder, rows);
    const QByteArray raw = path.toLocal8Bit();
    const QString screenFile = QDir(folder).filePath(QStringLiteral("grid_search.screen"));
    for (const Ricerca& r : kRicerche)   // warm the cache
        bench::fetchAndPaint(raw, statement(r), -1, QString(), bench::Fetch::Cold, bench::Paint::FirstOfProcess);

    struct Figures {
        bench::Series ours, floor;
        std::vector<double> open, read, fetch, paint;
        long rows = 0, floorRows = 0;
        int messages = 0;
    };
    std::vector<Figures> figures(std::size(kRicerche));
    for (int round = 1; round <= repeat; ++round) {
        for (size_t i = 0; i < std::size(kRicerche); ++i) {
            const Ricerca& r = kRicerche[i];
            const Result ours = bench::inChild<Result>([&] { return gridSearch(path, r, screenFile); });
            const bench::FetchAndPaint floor = bench::fetchAndPaint(raw, statement(r), ours.rows, screenFile,
                                                                    bench::Fetch::Warm, bench::Paint::AfterAnother);
            Figures& f = figures[i];
            f.ours.add(ours.ms, ours.peak);
            f.floor.add(floor.ms(), floor.peakKiB);
            f.open.push_back(ours.openMs);
            f.read.push_back(ours.readMs);
            f.fetch.push_back(floor.fetchMs);
            f.paint.push_back(floor.paintMs);
            f.rows = ours.rows;
            f.floorRows = floor.rows;
            f.messages += ours.messages;
        }
        std::printf("run %d of %d done\n", round, repeat);
        std::fflush(stdout);
    }
    std::printf("%ld lots, medians of %d runs, each side in a process of its own; the key to the first screen "
                "painted, against the raw fetch + plain paint\n", rows, repeat);
    for (size_t i = 0; i < std::size(kRicerche); ++i) {
        const Figures& f = figures[i];
        bench::printComparison(kRicerche[i].nome, f.ours, f.floor,
                               QStringLiteral("%1 rows (floor %2); reopened %3 ms, rows read %4 ms; floor: fetch %5 ms + "
                                              "paint %6 ms%7")
                                   .arg(f.rows).arg(f.floorRows)
                                   .arg(bench::median(f.open), 0, 'f', 1).arg(bench::median(f.read), 0, 'f', 1)
                                   .arg(bench::median(f.fetch), 0, 'f', 1).arg(bench::median(f.paint), 0, 'f', 1)
                                   .arg(f.rows < 0 ? QStringLiteral("  (WRONG STATEMENT)")
                                        : f.messages ? QStringLiteral("  (messages shown)") : QString()));
    }
    return 0;
}
