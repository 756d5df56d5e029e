// The advanced print of the lot list to a PDF file through the report library "CM32L6.DLL",
// loaded by name and driven as the program drives it (fields per row, running total, -998 page
// breaks, the options dialog answered to a PDF file), against a plain QPdfWriter loop that draws
// the same pages: title, header row, rows, totals row, page number and the cells' frames, with
// the same fonts and paper. The two files' page texts (pdftotext) are compared.
//
//   bench_cm32l6_pdf [--rows N] [--folder DIR] [--repeat N] [--profile library|loop]
//
// Each measurement runs in a child process of its own (its peak memory, VmHWM, is its own); the
// figures are the medians of --repeat runs (5, 3 at a million rows). The library's peak is also
// given for a tenth of the rows, to show that it stays flat. --profile runs one side once in the
// benchmark's own process, for a profiler (valgrind, heaptrack) to follow.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "engines/cm32l6/cm32l6.h"
#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// Prints the same invented lots to PDF in two ways and compares time, peak memory and file size.
// main first writes the project file KBXTemp.lst, which libreria opens by the same path, so that
// step has to come before both library runs. libreria and cicloPdf each do all their work in a
// child and hand back a Result, and both build their rows from contenitore, peso and decimale, so
// the row texts match. The runs share only the folder: the second library run writes to the same
// PDF name as the first, whose size has been read by then.
struct Result {
    double ms = 0;
    long peak = 0;
    long pages = 0;
    long bytes = 0;
};

