// The text export of the lot list as the query window's "&Esporta" writes it (the count
// statement, a statement run afresh, the "Avanzamento" window, the text writer's lines into a
// temporary file renamed at the end) against a raw loop on the client library that fetches the
// same rows and writes the same bytes (made beforehand), against a raw loop that makes the same
// bytes itself from the fetched values in plain C++, and against isql-fb writing the same SELECT
// to a file.
//
//   bench_export_text [--rows N] [--folder DIR]
//
// Each is run twice, the better time kept; figures are printed as times and ratios against the
// raw loop of the same run.

#include "bench/support/BenchSupport.h"
#include "output/engine/FileTestoEsportazione.h"
#include "output/engine/SorgenteEsportazione.h"
#include "output/model/IstruzioniEsportazione.h"
#include "output/ui/TAvanzamentoForm.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

QByteArray sqlLotti(long rows) { return "SELECT * FROM LOTTIPEL WHERE ID <= " + QByteArray::number(rows) + " ORDER BY ID"; }

struct Misura {
    double ms = 0;
    long righe = 0;
    int ridisegni = 0;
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

// The raw loop: the rows fetched on the client library, each row's line (the bytes the writer
// produced, read beforehand) written as it comes.
Misura grezzo(const QString& database, const QByteArray& byte, const QString& file, long rows)
{
    std::vector<qsizetype> inizi{0};
    for (qsizetype p = byte.indexOf("\r\n"); p >= 0; p = byte.indexOf("\r\n", p + 2))
        inizi.push_back(p + 2);
    QElapsedTimer t;
    t.start();
    bench::RawConnection c(database.toLocal8Bit());
    Misura m;
    {
        bench::RawCursor cursore(c, sqlLotti(rows));
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        std::fwrite(byte.constData(), 1, size_t(inizi.size() > 1 ? inizi[1] : byte.size()), out);   // header
        while (cursore.fetch()) {
            ++m.righe;
            const size_t r = size_t(m.righe);
            if (r + 1 < inizi.size())
                std::fwrite(byte.constData() + inizi[r], 1, size_t(inizi[r + 1] - inizi[r]), out);
        }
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
        ISC_STATUS_ARRAY st;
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
        char nota[32768];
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
                        isc_blob_handle blob = 0;
                        isc_open_blob2(st, &c.db, &cursore.tr, &blob, reinterpret_cast<ISC_QUAD*>(v.sqldata), 0, nullptr);
                        unsigned short letti = 0;
                        int totale = 0;
                        while (totale < w) {
                            const ISC_STATUS r = isc_get_segment(st, &blob, &letti, sizeof nota - totale, nota + totale);
                            if (r != 0 && r != isc_segment)
                                break;
                            totale += letti;
                        }
                        isc_close_blob(st, &blob);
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

Misura isql(const QString& database, const QString& file, long rows)
{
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
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long rows = 1000000;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toLong();
        else if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
    }
    QDir().mkpath(folder);
    const QString database = bench::lotTable(folder, rows);
    const QString ours = QDir(folder).filePath(QStringLiteral("LOTTIPEL.TXT"));
    const QString raw = QDir(folder).filePath(QStringLiteral("raw.txt"));
    const QString peer = QDir(folder).filePath(QStringLiteral("isql.txt"));
    const QString formatted = QDir(folder).filePath(QStringLiteral("formatted.txt"));

    Misura o, r, fm, q;
    for (int volta = 0; volta < 2; ++volta) {
        const Misura a = nostro(database, ours, rows);
        QFile f(ours);
        f.open(QIODevice::ReadOnly);
        const QByteArray byte = f.readAll();
        const Misura b = grezzo(database, byte, raw, rows);
        const Misura d = grezzoFormattato(database, byte.left(byte.indexOf("\r\n") + 2), formatted, rows);
        const Misura c = isql(database, peer, rows);
        if (volta == 0 || d.ms < fm.ms)
            fm = d;
        if (volta == 0 || a.ms < o.ms)
            o = a;
        if (volta == 0 || b.ms < r.ms)
            r = b;
        if (volta == 0 || c.ms < q.ms)
            q = c;
    }
    const bool uguali = QFile(ours).size() == QFile(raw).size();
    std::printf("text export of %ld lots (%lld bytes)\n", rows, static_cast<long long>(QFile(ours).size()));
    std::printf("  program's writer  %9.0f ms  rows %ld, %d repaints of \"Avanzamento\"\n", o.ms, o.righe, o.ridisegni);
    std::printf("  raw loop          %9.0f ms  rows %ld, same bytes: %s\n", r.ms, r.righe, uguali ? "yes" : "NO");
    const bool formattatoUguale = [&] {
        QFile a(ours), b(formatted);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        return a.readAll() == b.readAll();
    }();
    std::printf("  raw formatting    %9.0f ms  rows %ld, same bytes: %s\n", fm.ms, fm.righe, formattatoUguale ? "yes" : "NO");
    std::printf("  isql-fb           %9.0f ms  (%lld bytes)\n", q.ms, static_cast<long long>(QFile(peer).size()));
    std::printf("  ratio writer / raw loop  %.2f\n", o.ms / r.ms);
    std::printf("  ratio writer / raw formatting  %.2f\n", o.ms / fm.ms);
    std::printf("  ratio writer / isql-fb   %.2f\n", o.ms / q.ms);
    return 0;
}
