// The newer spreadsheet format of the lot list: the export library's ExportXlsXAnsi, loaded by
// name as the program loads it, against a raw loop that fetches the same rows on the client
// library and writes the same cells with libxlsxwriter in its constant-memory mode.
//
// The older format (ExportXlsAnsi, our own writer) against a raw fetch of the same statement that
// writes the same bytes (the library's file, copied as the rows come), also with a progress
// function set (ImpostaAvanzamento, told every 1,000 rows), as a window showing the progress sets it.
//
//   bench_export_xlsx [--rows N] [--folder DIR] [--repeat N]
//
// Each measurement runs in a child process of its own, so that its peak memory (VmHWM) is its
// own. The figures are the medians of --repeat runs (5, 3 at a million rows), with the ratio of
// the medians and the range of the runs' own ratios; the export library's figures are also given
// for a tenth of the rows, to show how its memory grows with them.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "platform/Library.h"

#include <ibase.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Exports the same lots to a spreadsheet through the export library and through a hand-written
// loop, then prints the figures side by side. measured runs either one in a child and reads the
// file's size once the work has returned, so the work must have finished its file by then. Both
// sides select with sqlLotti, and main gets the tenth of the lots just by passing a smaller row
// count. Output files are overwritten from run to run. A negative row count in the report marks a
// run that failed.
struct Result {
    double ms = 0;
    long peak = 0;
    long rows = 0;
    long bytes = 0;
};

Result measured(const std::function<long()>& work, const QString& file)
{
    return bench::inChild<Result>([&] {
        QElapsedTimer t;
        t.start();
        Result r;
        r.rows = work();
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::peakKiB();
        r.bytes = long(QFile(file).size());
        return r;
    });
}

// One statement for both sides, so they read the same columns in the same order; the limit on ID
// is what makes a smaller run.
QByteArray sqlLotti(long rows)
{
    return "SELECT * FROM LOTTIPEL WHERE ID <= " + QByteArray::number(rows) + " ORDER BY ID";
}

// The progress function of a window: it counts the calls.
std::int32_t progress(std::int64_t, std::int64_t, void* calls)
{
    ++*static_cast<long*>(calls);
    return 0;
}

long library(const QString& database, const QString& folder, const QString& name, long rows,
             const char* function = "ExportXlsXAnsi", bool withProgress = false)
{
    lp::Library halvorin(QStringLiteral("Halvorin.dll"));
    using Export = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
    const auto f = halvorin.resolveAs<Export>(function);
    if (!f)
        return -1;
    long calls = 0;
    if (withProgress) {
        using Progress = std::int32_t (*)(std::int32_t (*)(std::int64_t, std::int64_t, void*), void*, std::int32_t);
        const auto set = halvorin.resolveAs<Progress>("ImpostaAvanzamento");
        if (!set)
            return -1;
        set(progress, &calls, 1000);
    }
    return f(sqlLotti(rows).constData(), database.toLocal8Bit().constData(), (folder + u'/').toLocal8Bit().constData(),
             name.toLocal8Bit().constData(), "");
}

