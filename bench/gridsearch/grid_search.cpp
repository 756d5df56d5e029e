// The search of the lot list on 1,000,000 lots: from the keystroke that completes a prefix in the
// search dialog (F5) to the first rows of the list shown, against a raw fetch loop written
// directly on the Firebird client library that runs the same rewritten statement and fetches
// the same number of rows.
//
//   grid_search [--rows N] [--folder DIR] [--rounds N]
//
// Searches, each a prefix ("LIKE %") typed with the search timer off, ordering "Cresc.":
//   1. the indexed column NUMEROLOTTO, "Upper" not ticked (the server can use the index);
//   2. the same column with "Upper" ticked (UPPER() hides the index);
//   3. the column SIGLACONTAINER, which has no index, "Upper" ticked.
//
// Each measurement runs in a child process of its own, with its own connection. The list is open
// and the dialog already holds the prefix but its last character, searched; the clock runs from
// that last key to the list's first screen painted. Also shown: when the list's query had opened
// again, and when the key's handling ended (the search done and the first rows read, before the
// view paints them).

#include "bench/support/BenchSupport.h"
#include "bench/support/LotWindow.h"
#include "grid/KBXGrid.h"
#include "grid/TRKBXGridForm.h"
#include "platform/Dialogs.h"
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
#include <QtTest>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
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
    int messages = 0;
};

// --- the raw loop ------------------------------------------------------------------------------

// The raw loop on the rewritten statement, warm as the grid's connection is: run once, then timed
// on the same connection.
Result rawFetch(const QByteArray& path, const QByteArray& sql, long limit)
{
    bench::RawConnection c(path);
    bench::rawFetch(c, sql, limit);
    const bench::RawResult raw = bench::rawFetch(c, sql, limit);
    Result r;
    r.ms = raw.ms;
    r.rows = raw.rows;
    return r;
}

// --- the grid ----------------------------------------------------------------------------------


Result gridSearch(const QString& path, const Ricerca& ricerca)
{
    int argc = 1;
    char name[] = "grid_search";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        r.rows = w.query.fetchedRecordCount();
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
    long rows = 1000000;
    int rounds = 3;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--rows")
            rows = atol(argv[i + 1]);
        if (a == "--folder")
            folder = QString::fromLocal8Bit(argv[i + 1]);
        if (a == "--rounds")
            rounds = atoi(argv[i + 1]);
    }
    const QString path = bench::lotTable(folder, rows);
    const QByteArray raw = path.toLocal8Bit();
    for (const Ricerca& r : kRicerche)   // warm the cache
        bench::inChild<Result>([&] { return rawFetch(raw, statement(r), -1); });

    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d, %ld lots\n", round, rows);
        for (const Ricerca& r : kRicerche) {
            const Result ours = bench::inChild<Result>([&] { return gridSearch(path, r); });
            const Result theirs = bench::inChild<Result>([&] { return rawFetch(raw, statement(r), ours.rows); });
            std::printf("%-28s key to first screen %6.1f ms (%3ld rows; reopened %6.1f ms, rows read %6.1f ms)   "
                        "raw %6.1f ms (%3ld rows)   ratio x%.2f (rows read x%.2f)%s\n",
                        r.nome, ours.ms, ours.rows, ours.openMs, ours.readMs, theirs.ms, theirs.rows, ours.ms / theirs.ms,
                        ours.readMs / theirs.ms,
                        ours.messages ? "   (messages shown)" : "");
            std::fflush(stdout);
        }
    }
    return 0;
}
