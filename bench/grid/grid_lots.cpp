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

const QStringList kBase{"SELECT", "  *", "FROM", "  LOTTIPEL", "WHERE", "  ID IS NOT NULL"};
// What the grid sends: the base lines, the (empty) search line, the ordering line.
QByteArray statement(const QString& orderBy) { return (kBase + QStringList{"", orderBy}).join('\n').toLatin1(); }

QString password() { return qEnvironmentVariable("LOTTIPEL_TEST_PASSWORD", QStringLiteral("masterkey")); }

long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

struct Result {
    double ms = 0;
    double openMs = 0;  // of which: the dataset's opening, with the grid's own statements
    long rows = 0;
    long rssKiB = 0;    // resident memory at the end of the measured step
    long rssBefore = 0; // resident memory when the list was about to open
};

Result inChild(const std::function<Result()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result r = work();
        (void)!write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    Result r;
    (void)!read(fds[0], &r, sizeof r);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

// --- the raw loop ------------------------------------------------------------------------------

struct RawConnection {
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    explicit RawConnection(const QByteArray& path)
    {
        QByteArray dpb(1, char(isc_dpb_version1));
        const QByteArray user = "SYSDBA", pass = password().toLatin1();
        dpb += char(isc_dpb_user_name) + QByteArray(1, char(user.size())) + user;
        dpb += char(isc_dpb_password) + QByteArray(1, char(pass.size())) + pass;
        isc_attach_database(st, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData());
    }
    ~RawConnection() { isc_detach_database(st, &db); }
};

// Prepares, executes and fetches up to limit rows (all with -1) into one buffer; the connection
// is made before the clock starts, as the grid's is.
Result rawFetch(const QByteArray& path, const QByteArray& sql, long limit)
{
    RawConnection c(path);
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    Result r;
    r.rssBefore = statusKiB("VmRSS:");
    QElapsedTimer t;
    t.start();
    isc_start_transaction(st, &tr, 1, &c.db, 0, nullptr);
    isc_dsql_allocate_statement(st, &c.db, &stmt);
    std::vector<char> daBlock(XSQLDA_LENGTH(40));
    auto* da = reinterpret_cast<XSQLDA*>(daBlock.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 40;
    isc_dsql_prepare(st, &tr, &stmt, 0, sql.constData(), 3, da);
    std::vector<std::vector<char>> buffers(size_t(da->sqld));
    std::vector<short> nulls(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        buffers[size_t(i)].resize(size_t(da->sqlvar[i].sqllen) + 2);
        da->sqlvar[i].sqldata = buffers[size_t(i)].data();
        da->sqlvar[i].sqlind = &nulls[size_t(i)];
    }
    isc_dsql_execute(st, &tr, &stmt, 1, nullptr);
    while ((limit < 0 || r.rows < limit) && isc_dsql_fetch(st, &stmt, 1, da) == 0)
        ++r.rows;
    r.ms = t.nsecsElapsed() / 1e6;
    r.rssKiB = statusKiB("VmRSS:");
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    return r;
}

// --- the grid ----------------------------------------------------------------------------------

enum class Step { FirstScreen, ScrollToEnd, TitleReorder };

// The lot window's list: the grid bound with the lot feature's codes, the query rebuilt by its
// before-open handler.
struct LotWindow {
    lp::Database db;
    lp::Transaction tr;
    QWidget window;
    lp::Query query;
    TKBXGrid* grid;

    explicit LotWindow(const QString& path)
    {
        db.databaseName = path;
        db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password()};
        db.open();
        tr.setDatabase(&db);
        db.setDefaultTransaction(&tr);
        {
            lp::Transaction t(&db);
            t.start();
            lp::SqlStatement clear(&db, &t);
            clear.sql << "DELETE FROM STOASP1";
            clear.execQuery();
            t.commit();
        }
        window.resize(1305, 609);
        grid = new TKBXGrid(&window);
        grid->setGeometry(8, 8, 1289, 593);
        grid->Loaded();
        query.database = &db;
        query.transaction = &tr;
        query.beforeOpen = [this](lp::DataSet&) {
            if (grid->tag != 0)
                return;
            query.sql = kBase;
            grid->SQLIniziale = kBase;
            grid->CaricaAspettoGriglia();
        };
        query.beforeClose = [this](lp::DataSet&) {
            if (grid->tag == 0 && query.active() && !grid->RipristinoInCorso)
                grid->SalvaAspettoGriglia();
        };
        grid->CodiceProgetto = 527;
        grid->Utente = 1;
        grid->setSituazione(2);
        grid->TabellaPrincipale = QStringLiteral("LOTTIPEL");
        grid->setSorgenteDati(&query);
        grid->TabellaPiccola = true;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QCoreApplication::processEvents();
    }

    // Lets the view read what it shows, then paints it.
    void showScreen()
    {
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int wanted = grid->viewport()->height() / rowHeight + 1;
        while (grid->model()->rowCount() < wanted && !query.allFetched())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }
};

Result gridStep(const QString& path, Step step)
{
    int argc = 1;
    char name[] = "grid_lots";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LotWindow w(path);
    Result r;
    QElapsedTimer t;
    if (step != Step::FirstScreen) {
        w.query.open();
        w.showScreen();
    }
    r.rssBefore = statusKiB("VmRSS:");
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
    r.rssKiB = statusKiB("VmRSS:");
    if (step == Step::TitleReorder && w.query.sql.last() != QLatin1String("ORDER BY LOTTIPEL.NUMEROLOTTO"))
        r.rows = -1;
    return r;
}

// --- the table ---------------------------------------------------------------------------------

void fill(const QString& path, long rows)
{
    lp::Database db;
    db.databaseName = path;
    db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(password()),
                 QStringLiteral("PAGE_SIZE 4096")};
    db.createDatabase();
    schema::create(db, schema::companyDatabase());
    db.close();
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password()};
    db.open();
    lp::Transaction tr(&db);
    tr.start();
    lp::SqlStatement block(&db, &tr);
    block.sql << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
              << "  WHILE (I <= " + QString::number(rows) + ") DO BEGIN"
              << "    INSERT INTO LOTTIPEL VALUES (:I, 'CTR-' || :I, 'MSCU' || LPAD(:I, 7, '0'),"
              << "      MOD(:I, 99999), MOD(:I, 500), DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'),"
              << "      200 + MOD(:I, 800), '20/24', 'CARICATORE ' || MOD(:I, 8), 'BOVETTO', 'PRIME',"
              << "      1.25 + MOD(:I, 100), 1.0823, DATEADD(MOD(:I, 3650) + 20 DAY TO DATE '2015-01-01'),"
              << "      MOD(:I, 700), 4.75, MOD(:I, 300), 2.5, 3.1, 'A MAGAZZINO', MOD(:I, 2),"
              << "      'ART' || MOD(:I, 120), 'F' || MOD(:I, 40), IIF(MOD(:I, 10) = 0, 'nota del lotto ' || :I, NULL));"
              << "    I = I + 1;"
              << "  END"
              << "END";
    block.execQuery();
    tr.commit();
}

