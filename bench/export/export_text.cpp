// The text export of the lot list as the query window's "&Esporta" writes it (the count
// statement, a statement run afresh, the "Avanzamento" window, the text writer's lines into a
// temporary file renamed at the end) against a raw loop on the client library that fetches the
// same rows and their notes and writes the same bytes (the writer's file, copied line by line as
// the rows come), against a raw loop that makes the same bytes itself from the fetched values in
// plain C++, and against isql-fb writing the same SELECT to a file.
//
//   bench_export_text [--rows N] [--folder DIR] [--repeat N] [--profile writer|formatting]
//                     [--server HOST/PORT]
//
// With --server every side (the writer, the raw loops and isql-fb) reaches the same database file
// through that Firebird server; otherwise each opens it with the embedded engine.
//
// --profile runs one side once (the writer, or the raw loop formatting the same bytes) in the
// benchmark's own process, for a profiler to follow.
//
// Each side runs in a child process of its own (its peak memory, VmHWM, is its own; isql-fb's is
// that of its process), the four one after the other in each run; the figures are the medians of
// --repeat runs (5, 3 at a million rows), with the ratio of the medians and the range of the runs'
// own ratios. isql-fb writes its columns padded to their width, about three times the bytes.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "output/engine/FileTestoEsportazione.h"
#include "output/engine/SorgenteEsportazione.h"
#include "output/model/IstruzioniEsportazione.h"
#include "output/ui/TAvanzamentoForm.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"

#include <ibase.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

QByteArray sqlLotti(long rows) { return "SELECT * FROM LOTTIPEL WHERE ID <= " + QByteArray::number(rows) + " ORDER BY ID"; }

struct Misura {
    double ms = 0;
    long righe = 0;
    int ridisegni = 0;
    long picco = 0;   // KiB, the peak memory of the side's process
};

Misura nostro(const QString& database, const QString& file, long rows)
{
    QElapsedTimer t;
    t.start();
    lp::Database db;
    db.databaseName = database;
    db.params = bench::connectionParams();
    db.open();
    lp::Transaction tr(&db);
    db.setDefaultTransaction(&tr);
    const QStringList sql{QString::fromLatin1(sqlLotti(rows))};
    qint64 totale = 0;
    {
        lp::SqlStatement conteggio(&db, &tr);
        conteggio.sql = lp::IstruzioneConteggioEsportazione(sql);
        conteggio.execQuery();
        totale = conteggio.value(QStringLiteral("TOT")).toLongLong();
        conteggio.close();
    }
    lp::SorgenteEsportazione sorgente(db, tr, sql, std::vector<int>(256, 0));
    lp::TAvanzamentoForm avanzamento(nullptr);
    avanzamento.Mostra();
    Misura m;
    lp::ScriviTestoEsportazione(
        file, sorgente.colonne(), false, lp::ImpostazioniEsportazioneTesto{},
        [&](std::vector<lp::ValoreEsportazione>& v) { return sorgente.prossima(v, false); },
        [&](qint64 n) {
            avanzamento.Riga(n, totale);
            m.righe = long(n);
        });
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.ridisegni = avanzamento.Ridisegni();
    return m;
}

constexpr int kNota = 32768;

// The first characters of a text blob (at least `almeno`, or all of it when shorter) into nota:
// the blob opened, read a segment at a time until enough, and closed. Returns how many were read.
int primiCaratteri(bench::RawConnection& c, isc_tr_handle& tr, const XSQLVAR& v, char (&nota)[kNota], int almeno)
{
    ISC_STATUS_ARRAY st;
    isc_blob_handle blob = 0;
    isc_open_blob2(st, &c.db, &tr, &blob, reinterpret_cast<ISC_QUAD*>(v.sqldata), 0, nullptr);
    unsigned short letti = 0;
    int totale = 0;
    while (totale < almeno) {
        const ISC_STATUS r = isc_get_segment(st, &blob, &letti, (unsigned short)(kNota - totale), nota + totale);
        if (r != 0 && r != isc_segment)
            break;
        totale += letti;
    }
    isc_close_blob(st, &blob);
    return totale;
}

