// Reading the lot list: the dataset against a raw fetch loop written directly on the Firebird
// client library, on a company-sized LOTTIPEL table.
//
//   db_fetch [--rows N] [--folder DIR]
//
// Each measurement runs in a child process of its own, so that its peak memory (VmHWM) is its
// own. Figures are printed as times, peaks and ratios against the raw loop of the same run.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "tools/CompanySchema.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* kListSql = "SELECT\n  *\nFROM\n  LOTTIPEL\nWHERE\n  ID IS NOT NULL\nORDER BY LOTTIPEL.ID";

QString password() { return qEnvironmentVariable("LOTTIPEL_TEST_PASSWORD", QStringLiteral("masterkey")); }

long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Result {
    double ms = 0;
    long peak = 0;
    long rows = 0;
};

// Runs the measurement in a child and returns its time and peak memory.
Result inChild(const std::function<long()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QElapsedTimer t;
        t.start();
        Result r;
        r.rows = work();
        r.ms = t.nsecsElapsed() / 1e6;
        r.peak = peakKiB();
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

// The raw loop: attach, start, prepare, execute and fetch into one XSQLDA buffer.
long rawFetch(const QByteArray& path, long limit)
{
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    const QByteArray user = "SYSDBA", pass = password().toLatin1();
    dpb += char(isc_dpb_user_name) + QByteArray(1, char(user.size())) + user;
    dpb += char(isc_dpb_password) + QByteArray(1, char(pass.size())) + pass;
    if (isc_attach_database(st, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData()))
        return -1;
    isc_start_transaction(st, &tr, 1, &db, 0, nullptr);
    isc_dsql_allocate_statement(st, &db, &stmt);
    std::vector<char> daBlock(XSQLDA_LENGTH(40));
    XSQLDA* da = reinterpret_cast<XSQLDA*>(daBlock.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 40;
    isc_dsql_prepare(st, &tr, &stmt, 0, kListSql, 3, da);
    std::vector<std::vector<char>> buffers(size_t(da->sqld));
    std::vector<short> nulls(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        buffers[size_t(i)].resize(size_t(v.sqllen) + 2);
        v.sqldata = buffers[size_t(i)].data();
        v.sqlind = &nulls[size_t(i)];
    }
    isc_dsql_execute(st, &tr, &stmt, 1, nullptr);
    long rows = 0;
    while ((limit < 0 || rows < limit) && isc_dsql_fetch(st, &stmt, 1, da) == 0)
        ++rows;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    isc_detach_database(st, &db);
    return rows;
}

struct Connection {
    lp::Database db;
    lp::Transaction tr;
    explicit Connection(const QString& path)
    {
        db.databaseName = path;
        db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password()};
        db.open();
        tr.setDatabase(&db);
        db.setDefaultTransaction(&tr);
    }
};

// The dataset: open the list and move through it as a user scrolling would; with cells, every
// visible value is also turned into its display text, as a grid does.
long datasetFetch(const QString& path, long limit, bool cells)
{
    Connection c(path);
    lp::Query q;
    q.database = &c.db;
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
    return chars >= 0 ? rows : 0;
}

void fill(const QString& path, long rows)
{
    Connection c(path);
    c.tr.start();
    lp::SqlStatement block(&c.db, &c.tr);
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
    c.tr.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long rows = 1000000;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toLong();
        if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("lots-%1.fdb").arg(rows));
    if (!QFile::exists(path)) {
        std::printf("creating %s with %ld lots...\n", qPrintable(path), rows);
        lp::Database db;
        db.databaseName = path;
        db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(password()),
                     QStringLiteral("PAGE_SIZE 4096")};
        db.createDatabase();
        schema::create(db, schema::companyDatabase());
        db.close();
        fill(path, rows);
    }
    const QByteArray rawPath = path.toLocal8Bit();
    auto report = [](const char* what, const Result& ours, const Result& raw) {
        std::printf("%-34s rows %8ld  %9.1f ms (raw %9.1f ms)  time x%.2f   peak %7ld KiB (raw %7ld KiB)  memory x%.2f\n",
                    what, ours.rows, ours.ms, raw.ms, ours.ms / raw.ms, ours.peak, raw.peak,
                    double(ours.peak) / double(raw.peak));
    };
    // Warm the page cache once so that every run reads from memory.
    inChild([&] { return rawFetch(rawPath, -1); });
    for (int round = 0; round < 3; ++round) {
        const Result raw100 = inChild([&] { return rawFetch(rawPath, 100); });
        const Result ours100 = inChild([&] { return datasetFetch(path, 100, false); });
        const Result cells100 = inChild([&] { return datasetFetch(path, 100, true); });
        const Result rawAll = inChild([&] { return rawFetch(rawPath, -1); });
        const Result oursAll = inChild([&] { return datasetFetch(path, -1, false); });
        std::printf("round %d, %ld lots\n", round + 1, rows);
        report("open + first 100 rows", ours100, raw100);
        report("open + first 100 rows with cells", cells100, raw100);
        report("whole table", oursAll, rawAll);
    }
    return 0;
}
