// The advanced print of the lot list to a PDF file through the report library "CM32L6.DLL",
// loaded by name and driven as the program drives it (fields per row, running total, -998 page
// breaks, the options dialog answered to a PDF file), against a plain loop that writes the same
// rows' texts with QPdfWriter, a page of lines at a time.
//
//   bench_cm32l6_pdf [--rows N] [--folder DIR]        (QT_QPA_PLATFORM=offscreen)
//
// Each measurement runs in a child process of its own (its peak memory, VmHWM, is its own); the
// library's peak is also given for a tenth of the rows, to show that it stays flat.

#include "bench/support/BenchSupport.h"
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
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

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

// If the print start or the options dialog does not answer LL_OK, the Result comes back with every
// field zero, and main prints 0 ms and 0 KiB for that run.
Result libreria(const QString& cartella, long righe)
{
    return bench::inChild<Result>([&] {
        QElapsedTimer t;
        t.start();
        const QString pdf = QDir(cartella).filePath(QStringLiteral("libreria.pdf"));
        // Has to be in place before LlPrintOptionsDialogA, which would otherwise have nobody to
        // answer it. The two object names must match the dialog's widgets, since the pointers
        // found are used directly.
        lp::setModalDriver([&](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"))->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(pdf);
            return int(QDialog::Accepted);
        });
        lp::Library lib(QStringLiteral("CM32L6.DLL"));
// VOCE(LlPrint) declares a local LlPrint of type LlPrintFn, resolved from the library by that same
// name. The calls below go through these pointers, so lib has to stay alive until the job is
// closed.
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
        // With riga false the row's own fields are emptied and TipoRiga becomes "TOTALI", while
        // Totale.PESO carries the running total in both cases. The temporary byte arrays live only
        // until each call ends.
        auto campi = [&](long i, bool riga) {
            LlDefineFieldExtA(job, "NUMERO", riga ? QByteArray::number(qlonglong(i)).constData() : "", LL_NUMBER, nullptr);
            LlDefineFieldExtA(job, "CONTENITORE", riga ? contenitore(i).toLatin1().constData() : "", LL_TEXT, nullptr);
            LlDefineFieldExtA(job, "PESO", riga ? decimale(peso(i)).toLatin1().constData() : "", LL_NUMBER, nullptr);
            LlDefineFieldExtA(job, "TipoRiga", riga ? "DETTAGLI" : "TOTALI", LL_TEXT, nullptr);
            LlDefineFieldExtA(job, "Totale.PESO", decimale(totale).toLatin1().constData(), LL_NUMBER, nullptr);
        };
        // LL_WRN_REPEAT_DATA means the row did not fit: a new page is started and the same row is
        // tried again. Its fields are still defined, so the weight is not added to the total a
        // second time.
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
            // Percentage done: row 50000 of 100000 gives 50. With righe at 0 the loop is not
            // entered, so there is no division by zero.
            LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...", int(i * 100 / righe));
            // Added before campi, so that the total defined with a row already includes that row.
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
        r.peak = bench::statusKiB("VmHWM:");
        r.bytes = long(QFile(pdf).size());
        return r;
    });
}

// The floor for the comparison: three texts a row at fixed places, with no project file and no
// layout to work out.
Result cicloPdf(const QString& cartella, long righe)
{
    return bench::inChild<Result>([&] {
        QElapsedTimer t;
        t.start();
        const QString pdf = QDir(cartella).filePath(QStringLiteral("ciclo.pdf"));
        QPdfWriter writer(pdf);
        // Resolution and page layout are set before the painter opens the first page, which takes
        // its size from them.
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8);
        p.setFont(font);
        // Device units per point, about 16.67 at 1200 dpi, so the positions below can be written
        // in points from the page corner.
        const double scala = 1200.0 / 72.0;
        // Rows are 13.6 points apart from 80 down, so the 54th starts at 800.8 on a page about 842
        // high. Row 55 gives n = 0 and opens a new page.
        const int perPagina = 54;
        Result r{0, 0, 1, 0};
        double totale = 0;
        for (long i = 1; i <= righe; ++i) {
            const long n = (i - 1) % perPagina;
            if (i > 1 && n == 0) {
                writer.newPage();
                ++r.pages;
            }
            totale += peso(i);
            const double y = (80 + n * 13.6) * scala;
            p.drawText(QRectF(33 * scala, y, 45 * scala, 13 * scala), Qt::AlignRight | Qt::AlignVCenter, QString::number(i));
            p.drawText(QRectF(80 * scala, y, 110 * scala, 13 * scala), Qt::AlignLeft | Qt::AlignVCenter, contenitore(i));
            p.drawText(QRectF(195 * scala, y, 65 * scala, 13 * scala), Qt::AlignRight | Qt::AlignVCenter, decimale(peso(i)));
        }
        p.drawText(QRectF(195 * scala, 800 * scala, 65 * scala, 13 * scala), Qt::AlignRight, decimale(totale));
        // Ending the painter completes the PDF, so its writing is inside the time and the size
        // read below is the final one.
        p.end();
        r.ms = double(t.nsecsElapsed()) / 1e6;
        r.peak = bench::statusKiB("VmHWM:");
        r.bytes = long(QFile(pdf).size());
        return r;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    long righe = 100000;
    QString cartella;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--rows"))
            righe = a[i + 1].toLong();
        else if (a[i] == QLatin1String("--folder"))
            cartella = a[i + 1];
    }
    // Declared here so that the folder outlives every run; it is removed with its files when main
    // returns.
    QTemporaryDir temporanea;
    if (cartella.isEmpty())
        cartella = temporanea.path();
    lp::DatiReportLST dati;
    // The column names must be those campi defines for each row, since the project refers to its
    // fields by name.
    dati.colonne = {lp::ColonnaStampa{QStringLiteral("NUMERO"), {}, lp::FieldKind::Integer, 0, 8, true, 0},
                    lp::ColonnaStampa{QStringLiteral("CONTENITORE"), {}, lp::FieldKind::String, 20, 20, true, 0},
                    lp::ColonnaStampa{QStringLiteral("PESO"), {}, lp::FieldKind::Float, 0, 12, true, 11}};
    lp::StatoReportQuery stato;
    lp::CreaFileLSTAvanzato(QDir(cartella).filePath(QStringLiteral("KBXTemp.lst")), dati, lp::OpzioniReportLST{}, stato);

    const Result ciclo = cicloPdf(cartella, righe);
    const Result lib = libreria(cartella, righe);
    const Result decimo = libreria(cartella, righe / 10);
    std::printf("rows %ld\n", righe);
    std::printf("plain QPdfWriter loop : %9.0f ms  peak %7ld KiB  %9ld bytes\n", ciclo.ms, ciclo.peak, ciclo.bytes);
    std::printf("CM32L6 advanced print : %9.0f ms  peak %7ld KiB  %9ld bytes\n", lib.ms, lib.peak, lib.bytes);
    std::printf("CM32L6, a tenth       : %9.0f ms  peak %7ld KiB\n", decimo.ms, decimo.peak);
    std::printf("time ratio library / loop: %.2f\n", ciclo.ms > 0 ? lib.ms / ciclo.ms : 0.0);
    // A value near 1 means the peak does not grow with the rows.
    std::printf("peak ratio all rows / a tenth: %.2f\n", decimo.peak > 0 ? double(lib.peak) / decimo.peak : 0.0);
    return 0;
}