// Windows-1252 to UTF-8, by table.
void aggiungiUtf8(std::string& out, const char* p, int n)
{
    // Only bytes 0x80 to 0x9F need the table, as the others equal their Unicode code point. The
    // text is appended to out, and each byte converts on its own, so a long text can be passed in
    // pieces.
    static const char16_t alti[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    for (int i = 0; i < n; ++i) {
        // Through unsigned char, because a plain char may be signed and would make bytes from 0x80
        // up negative.
        const unsigned char b = static_cast<unsigned char>(p[i]);
        const char16_t u = b >= 0x80 && b < 0xA0 ? alti[b - 0x80] : b;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            // 0xE0 becomes the two bytes C3 A0.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            // 0x20AC becomes E2 82 AC. No code point here goes beyond 0xFFFF, so three bytes are
            // enough.
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
}

// The raw loop: the client library's cursor, each column written by its SQL type.
long raw(const QByteArray& database, const QByteArray& file, long rows)
{
    bench::RawConnection c(database);
    ISC_STATUS* st = c.status;
    isc_tr_handle tr = 0;
    // A read-only snapshot transaction that does not wait on locks.
    static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, &c.db, short(sizeof tpb), tpb);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &c.db, &stmt);
    // Room for 64 columns, declared in sqln. Prepare puts the real number in sqld, which the loops
    // below run to, so the select list must stay within 64.
    std::vector<char> daBuf(XSQLDA_LENGTH(64));
    auto* da = reinterpret_cast<XSQLDA*>(daBuf.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 64;
    const QByteArray sql = sqlLotti(rows);
    isc_dsql_prepare(st, &tr, &stmt, 0, sql.constData(), 3, da);
    // The client library reports an error as a 1 followed by a nonzero code.
    if (st[0] == 1 && st[1])
        return -1;
    std::vector<std::vector<char>> data(size_t(da->sqld));
    std::vector<short> nulls(size_t(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        // The two extra bytes hold the length that precedes a VARCHAR's characters, which sqllen
        // leaves out. The buffers are not resized again, so the pointers given to the descriptor
        // stay valid for every fetch.
        data[size_t(i)].resize(size_t(v.sqllen) + 2);
        v.sqldata = data[size_t(i)].data();
        v.sqlind = &nulls[size_t(i)];
    }
    isc_dsql_execute(st, &tr, &stmt, 1, nullptr);

    lxw_workbook_options options{};
    // Only the current row is kept in memory, so cells have to be written row by row from the top,
    // as the loop below does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Foglio1");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    std::string s;
    for (int i = 0; i < da->sqld; ++i) {
        // The alias is not guaranteed a terminating zero, so it is copied by its length.
        s.assign(da->sqlvar[i].aliasname, size_t(da->sqlvar[i].aliasname_length));
        worksheet_write_string(ws, 0, lxw_col_t(i), s.c_str(), bold);
    }
    long n = 0;
    while (isc_dsql_fetch(st, &stmt, 1, da) == 0) {
        // Raised before use: the first lot goes to sheet row 1, under the headings in row 0, and
        // at the end n is the number of lots.
        ++n;
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            // The lowest bit of sqltype says that the column may be null, and a negative indicator
            // that this value is. The cell is then left unwritten.
            if ((v.sqltype & 1) && *v.sqlind < 0)
                continue;
            const lxw_row_t r = lxw_row_t(n);
            const lxw_col_t col = lxw_col_t(i);
            // The nullable bit is removed so that one case serves both forms of a type.
            switch (v.sqltype & ~1) {
            case SQL_VARYING: {
                short len;
                std::memcpy(&len, v.sqldata, 2);
                if (!len)
                    break;
                s.clear();
                aggiungiUtf8(s, v.sqldata + 2, len);
                worksheet_write_string(ws, r, col, s.c_str(), nullptr);
                break;
            }
            case SQL_SHORT: { short x; std::memcpy(&x, v.sqldata, 2); worksheet_write_number(ws, r, col, x, nullptr); break; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, v.sqldata, 4); worksheet_write_number(ws, r, col, x, nullptr); break; }
            case SQL_DOUBLE: { double x; std::memcpy(&x, v.sqldata, 8); worksheet_write_number(ws, r, col, x, nullptr); break; }
            // 1 January 2000 is day 51544 for Firebird and 36526 in the sheet. The cell holds a
            // plain number, which the date format makes readable.
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, v.sqldata, 4);
                // Firebird counts days from 17/11/1858, the spreadsheet from 30/12/1899.
                worksheet_write_number(ws, r, col, double(d) - 15018.0, date);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, v.sqldata, sizeof id);
                isc_blob_handle blob = 0;
                isc_open_blob2(st, &c.db, &tr, &blob, &id, 0, nullptr);
                s.clear();
                char segment[8192];
                unsigned short got = 0;
                ISC_STATUS rc;
                // isc_segment means that the buffer was filled and the segment has more to give,
                // so the loop goes on. A segment of 20000 bytes arrives as 8192, 8192 and 3616.
                while ((rc = isc_get_segment(st, &blob, &got, sizeof segment, segment)) == 0 || st[1] == isc_segment)
                    aggiungiUtf8(s, segment, got);
                isc_close_blob(st, &blob);
                if (!s.empty())
                    worksheet_write_string(ws, r, col, s.c_str(), nullptr);
                break;
            }
            // A column of another type leaves its cells empty.
            default: break;
            }
        }
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    // Closing is what writes the finished file, so it belongs to the measured work, and a failure
    // there turns the count into -1.
    return workbook_close(wb) == LXW_NO_ERROR ? n : -1;
}

