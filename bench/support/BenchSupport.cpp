/*
 * Gives the benchmarks their floor and their surroundings: a raw fetch loop on the Firebird client
 * library, memory readings of the calling process, a cached database of lots and an offscreen
 * application. rawFetch opens a RawCursor on a caller's RawConnection, steps it row by row and,
 * when asked, hands text blob ids to readBlob inside the cursor's own transaction. The cursor
 * holds only a reference to its connection, so the connection must outlive it.
 */
#include "bench/support/BenchSupport.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/CompanyFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

QString password() { return lptest::testPassword(); }

void childFailed(int status)
{
    // A negative status, such as the -1 inChild passes when it gets no pipe, is no wait status, so
    // it is kept from the signal macros.
    if (status >= 0 && WIFSIGNALED(status))
        std::fprintf(stderr, "a measuring child ended on signal %d without its figures\n", WTERMSIG(status));
    else
        std::fprintf(stderr, "a measuring child ended without its figures (status %d)\n", status);
    std::exit(1);
}

QStringList connectionParams() { return lptest::connectionParams(); }

long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line "VmHWM:   5120 kB" loses its key, is trimmed to "5120 kB" and yields 5120; a key not
    // found yields 0.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

RawConnection::RawConnection(const QByteArray& path)
{
    // After the version byte each item is a tag, a one-byte length and the value, so SYSDBA goes
    // in as its tag, 6 and six characters.
    QByteArray dpb(1, char(isc_dpb_version1));
    const QByteArray user = "SYSDBA", pass = password().toLatin1();
    dpb += char(isc_dpb_user_name) + QByteArray(1, char(user.size())) + user;
    dpb += char(isc_dpb_password) + QByteArray(1, char(pass.size())) + pass;
    isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData());
}

RawConnection::~RawConnection()
{
    if (db)
        isc_detach_database(status, &db);
}

void readBlob(RawConnection& c, isc_tr_handle& tr, ISC_QUAD id, std::vector<char>& into)
{
    ISC_STATUS_ARRAY st;
    isc_blob_handle blob = 0;
    isc_open_blob2(st, &c.db, &tr, &blob, &id, 0, nullptr);
    const char items[] = {isc_info_blob_total_length};
    char info[32];
    isc_blob_info(st, &blob, sizeof items, items, sizeof info, info);
    // The reply holds the item code in byte 0, the value's length in bytes 1 and 2, and the value
    // itself from byte 3.
    const long total = isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2)));
    into.resize(size_t(total));
    long at = 0;
    while (at < total) {
        unsigned short length = 0;
        const ISC_STATUS r = isc_get_segment(st, &blob, &length, (unsigned short)std::min(total - at, 65535L), into.data() + at);
        // A segment's length is an unsigned short, so 100000 bytes need at least two reads, of up
        // to 65535 and 34465. isc_segment only says that more of the segment follows, and a zero
        // length ends the loop, which would otherwise never advance.
        if ((r != 0 && r != isc_segment) || length == 0)
            break;
        at += length;
    }
    isc_close_blob(st, &blob);
}

RawCursor::RawCursor(RawConnection& c, const QByteArray& sql) : connection(c), daBlock(XSQLDA_LENGTH(40))
{
    isc_start_transaction(status, &tr, 1, &c.db, 0, nullptr);
    isc_dsql_allocate_statement(status, &c.db, &stmt);
    da = reinterpret_cast<XSQLDA*>(daBlock.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 40;
    // Preparing also describes the result's columns in da, which must come before the buffers are
    // sized; length 0 means the text is null-terminated, and 3 is the SQL dialect.
    isc_dsql_prepare(status, &tr, &stmt, 0, sql.constData(), 3, da);
    buffers.resize(size_t(da->sqld));
    nulls.resize(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        // The two extra bytes hold the length that precedes a VARCHAR's text, which sqllen leaves
        // out. Both outer vectors already have their final size, so the pointers stored here stay
        // valid.
        buffers[size_t(i)].resize(size_t(da->sqlvar[i].sqllen) + 2);
        da->sqlvar[i].sqldata = buffers[size_t(i)].data();
        da->sqlvar[i].sqlind = &nulls[size_t(i)];
    }
    isc_dsql_execute(status, &tr, &stmt, 1, nullptr);
}

RawCursor::~RawCursor()
{
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_commit_transaction(status, &tr);
}

RawResult rawFetch(RawConnection& c, const QByteArray& sql, long limit, bool textBlobs)
{
    RawResult r;
    QElapsedTimer t;
    t.start();
    // The timer is already running, so starting the transaction, preparing and executing count
    // too; the cursor's release comes after the reading and does not.
    RawCursor cursor(c, sql);
    std::vector<char> blobText;
    // The limit is tested before fetching, so no row beyond it is asked for.
    while ((limit < 0 || r.rows < limit) && cursor.fetch()) {
        ++r.rows;
        // The low bit of sqltype only marks a nullable column and is masked off; subtype 1 is
        // text. The row carries just the blob's id, copied with memcpy because a char buffer
        // promises no alignment.
        if (textBlobs)
            for (int i = 0; i < cursor.da->sqld; ++i)
                if ((cursor.da->sqlvar[i].sqltype & ~1) == SQL_BLOB && cursor.da->sqlvar[i].sqlsubtype == 1 &&
                    !cursor.isNull(i)) {
                    ISC_QUAD id;
                    std::memcpy(&id, cursor.da->sqlvar[i].sqldata, sizeof id);
                    readBlob(c, cursor.tr, id, blobText);
                }
    }
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

namespace {
void fill(const QString& path, long rows)
{
    lp::Database db;
    lptest::creaDitta(db, path, password());
    lp::Transaction tr(&db);
    tr.start();
    lp::SqlStatement block(&db, &tr);
    block.sql = lptest::lottiCampione(rows, lptest::CampioneLotti::Completo);
    block.execQuery();
    tr.commit();
}
} // namespace

// The row count is part of the name, so a file once made is reused by later runs; delete it to
// have it filled afresh.
QString lotTable(const QString& folder, long rows)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("lots-%1.fdb").arg(rows));
    if (!QFile::exists(path)) {
        std::printf("creating %s with %ld lots...\n", qPrintable(path), rows);
        std::fflush(stdout);
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        const bool made = inChild<bool>([&] {
            fill(partial, rows);
            return true;
        });
        // The final name is given only after the child has ended well, so an interrupted fill
        // leaves just a .partial file, removed at the next attempt.
        if (!made || !QFile::rename(partial, path)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    return path;
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

bool pdfPageText(const QString& pdf, const QString& textFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, textFile});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::unique_ptr<QApplication> offscreenApplication(const char* name)
{
    // QApplication keeps references to argc and argv, which must therefore outlive this call. The
    // platform variable has to be set before the application is constructed, as it is read then.
    static int argc = 1;
    static char program[64];
    static char* argv[] = {program, nullptr};
    std::snprintf(program, sizeof program, "%s", name);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace bench
