// The advanced print of a result through the report library "CM32L6.DLL" as the query window's
// "&Stampa" drives it (the program's print of the result dataset: its rows, their count, the
// fields of each row with the running totals, the -998 page breaks, the options dialog answered
// to a PDF file, the preview), against the library alone fed the same rows from a raw fetch on
// the client library (the same fields, made by the same pure builders, and the same calls). The
// figure that matters is the peak memory: the library streams its pages, so a print whose peak
// grows with the rows holds them somewhere. The two PDFs' page texts (pdftotext) are compared.
//
//   bench_print_rows [--rows N] [--folder DIR] [--repeat N]
//
// Each side runs in a child process of its own (its peak memory, VmHWM, is its own); the figures
// are the medians of --repeat runs (5, 3 at a million rows), with the ratio of the medians and
// the range of the runs' own ratios. The result is the lot list, "SELECT * FROM LOTTIPEL WHERE
// ID <= N ORDER BY ID" (its 25 columns, a note on every tenth lot), ID, NUMEROPELLI and
// PREZZOACQUISTO totalled.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "engines/cm32l6/cm32l6.h"
#include "output/engine/StampaListLabel.h"
#include "output/report/CampiReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/report/StampaDaDataSet.h"
#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int ConTotale = 10;   // digit 4 of a column code: totalled at the end
constexpr int Anteprima = 512;  // the print options of the query window's print

QByteArray sqlStampa(long rows)
{
    return "SELECT * FROM LOTTIPEL WHERE ID <= " + QByteArray::number(rows) + " ORDER BY ID";
}

struct Result {
    double ms = 0;
    long peak = 0;
    long rows = 0;
};

// The options dialog answered with the PDF file, every other dialog (the preview) closed.
void rispondiPdf(const QString& pdf)
{
    lp::setModalDriver([pdf](QDialog& d) {
        if (d.objectName() != QLatin1String("DialogoOpzioniStampa"))
            return int(QDialog::Rejected);
        d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
        d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(pdf);
        return int(QDialog::Accepted);
    });
}

bool totalizzata(const QString& colonna)
{
    return colonna == QLatin1String("ID") || colonna == QLatin1String("NUMEROPELLI")
           || colonna == QLatin1String("PREZZOACQUISTO");
}

// The result's columns as the print defines them, with the three columns totalled.
std::vector<lp::ColonnaStampa> colonneStampa(const lp::DataSet& risultato)
{
    std::vector<int> codici(size_t(risultato.fieldCount()), 0);
    for (int i = 0; i < risultato.fieldCount(); ++i)
        if (totalizzata(risultato.field(i)->fieldName()))
            codici[size_t(risultato.field(i)->fieldNo())] = ConTotale;
    return lp::ColonneStampaDi(risultato, codici);
}

// The kind of a raw column as the data layer names it (the lot table's kinds).
lp::FieldKind tipoGrezzo(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT: return lp::FieldKind::SmallInt;
    case SQL_LONG: return lp::FieldKind::Integer;
    case SQL_DOUBLE: return lp::FieldKind::Float;
    case SQL_TYPE_DATE: return lp::FieldKind::Date;
    case SQL_BLOB: return v.sqlsubtype == 1 ? lp::FieldKind::Memo : lp::FieldKind::Blob;
    default: return lp::FieldKind::String;
    }
}

// The program's print of the open result, as the print command hands it to the library.
Result nostra(const QString& database, const QString& definizione, const QString& pdf, long rows)
{
    return bench::inChild<Result>([&] {
        const auto app = bench::offscreenApplication("print_rows");
        rispondiPdf(pdf);
        QElapsedTimer t;
        t.start();
        lp::Database db;
        db.databaseName = database;
        db.params = bench::connectionParams();
        db.open();
        lp::Transaction tr(&db);
        tr.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
        db.setDefaultTransaction(&tr);
        lp::Query risultato;
        risultato.database = &db;
        risultato.sql = QStringList{QString::fromLatin1(sqlStampa(rows))};
        risultato.open();
        lp::DatiStampaLST dati;
        dati.dataSet = &risultato;
        dati.risultatoServer = &risultato;
        dati.colonne = colonneStampa(risultato);
        dati.titolo = QStringLiteral("Lotti");
        dati.directoryLavoro = QFileInfo(definizione).absolutePath() + QLatin1Char('/');
        lp::ApriListLabel(nullptr)->StampaReportLstAvanzato(Anteprima, definizione, dati);
        Result r;
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::peakKiB();
        r.rows = rows;
        return r;
    });
}

