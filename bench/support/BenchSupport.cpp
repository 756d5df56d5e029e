#include "bench/support/BenchSupport.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/CompanyFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

QString password() { return lptest::testPassword(); }

QStringList connectionParams() { return lptest::connectionParams(); }

long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

RawConnection::RawConnection(const QByteArray& path)
{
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

RawResult rawFetch(RawConnection& c, const QByteArray& sql, long limit)
{
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    RawResult r;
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
    r.ms = double(t.nsecsElapsed()) / 1e6;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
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

QString lotTable(const QString& folder, long rows)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("lots-%1.fdb").arg(rows));
    if (!QFile::exists(path)) {
        std::printf("creating %s with %ld lots...\n", qPrintable(path), rows);
        std::fflush(stdout);
        fill(path, rows);
    }
    return path;
}

} // namespace bench