// The floor of the older format: the rows fetched on the client library (the notes' texts read as
// the export reads them), and the library's own file (written beforehand) copied to the
// destination a slice a row as the rows come, the rest at the end.
long rawXls(const QByteArray& database, const QString& riferimento, const QString& file, long rows)
{
    bench::RawConnection c(database);
    FILE* in = std::fopen(QFile::encodeName(riferimento).constData(), "rb");
    FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!in || !out)
        return -1;
    const long totale = long(QFile(riferimento).size());
    const long fetta = rows > 0 ? totale / rows : totale;
    std::vector<char> buffer(size_t(std::max(fetta, 65536L)));
    std::vector<char> nota;
    auto copia = [&](long n) {
        while (n > 0) {
            const size_t letti = std::fread(buffer.data(), 1, size_t(std::min<long>(n, long(buffer.size()))), in);
            if (letti == 0)
                return;
            std::fwrite(buffer.data(), 1, letti, out);
            n -= long(letti);
        }
    };
    long n = 0;
    {
        bench::RawCursor cursore(c, sqlLotti(rows));
        while (cursore.fetch()) {
            ++n;
            for (int i = 0; i < cursore.da->sqld; ++i)
                if ((cursore.da->sqlvar[i].sqltype & ~1) == SQL_BLOB && !cursore.isNull(i)) {
                    ISC_QUAD id;
                    std::memcpy(&id, cursore.da->sqlvar[i].sqldata, sizeof id);
                    bench::readBlob(c, cursore.tr, id, nota);
                }
            copia(fetta);
        }
    }
    copia(totale);
    std::fclose(in);
    std::fclose(out);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 1000000);
    const int repeat = args.repeat(rows);
    const QString folder = args.folder();
    qputenv("LOTTIPEL_DB_PASSWORD", bench::password().toUtf8());
    const QString database = bench::lotTable(folder, rows);
    const QByteArray rawDatabase = database.toLocal8Bit();
    const QString out = QDir(folder).filePath(QStringLiteral("xlsx"));
    QDir().mkpath(out);
    const QString ours = QDir(out).filePath(QStringLiteral("LOTTIPEL.xlsx"));
    const QString rawFile = QDir(out).filePath(QStringLiteral("raw.xlsx"));
    const QString xls = QDir(out).filePath(QStringLiteral("LOTTIPEL.xls"));
    const QString rawXlsFile = QDir(out).filePath(QStringLiteral("raw.xls"));
    // Warm the page cache once; the older format's file is there before its floor copies it.
    measured([&] { return raw(rawDatabase, rawFile.toLocal8Bit(), rows / 10); }, rawFile);
    measured([&] { return library(database, out, QStringLiteral("LOTTIPEL.xls"), rows, "ExportXlsAnsi"); }, xls);
    bench::Series tenth, tenthRaw, all, allRaw, xlsTenth, xlsAll, xlsRaw, xlsProgress;
    Result rt, ot, ultimo, ultimoRaw, ultimoXls, ultimoXlsRaw, ultimoXlsProgress;
    for (int round = 0; round < repeat; ++round) {
        rt = measured([&] { return raw(rawDatabase, rawFile.toLocal8Bit(), rows / 10); }, rawFile);
        ot = measured([&] { return library(database, out, QStringLiteral("LOTTIPEL.xlsx"), rows / 10); }, ours);
        ultimoRaw = measured([&] { return raw(rawDatabase, rawFile.toLocal8Bit(), rows); }, rawFile);
        ultimo = measured([&] { return library(database, out, QStringLiteral("LOTTIPEL.xlsx"), rows); }, ours);
        tenth.add(ot.ms, ot.peak);
        tenthRaw.add(rt.ms, rt.peak);
        all.add(ultimo.ms, ultimo.peak);
        allRaw.add(ultimoRaw.ms, ultimoRaw.peak);
        const Result xt = measured(
            [&] { return library(database, out, QStringLiteral("LOTTIPEL.xls"), rows / 10, "ExportXlsAnsi"); }, xls);
        xlsTenth.add(xt.ms, xt.peak);
        ultimoXls = measured([&] { return library(database, out, QStringLiteral("LOTTIPEL.xls"), rows, "ExportXlsAnsi"); }, xls);
        ultimoXlsRaw = measured([&] { return rawXls(rawDatabase, xls, rawXlsFile, rows); }, rawXlsFile);
        ultimoXlsProgress = measured(
            [&] { return library(database, out, QStringLiteral("LOTTIPEL.xls"), rows, "ExportXlsAnsi", true); }, xls);
        xlsAll.add(ultimoXls.ms, ultimoXls.peak);
        xlsRaw.add(ultimoXlsRaw.ms, ultimoXlsRaw.peak);
        xlsProgress.add(ultimoXlsProgress.ms, ultimoXlsProgress.peak);
        std::printf("run %d of %d done\n", round + 1, repeat);
        std::fflush(stdout);
    }
    std::printf("%ld lots, medians of %d runs, each side in a process of its own\n", rows, repeat);
    auto file = [](const Result& o, const Result& r) {
        return QStringLiteral("%1 rows, file %2 KiB (floor %3 KiB)").arg(o.rows).arg(o.bytes / 1024).arg(r.bytes / 1024);
    };
    bench::printComparison("newer format, a tenth of the lots", tenth, tenthRaw, file(ot, rt));
    bench::printComparison("newer format, every lot", all, allRaw, file(ultimo, ultimoRaw));
    bench::printComparison("older format, every lot", xlsAll, xlsRaw,
                           file(ultimoXls, ultimoXlsRaw) + QStringLiteral("; floor: raw fetch + writing the same bytes"));
    bench::printComparison("older format, telling its progress", xlsProgress, xlsRaw,
                           file(ultimoXlsProgress, ultimoXlsRaw) + QStringLiteral("; every 1000 rows"));
    bench::printAlone("older format, a tenth of the lots", xlsTenth,
                      QStringLiteral("peak of every lot against a tenth: x%1")
                          .arg(xlsTenth.medianPeakKiB() > 0 ? xlsAll.medianPeakKiB() / xlsTenth.medianPeakKiB() : 0, 0, 'f', 2));
    return 0;
}