// Row 42 gives "CONT-0000042": zeros pad the number to seven digits, and a longer number is kept
// whole.
QString contenitore(long i) { return QStringLiteral("CONT-%1").arg(i, 7, 10, QLatin1Char('0')); }
// Weights go from 3 (i a multiple of 997) to 10212 (remainder 996) in quarter steps; row 1 weighs
// 13.25. Quarters are exact in a double, so the running total gathers no rounding error.
double peso(long i) { return double(i % 997) * 10.25 + 3; }
// Comma for the decimals and no thousands separator: 13.25 becomes "13,25".
QString decimale(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

// The library's side, in this process.
Result libreriaQui(const QString& cartella, long righe, const QString& nome)
{
    {
        const auto app = bench::offscreenApplication("cm32l6_pdf");
        QElapsedTimer t;
        t.start();
        const QString pdf = QDir(cartella).filePath(nome);
        lp::setModalDriver([&](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(pdf);
            return int(QDialog::Accepted);
        });
        lp::Library lib(QStringLiteral("CM32L6.DLL"));
#define VOCE(n) auto n = lib.resolveAs<n##Fn>(#n)
        VOCE(LlJobOpen); VOCE(LlJobClose); VOCE(LlSetOption); VOCE(LlDefineVariableExtA); VOCE(LlDefineFieldExtA);
        VOCE(LlPrintWithBoxStartA); VOCE(LlPrintOptionsDialogA); VOCE(LlPrint); VOCE(LlPrintFields);
        VOCE(LlPrintFieldsEnd); VOCE(LlPrintEnd); VOCE(LlPrintSetBoxTextA);
#undef VOCE
        const int job = LlJobOpen(CMBTLANG_DEFAULT);
        LlSetOption(job, LL_OPTION_MULTIPLE_TABLELINES, 1);
        auto variabili = [&] {
            LlDefineVariableExtA(job, "NumeraPagine", "Si", LL_TEXT, nullptr);
            LlDefineVariableExtA(job, "Titolo", "Lotti", LL_TEXT, nullptr);
            LlDefineVariableExtA(job, "Note", "", LL_TEXT, nullptr);
        };
        double totale = 0;
        auto campi = [&](long i, bool riga) {
            LlDefineFieldExtA(job, "NUMERO", riga ? QByteArray::number(qlonglong(i)).constData() : "", LL_NUMBER, nullptr);
            LlDefineFieldExtA(job, "CONTENITORE", riga ? contenitore(i).toLatin1().constData() : "", LL_TEXT, nullptr);
            LlDefineFieldExtA(job, "PESO", riga ? decimale(peso(i)).toLatin1().constData() : "", LL_NUMBER, nullptr);
            LlDefineFieldExtA(job, "TipoRiga", riga ? "DETTAGLI" : "TOTALI", LL_TEXT, nullptr);
            LlDefineFieldExtA(job, "Totale.PESO", decimale(totale).toLatin1().constData(), LL_NUMBER, nullptr);
        };
        auto stampaRiga = [&] {
            while (LlPrintFields(job) == LL_WRN_REPEAT_DATA) {
                variabili();
                LlPrint(job);
            }
        };
        variabili();
        campi(1, true);
        const QByteArray file = QDir(cartella).filePath(QStringLiteral("KBXTemp.lst")).toUtf8();
        Result r;
        if (LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.constData(), LL_PRINT_PREVIEW, LL_BOXTYPE_PROGRESS, 0,
                                 "Stampa in corso...") != LL_OK
            || LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa") != LL_OK)
            return r;
        LlPrint(job);
        for (long i = 1; i <= righe; ++i) {
            LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...", int(i * 100 / righe));
            totale += peso(i);
            campi(i, true);
            stampaRiga();
        }
        campi(0, false);
        stampaRiga();
        while (LlPrintFieldsEnd(job) == LL_WRN_REPEAT_DATA) {
        }
        LlPrintEnd(job, 0);
        LlJobClose(job);
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::peakKiB();
        r.bytes = long(QFile(pdf).size());
        return r;
    }
}

Result libreria(const QString& cartella, long righe, const QString& nome)
{
    return bench::inChild<Result>([&] { return libreriaQui(cartella, righe, nome); });
}

// The floor's page, in thousandths of a millimetre as the definition gives it: the title and the
// page number in their text objects (12 points), the list's header row and rows (8 points, the
// totals row bold) in cells of the definition's widths with their inner spaces, each row as high
// as its font's line (1.2 times its size) plus the spaces above and below.
namespace pagina {
constexpr double PuntiPerScm = 72.0 / 25400.0;
constexpr int Sinistra = 11600, Alto = 27400, Basso = 269400;
constexpr int Colonne[] = {16000, 40000, 24000};
constexpr int SpazioX = 1000, SpazioY = 500;
constexpr int Riga = 3387 + 2 * SpazioY;   // lround(8 * 1.2 / PuntiPerScm) + the spaces
constexpr int TitoloX = 12200, TitoloY = 7900, TitoloAlto = 5500;
constexpr int NumeroX = 161600, NumeroY = 276700, NumeroAlto = 7400;
} // namespace pagina

// "1.234,50": two decimals, thousands grouped by ".".
QString decimaleRaggruppato(double v)
{
    const long long centesimi = std::llround(std::abs(v) * 100);
    QString intero = QString::number(centesimi / 100);
    for (qsizetype i = intero.size() - 3; i > 0; i -= 3)
        intero.insert(i, QLatin1Char('.'));
    return (v < 0 ? QStringLiteral("-") : QString()) + intero + QLatin1Char(',') +
           QStringLiteral("%1").arg(centesimi % 100, 2, 10, QLatin1Char('0'));
}

// The plain loop: QPdfWriter at the library's resolution on the same paper, every page with the
// title, the header row, the rows, the page number and the cells' frames (a line above each row,
// as the definition frames a cell on its left, top and right, and one vertical line a column edge
// down the page's rows), the totals row at the end; texts drawn at their baseline, placed by the
// font's metrics.
Result cicloPdfQui(const QString& cartella, long righe)
{
    {
        const auto app = bench::offscreenApplication("cm32l6_pdf");
        using namespace pagina;
        QElapsedTimer t;
        t.start();
        const QString pdf = QDir(cartella).filePath(QStringLiteral("ciclo.pdf"));
        QPdfWriter writer(pdf);
        const int risoluzione = 1200;
        writer.setResolution(risoluzione);
        writer.setCreator(QStringLiteral("LottiPel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        const double punti = risoluzione / 72.0;
        const double scala = PuntiPerScm * punti;   // device units per thousandth of a millimetre
        auto x = [&](double scm) { return scm * scala; };   // the definition's coordinates on the page
        auto y = x;
        auto carattere = [](double dimensione, bool grassetto) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(dimensione);
            f.setBold(grassetto);
            f.setKerning(false);
            return f;
        };
        const QFont titolo = carattere(12, false), cella = carattere(8, false), totale = carattere(8, true);
        const QFontMetricsF mTitolo(titolo, &writer), mCella(cella, &writer), mTotale(totale, &writer);
        // The baseline of a text centred in a band of height h from top.
        auto base = [&](const QFontMetricsF& m, double top, double h) { return top + (h - m.height()) / 2 + m.ascent(); };
        p.setPen(QPen(Qt::black, 0.3 * punti));
        int bordi[4] = {Sinistra, 0, 0, 0};
        for (int i = 0; i < 3; ++i)
            bordi[i + 1] = bordi[i] + Colonne[i];
        // One row's texts: left-aligned unless right is set for that cell.
        auto rigaTesti = [&](int top, const QFontMetricsF& m, const QString (&testi)[3], const bool (&destra)[3]) {
            const double b = base(m, y(top + SpazioY), (Riga - 2 * SpazioY) * scala);
            for (int i = 0; i < 3; ++i) {
                if (testi[i].isEmpty())
                    continue;
                const double da = x(bordi[i] + SpazioX), a = x(bordi[i + 1] - SpazioX);
                p.drawText(QPointF(destra[i] ? a - m.horizontalAdvance(testi[i]) : da, b), testi[i]);
            }
        };
        Result r;
        int yRiga = Alto;
        auto apriPagina = [&] {
            ++r.pages;
            p.setFont(titolo);
            p.drawText(QPointF(x(TitoloX), base(mTitolo, y(TitoloY), TitoloAlto * scala)), QStringLiteral("Lotti"));
            p.drawText(QPointF(x(NumeroX), base(mTitolo, y(NumeroY), NumeroAlto * scala)),
                       QStringLiteral("Pagina n° %1").arg(r.pages));
            p.setFont(cella);
            rigaTesti(Alto, mCella, {QStringLiteral("NUMERO"), QStringLiteral("CONTENITORE"), QStringLiteral("PESO")},
                      {false, false, false});
            p.drawLine(QPointF(x(Sinistra), y(Alto)), QPointF(x(bordi[3]), y(Alto)));
            yRiga = Alto + Riga;
        };
        auto chiudiPagina = [&] {
            for (const int b : bordi)
                p.drawLine(QPointF(x(b), y(Alto)), QPointF(x(b), y(yRiga)));
        };
        auto riga = [&](const QFont& f, const QFontMetricsF& m, const QString (&testi)[3]) {
            if (yRiga + Riga > Basso) {
                chiudiPagina();
                writer.newPage();
                apriPagina();
            }
            p.setFont(f);
            rigaTesti(yRiga, m, testi, {true, false, true});
            p.drawLine(QPointF(x(Sinistra), y(yRiga)), QPointF(x(bordi[3]), y(yRiga)));
            yRiga += Riga;
        };
        apriPagina();
        double somma = 0;
        for (long i = 1; i <= righe; ++i) {
            somma += peso(i);
            riga(cella, mCella, {QString::number(i), contenitore(i), decimaleRaggruppato(peso(i))});
        }
        riga(totale, mTotale, {QString(), QString(), decimaleRaggruppato(somma)});
        chiudiPagina();
        p.end();
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::peakKiB();
        r.bytes = long(QFile(pdf).size());
        return r;
    }
}

Result cicloPdf(const QString& cartella, long righe)
{
    return bench::inChild<Result>([&] { return cicloPdfQui(cartella, righe); });
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long righe = args.number("--rows", 100000);
    const int repeat = args.repeat(righe);
    QTemporaryDir temporanea;
    const QString cartella = args.text("--folder", temporanea.path());
    QDir().mkpath(cartella);
    bench::inChild<bool>([&] {
        const auto app = bench::offscreenApplication("cm32l6_pdf");
        lp::DatiReportLST dati;
        dati.colonne = {lp::ColonnaStampa{QStringLiteral("NUMERO"), {}, lp::FieldKind::Integer, 0, 8, true, 0},
                        lp::ColonnaStampa{QStringLiteral("CONTENITORE"), {}, lp::FieldKind::String, 20, 20, true, 0},
                        lp::ColonnaStampa{QStringLiteral("PESO"), {}, lp::FieldKind::Float, 0, 12, true, 11}};
        lp::StatoReportQuery stato;
        lp::CreaFileLSTAvanzato(QDir(cartella).filePath(QStringLiteral("KBXTemp.lst")), dati, lp::OpzioniReportLST{}, stato);
        return true;
    });

    if (const QString lato = args.text("--profile", QString()); !lato.isEmpty()) {
        const bool diLibreria = lato == QLatin1String("library");
        if (!diLibreria && lato != QLatin1String("loop")) {
            std::fprintf(stderr, "--profile: library or loop\n");
            return 2;
        }
        const Result r = diLibreria ? libreriaQui(cartella, righe, QStringLiteral("libreria.pdf")) : cicloPdfQui(cartella, righe);
        std::printf("%s alone, %ld rows, in this process: %.1f ms, peak %ld KiB, %ld bytes\n",
                    diLibreria ? "CM32L6" : "plain QPdfWriter loop", righe, r.ms, r.peak, r.bytes);
        return 0;
    }

    bench::Series ciclo, lib, decimo;
    Result ultimoCiclo, ultimaLib;
    for (int volta = 0; volta < repeat; ++volta) {
        ultimoCiclo = cicloPdf(cartella, righe);
        ciclo.add(ultimoCiclo.ms, ultimoCiclo.peak);
        const Result d = libreria(cartella, righe / 10, QStringLiteral("decimo.pdf"));
        decimo.add(d.ms, d.peak);
        ultimaLib = libreria(cartella, righe, QStringLiteral("libreria.pdf"));
        lib.add(ultimaLib.ms, ultimaLib.peak);
        std::printf("run %d of %d done\n", volta + 1, repeat);
        std::fflush(stdout);
    }
    const QString testoLib = QDir(cartella).filePath(QStringLiteral("libreria.txt"));
    const QString testoCiclo = QDir(cartella).filePath(QStringLiteral("ciclo.txt"));
    const bool letti = bench::pdfPageText(QDir(cartella).filePath(QStringLiteral("libreria.pdf")), testoLib) &&
                       bench::pdfPageText(QDir(cartella).filePath(QStringLiteral("ciclo.pdf")), testoCiclo);
    const long pagine = ultimoCiclo.pages;
    std::printf("advanced print of %ld rows to PDF, %ld pages, medians of %d runs, each in a process of its own\n", righe,
                pagine, repeat);
    bench::printComparison("CM32L6 / plain QPdfWriter loop", lib, ciclo,
                           QStringLiteral("%1 pages/s (floor %2 pages/s), %3 bytes (floor %4); page text %5")
                               .arg(lib.medianMs() > 0 ? pagine * 1000.0 / lib.medianMs() : 0, 0, 'f', 0)
                               .arg(ciclo.medianMs() > 0 ? pagine * 1000.0 / ciclo.medianMs() : 0, 0, 'f', 0)
                               .arg(ultimaLib.bytes)
                               .arg(ultimoCiclo.bytes)
                               .arg(!letti ? QStringLiteral("not compared (no pdftotext)")
                                    : bench::sameBytes(testoLib, testoCiclo) ? QStringLiteral("the same")
                                                                              : QStringLiteral("DIFFERENT")));
    bench::printAlone("CM32L6, a tenth of the rows", decimo,
                      QStringLiteral("peak of all the rows against a tenth: x%1 (flat: 1.00)")
                          .arg(decimo.medianPeakKiB() > 0 ? lib.medianPeakKiB() / decimo.medianPeakKiB() : 0, 0, 'f', 2));
    return 0;
}