// The library alone: the same rows fetched raw, each row's fields made by the same builders, the
// same calls in the same order.
Result libreria(const QString& database, const QString& definizione, const QString& pdf, long rows)
{
    return bench::inChild<Result>([&] {
        const auto app = bench::offscreenApplication("print_rows");
        rispondiPdf(pdf);
        QElapsedTimer t;
        t.start();
        lp::Library lib(QStringLiteral("CM32L6.DLL"));
#define VOCE(n) auto n = lib.resolveAs<n##Fn>(#n)
        VOCE(LlJobOpen); VOCE(LlJobClose); VOCE(LlSetOption); VOCE(LlSetDlgboxMode); VOCE(LlDefineVariableExtA);
        VOCE(LlDefineFieldExtA); VOCE(LlPrintWithBoxStartA); VOCE(LlPrintSetOption); VOCE(LlPrintOptionsDialogA);
        VOCE(LlPrint); VOCE(LlPrintFields); VOCE(LlPrintFieldsEnd); VOCE(LlPrintEnd); VOCE(LlPrintSetBoxTextA);
        VOCE(LlPreviewDisplayA); VOCE(LlPreviewDeleteFilesA);
#undef VOCE
        bench::RawConnection c(database.toLocal8Bit());
        bench::RawCursor cursore(c, sqlStampa(rows));
        const XSQLDA* da = cursore.da;
        const int n = da->sqld;
        std::vector<lp::ColonnaStampa> colonne;
        for (int i = 0; i < n; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            lp::ColonnaStampa col;
            col.nome = QString::fromLatin1(v.aliasname, v.aliasname_length);
            col.tipo = tipoGrezzo(v);
            col.codice = totalizzata(col.nome) ? ConTotale : 0;
            colonne.push_back(col);
        }
        // Each value as the program's row gives it: its text, its number, its date.
        lp::RigaCampiLST riga(static_cast<size_t>(n));
        std::vector<char> nota;
        auto leggi = [&] {
            for (int i = 0; i < n; ++i) {
                const XSQLVAR& v = da->sqlvar[i];
                lp::ValoreCampoLST& x = riga[size_t(i)];
                x = lp::ValoreCampoLST{};
                if (cursore.isNull(i))
                    continue;
                switch (v.sqltype & ~1) {
                case SQL_SHORT: case SQL_LONG: {
                    const long valore = (v.sqltype & ~1) == SQL_SHORT ? *reinterpret_cast<short*>(v.sqldata)
                                                                      : *reinterpret_cast<ISC_LONG*>(v.sqldata);
                    x.testo = lp::intToStr(valore);
                    x.numero = double(valore);
                    break;
                }
                case SQL_VARYING: {
                    short lunghezza;
                    std::memcpy(&lunghezza, v.sqldata, 2);
                    x.testo = lp::fromWin1252(v.sqldata + 2, lunghezza);
                    break;
                }
                case SQL_DOUBLE: {
                    std::memcpy(&x.numero, v.sqldata, 8);
                    x.testo = lp::NumeroDoppioLST(x.numero);
                    break;
                }
                case SQL_TYPE_DATE: {
                    struct tm data {};
                    isc_decode_sql_date(reinterpret_cast<ISC_DATE*>(v.sqldata), &data);
                    x.data = QDate(data.tm_year + 1900, data.tm_mon + 1, data.tm_mday);
                    x.testo = lp::dateToStr(x.data);
                    break;
                }
                case SQL_BLOB: {
                    ISC_QUAD id;
                    std::memcpy(&id, v.sqldata, sizeof id);
                    bench::readBlob(c, cursore.tr, id, nota);
                    x.testo = lp::fromWin1252(nota.data(), qsizetype(nota.size()));
                    break;
                }
                default: break;
                }
            }
        };
        const int job = LlJobOpen(CMBTLANG_DEFAULT);
        LlSetDlgboxMode(10);
        LlSetOption(job, LL_OPTION_MULTIPLE_TABLELINES, 1);
        lp::TotaliColonne totali{};
        const lp::StatoCampiLST stato{0, true, false};
        auto definisci = [&](auto definizione, const lp::CampiLST& campi) {
            for (const lp::CampoLST& c : campi)
                definizione(job, c.nome.toUtf8().constData(), c.contenuto.toUtf8().constData(), c.tipo, nullptr);
        };
        auto variabili = [&] { definisci(LlDefineVariableExtA, lp::VariabiliLSTAvanzata(true, QStringLiteral("Lotti"), QString())); };
        auto campi = [&](const lp::RigaCampiLST* riga) { definisci(LlDefineFieldExtA, lp::CampiLSTAvanzata(colonne, riga, stato, totali)); };
        auto stampaRiga = [&](const lp::RigaCampiLST* riga) {
            campi(riga);
            while (LlPrintFields(job) == LL_WRN_REPEAT_DATA) {
                variabili();
                LlPrint(job);
            }
        };
        const bool primaRiga = cursore.fetch();
        if (primaRiga)
            leggi();
        variabili();
        campi(primaRiga ? &riga : nullptr);
        const QByteArray file = definizione.toUtf8();
        Result r;
        const int esito = LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.constData(), Anteprima, LL_BOXTYPE_PROGRESS, 0,
                                               "Stampa in corso...");
        LlPrintSetOption(job, LL_PRNOPT_COPIES, LL_COPIES_DEFAULT);
        if (esito != LL_OK || LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa") != LL_OK)
            return r;
        totali.fill({});
        LlPrint(job);
        int mostrato = -1;
        for (long k = 1; primaRiga && (k == 1 || cursore.fetch()); ++k) {
            if (k > 1)
                leggi();
            if (const int p = int(std::lround(double(k) / double(rows) * 100)); p != mostrato) {
                LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...", p);
                mostrato = p;
            }
            stampaRiga(&riga);
            r.rows = k;
        }
        stampaRiga(nullptr);
        while (LlPrintFieldsEnd(job) == LL_WRN_REPEAT_DATA) {
        }
        LlPrintEnd(job, 0);
        LlPreviewDisplayA(job, file.constData(), "", 0);
        LlPreviewDeleteFilesA(job, file.constData(), "");
        LlJobClose(job);
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::peakKiB();
        return r;
    });
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long rows = args.number("--rows", 100000);
    const QString folder = args.folder();
    const int repeat = args.repeat(rows);
    QDir().mkpath(folder);
    const QString database = bench::lotTable(folder, rows);
    const QString definizione = QDir(folder).filePath(QStringLiteral("print-rows.lst"));
    const QString pdfNostro = QDir(folder).filePath(QStringLiteral("print-ours.pdf"));
    const QString pdfLibreria = QDir(folder).filePath(QStringLiteral("print-library.pdf"));
    // The definition the print command generates for the result.
    bench::inChild<bool>([&] {
        const auto app = bench::offscreenApplication("print_rows");
        lp::Database db;
        db.databaseName = database;
        db.params = bench::connectionParams();
        db.open();
        lp::Transaction tr(&db);
        db.setDefaultTransaction(&tr);
        lp::Query risultato;
        risultato.database = &db;
        risultato.sql = QStringList{QString::fromLatin1(sqlStampa(rows))};
        risultato.open();
        lp::DatiReportLST dati;
        dati.colonne = colonneStampa(risultato);
        lp::StatoReportQuery stato;
        lp::CreaFileLSTAvanzato(definizione, dati, lp::OpzioniReportLST{}, stato);
        return true;
    });

    bench::Series o, l;
    for (int volta = 0; volta < repeat; ++volta) {
        const Result a = nostra(database, definizione, pdfNostro, rows);
        o.add(a.ms, a.peak);
        const Result b = libreria(database, definizione, pdfLibreria, rows);
        l.add(b.ms, b.peak);
        std::printf("run %d of %d done\n", volta + 1, repeat);
        std::fflush(stdout);
    }
    const QString testoNostro = QDir(folder).filePath(QStringLiteral("print-ours.txt"));
    const QString testoLibreria = QDir(folder).filePath(QStringLiteral("print-library.txt"));
    const bool letti = bench::pdfPageText(pdfNostro, testoNostro) && bench::pdfPageText(pdfLibreria, testoLibreria);
    std::printf("advanced print of %ld rows to PDF (%lld bytes), medians of %d runs, each side in a process of its own\n",
                rows, static_cast<long long>(QFile(pdfNostro).size()), repeat);
    bench::printComparison("print command / library alone fed the same rows", o, l,
                           !letti ? QStringLiteral("page text not compared (no pdftotext)")
                           : bench::sameBytes(testoNostro, testoLibreria) ? QStringLiteral("same page text")
                                                                          : QStringLiteral("PAGE TEXT DIFFERENT"));
    return 0;
}