QString tablePath(const QString& folder, long rows)
{
    const QString path = QDir(folder).filePath(QStringLiteral("lots-%1.fdb").arg(rows));
    if (!QFile::exists(path)) {
        std::printf("creating %s with %ld lots...\n", qPrintable(path), rows);
        std::fflush(stdout);
        fill(path, rows);
    }
    return path;
}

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
    const QString big = tablePath(folder, rows);
    const QString little = tablePath(folder, small);
    const QByteArray bigRaw = big.toLocal8Bit();
    inChild([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), -1); });   // warm the cache

    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d, %ld lots\n", round, rows);
        const Result first = inChild([&] { return gridStep(big, Step::FirstScreen); });
        const Result firstRaw = inChild([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), first.rows); });
        report("open + first screen", first, firstRaw);
        const Result end = inChild([&] { return gridStep(big, Step::ScrollToEnd); });
        const Result endRaw = inChild([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.ID"), -1); });
        report("Ctrl+End to the last lot", end, endRaw);
        const Result order = inChild([&] { return gridStep(big, Step::TitleReorder); });
        const Result orderRaw =
            inChild([&] { return rawFetch(bigRaw, statement("ORDER BY LOTTIPEL.NUMEROLOTTO"), order.rows); });
        report("title double-click reorder", order, orderRaw);
        const Result firstSmall = inChild([&] { return gridStep(little, Step::FirstScreen); });
        std::printf("%-28s RSS after opening: %ld lots %ld KiB, %ld lots %ld KiB (growth %+ld KiB)\n", "memory", small,
                    firstSmall.rssKiB, rows, first.rssKiB, first.rssKiB - firstSmall.rssKiB);
        std::fflush(stdout);
    }
    return 0;
}