// The raw loop: the rows fetched on the client library with the notes they hold (each row's text
// blobs read as the loop formatting the bytes reads them), each row's line (the bytes the writer
// produced, read line by line from its file as the rows come) written as it comes.
Misura grezzo(const QString& database, const QString& riferimento, const QString& file, long rows)
{
    QElapsedTimer t;
    t.start();
    bench::RawConnection c(database.toLocal8Bit());
    Misura m;
    {
        FILE* in = std::fopen(QFile::encodeName(riferimento).constData(), "rb");
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        if (!in || !out)
            return m;
        char* riga = nullptr;
        size_t spazio = 0;
        auto copiaRiga = [&] {
            const ssize_t n = getdelim(&riga, &spazio, '\n', in);
            if (n > 0)
                std::fwrite(riga, 1, size_t(n), out);
        };
        bench::RawCursor cursore(c, sqlLotti(rows));
        copiaRiga();   // header
        char nota[kNota];
        const XSQLDA* da = cursore.da;
        while (cursore.fetch()) {
            ++m.righe;
            for (int i = 0; i < da->sqld; ++i)
                if ((da->sqlvar[i].sqltype & ~1) == SQL_BLOB && da->sqlvar[i].sqlsubtype == 1 && !cursore.isNull(i))
                    primiCaratteri(c, cursore.tr, da->sqlvar[i], nota, kNota);
            copiaRiga();
        }
        std::free(riga);
        std::fclose(in);
        std::fclose(out);
    }
    m.ms = double(t.nsecsElapsed()) / 1e6;
    return m;
}

// The raw loop that writes the same bytes itself: the rows fetched on the client library, each
// value turned into the writer's text in plain C++ (integers, the fifteen significant digits of a
// float with a decimal comma, dd/mm/yyyy dates, texts and the first characters of a note cut to the
// column's width, line breaks as blanks, trailing blanks dropped), one line a row.
Misura grezzoFormattato(const QString& database, const QByteArray& intestazione, const QString& file, long rows)
{
    QElapsedTimer t;
    t.start();
    bench::RawConnection c(database.toLocal8Bit());
    Misura m;
    {
        bench::RawCursor cursore(c, sqlLotti(rows));
        const XSQLDA* da = cursore.da;
        const int n = da->sqld;
        std::vector<int> larghezze(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            // The column's width: the declared length of a text, the default display width otherwise,
            // never less than its name.
            const int tipo = v.sqltype & ~1;
            int w = tipo == SQL_VARYING || tipo == SQL_TEXT ? v.sqllen
                  : tipo == SQL_SHORT ? 6 : tipo == SQL_LONG ? 11 : tipo == SQL_INT64 ? 15 : 10;
            larghezze[size_t(i)] = std::max(w, int(v.aliasname_length));
        }
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        std::fwrite(intestazione.constData(), 1, size_t(intestazione.size()), out);
        std::vector<char> riga;
        riga.reserve(4096);
        char nota[kNota];
        auto testo = [&](const char* p, int lunghezza, int w) {
            lunghezza = std::min(lunghezza, w);
            while (lunghezza > 0 && p[lunghezza - 1] == ' ')
                --lunghezza;
            for (int k = 0; k < lunghezza; ++k)
                riga.push_back(p[k] == '\r' || p[k] == '\n' ? ' ' : p[k]);
        };
        while (cursore.fetch()) {
            ++m.righe;
            riga.clear();
            for (int i = 0; i < n; ++i) {
                const XSQLVAR& v = da->sqlvar[i];
                const int w = larghezze[size_t(i)];
                if (!cursore.isNull(i)) {
                    char numero[64];
                    switch (v.sqltype & ~1) {
                    case SQL_VARYING: {
                        short lunghezza;
                        std::memcpy(&lunghezza, v.sqldata, 2);
                        testo(v.sqldata + 2, lunghezza, w);
                        break;
                    }
                    case SQL_TEXT: testo(v.sqldata, v.sqllen, w); break;
                    case SQL_SHORT: case SQL_LONG: {
                        const long valore = (v.sqltype & ~1) == SQL_SHORT ? *reinterpret_cast<short*>(v.sqldata)
                                                                          : *reinterpret_cast<ISC_LONG*>(v.sqldata);
                        auto r = std::to_chars(numero, numero + sizeof numero, valore);
                        testo(numero, int(r.ptr - numero), w);
                        break;
                    }
                    case SQL_DOUBLE: {
                        double valore;
                        std::memcpy(&valore, v.sqldata, 8);
                        auto r = std::to_chars(numero, numero + sizeof numero, valore, std::chars_format::general, 15);
                        for (char* q = numero; q != r.ptr; ++q)
                            if (*q == '.')
                                *q = ',';
                        testo(numero, int(r.ptr - numero), w);
                        break;
                    }
                    case SQL_TYPE_DATE: {
                        ISC_DATE giorni;
                        std::memcpy(&giorni, v.sqldata, 4);
                        struct tm data {};
                        isc_decode_sql_date(&giorni, &data);
                        std::snprintf(numero, sizeof numero, "%02d/%02d/%04d", data.tm_mday, data.tm_mon + 1,
                                      data.tm_year + 1900);
                        testo(numero, 10, w);
                        break;
                    }
                    case SQL_BLOB: {
                        const int totale = primiCaratteri(c, cursore.tr, v, nota, w);
                        testo(nota, totale, w);
                        break;
                    }
                    default: break;
                    }
                }
                if (i + 1 != n)
                    riga.push_back(';');
            }
            riga.push_back('\r');
            riga.push_back('\n');
            std::fwrite(riga.data(), 1, riga.size(), out);
        }
        std::fclose(out);
    }
    m.ms = double(t.nsecsElapsed()) / 1e6;
    return m;
}

// isql-fb writing the same SELECT to a new file (it appends to an existing one: the file is removed
// first); its peak memory is that of the isql-fb process.
Misura isql(const QString& database, const QString& file, long rows)
{
    QFile::remove(file);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), bench::password(), QStringLiteral("-o"), file,
                                        database});
    p.waitForStarted();
    p.write("SET HEADING OFF;\n" + sqlLotti(rows) + ";\nQUIT;\n");
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Misura m;
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.righe = rows;
    rusage figli{};
    getrusage(RUSAGE_CHILDREN, &figli);
    m.picco = figli.ru_maxrss;
    return m;
}

// Runs a side in a child process of its own and takes its peak memory (unless the side gives it).
Misura inProcesso(const std::function<Misura()>& lato)
{
    return bench::inChild<Misura>([&] {
        Misura m = lato();
        if (m.picco == 0)
            m.picco = bench::peakKiB();
        return m;
    });
}

QByteArray primaRiga(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 1000000);
    const QString folder = args.folder();
    const int repeat = args.repeat(rows);
    QDir().mkpath(folder);
    const QString database = args.databaseName(bench::lotTable(folder, rows));
    const QString ours = QDir(folder).filePath(QStringLiteral("LOTTIPEL.TXT"));
    const QString raw = QDir(folder).filePath(QStringLiteral("raw.txt"));
    const QString peer = QDir(folder).filePath(QStringLiteral("isql.txt"));
    const QString formatted = QDir(folder).filePath(QStringLiteral("formatted.txt"));

    const QString profilo = args.text("--profile", QString());
    if (profilo == QLatin1String("writer")) {
        const auto app = bench::offscreenApplication("export_text");
        const Misura m = nostro(database, ours, rows);
        std::printf("text export of %ld lots in the benchmark's own process: %.1f ms\n", m.righe, m.ms);
        return 0;
    }
    if (profilo == QLatin1String("formatting")) {
        const Misura m = grezzoFormattato(database, primaRiga(ours), formatted, rows);
        std::printf("raw loop formatting %ld lots in the benchmark's own process: %.1f ms\n", m.righe, m.ms);
        return 0;
    }
    // The writer's file is there before the first raw loop copies it.
    inProcesso([&] {
        const auto app = bench::offscreenApplication("export_text");
        return nostro(database, ours, rows);
    });
    const QByteArray intestazione = primaRiga(ours);
    bench::Series o, r, fm, q;
    Misura ultima;
    for (int volta = 0; volta < repeat; ++volta) {
        ultima = inProcesso([&] {
            const auto app = bench::offscreenApplication("export_text");
            return nostro(database, ours, rows);
        });
        o.add(ultima.ms, ultima.picco);
        const Misura b = inProcesso([&] { return grezzo(database, ours, raw, rows); });
        r.add(b.ms, b.picco);
        const Misura d = inProcesso([&] { return grezzoFormattato(database, intestazione, formatted, rows); });
        fm.add(d.ms, d.picco);
        const Misura c = inProcesso([&] { return isql(database, peer, rows); });
        q.add(c.ms, c.picco);
        std::printf("run %d of %d done\n", volta + 1, repeat);
        std::fflush(stdout);
    }
    const qint64 byte = QFile(ours).size(), byteIsql = QFile(peer).size();
    std::printf("text export of %ld lots (%lld bytes), %s, medians of %d runs, each side in a process of its own; "
                "%d repaints of \"Avanzamento\" in the writer's last run\n",
                rows, static_cast<long long>(byte), qPrintable(args.mode()), repeat, ultima.ridisegni);
    bench::printComparison("writer / raw loop copying its lines", o, r,
                           bench::sameBytes(ours, raw) ? QStringLiteral("same bytes") : QStringLiteral("NOT THE SAME BYTES"));
    bench::printComparison("writer / raw loop formatting", o, fm,
                           bench::sameBytes(ours, formatted) ? QStringLiteral("same bytes") : QStringLiteral("NOT THE SAME BYTES"));
    bench::printComparison("writer / isql-fb", o, q,
                           QStringLiteral("isql-fb writes x%1 the bytes (%2: its columns padded to their width)")
                               .arg(byte > 0 ? double(byteIsql) / double(byte) : 0.0, 0, 'f', 2)
                               .arg(byteIsql));
    return 0;
}
