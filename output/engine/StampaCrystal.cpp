/*
 * Prints Crystal templates by calling the engine's functions through pointers found at run time.
 * One MotoreCrystal serves the whole process and is created on first use, by whichever function
 * asks for it first. Both print functions follow the same path: they convert their paths, check
 * that the engine is ready, open a job, point its tables at the given files, choose the output
 * window, start the job and close it. ApriMotoreCrystal makes the engine's opening call and counts
 * it.
 */
#include "output/engine/StampaCrystal.h"

#include "engines/crpe/crpe32.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Library.h"
#include "platform/Paths.h"

#include <QWidget>
#include <cstring>

namespace lp {

namespace {

// The loaded library and its seven entry points. pronto becomes true only when all seven were
// found, so one check of it covers every pointer.
struct MotoreCrystal {
    Library libreria;
    bool pronto = false;
    PEOpenEngineFn OpenEngine = nullptr;
    PEOpenPrintJobFn OpenPrintJob = nullptr;
    PESetNthTableLocationFn SetNthTableLocation = nullptr;
    PESetFormulaFn SetFormula = nullptr;
    PEOutputToWindowFn OutputToWindow = nullptr;
    PEStartPrintJobFn StartPrintJob = nullptr;
    PEClosePrintJobFn ClosePrintJob = nullptr;

    MotoreCrystal()
    {
        // pronto stays false and the pointers null; as the object is created only once, a failed
        // load is not tried again in this process.
        if (!libreria.load(QStringLiteral("crpe32.dll")))
            return;
        OpenEngine = libreria.resolveAs<PEOpenEngineFn>("PEOpenEngine");
        OpenPrintJob = libreria.resolveAs<PEOpenPrintJobFn>("PEOpenPrintJob");
        SetNthTableLocation = libreria.resolveAs<PESetNthTableLocationFn>("PESetNthTableLocation");
        SetFormula = libreria.resolveAs<PESetFormulaFn>("PESetFormula");
        OutputToWindow = libreria.resolveAs<PEOutputToWindowFn>("PEOutputToWindow");
        StartPrintJob = libreria.resolveAs<PEStartPrintJobFn>("PEStartPrintJob");
        ClosePrintJob = libreria.resolveAs<PEClosePrintJobFn>("PEClosePrintJob");
        pronto = OpenEngine && OpenPrintJob && SetNthTableLocation && SetFormula && OutputToWindow && StartPrintJob
                 && ClosePrintJob;
    }
};

// Shared by ApriMotoreCrystal, which raises it, and AperturaMotoreCrystal, which reads it.
int& aperture()
{
    static int n = 0;
    return n;
}

// Never destroyed: the engine's windows may outlive everything else.
MotoreCrystal& motore()
{
    static MotoreCrystal* m = new MotoreCrystal;
    return *m;
}

// The text as the engine's calls take it, zero-terminated; refused when it does not fit.
QByteArray TestoMotore(const QString& testo, const QString& cosa)
{
    const QByteArray b = toNativeSeparators(testo).toUtf8();
    // The limit counts UTF-8 bytes, not characters: a path of 200 letters "à" takes 400 bytes and
    // is refused, although it has fewer than 255 characters.
    if (b.size() > 255)
        throw Error(QStringLiteral("Il percorso %1 \"%2\" è troppo lungo per il motore di stampa").arg(cosa, testo));
    return b;
}

PETableLocation Posizione(const QString& percorso)
{
    // The zero fill supplies the terminator, since the copy below takes only the bytes of the text
    // itself.
    PETableLocation p{};
    p.StructSize = PE_SIZEOF_TABLE_LOCATION;
    const QByteArray b = TestoMotore(percorso, QStringLiteral("della tabella"));
    std::memcpy(p.Location, b.constData(), size_t(b.size()));
    return p;
}

} // namespace

QString MessaggioCrystalNonInizializzato()
{
    return QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato");
}

bool ApriMotoreCrystal()
{
    MotoreCrystal& m = motore();
    if (!m.pronto)
        return false;
    m.OpenEngine();
    ++aperture();
    return true;
}

int AperturaMotoreCrystal() { return aperture(); }

void StampaGraficoCrystal(const QString& modello, const QString& tabella, const std::vector<FormulaGrafico>& formule,
                          QWidget* finestra)
{
    // Paths are converted before the engine is used, so one that is too long raises while no job
    // is open.
    const QByteArray percorsoModello = TestoMotore(modello, QStringLiteral("del modello"));
    const PETableLocation dati = Posizione(tabella);
    // The encoded formulas are kept in a vector so that the pointers passed to SetFormula below
    // refer to living storage.
    std::vector<std::pair<QByteArray, QByteArray>> testi;
    for (const FormulaGrafico& f : formule)
        testi.emplace_back(f.nome.toUtf8(), f.testo.toUtf8());
    MotoreCrystal& m = motore();
    if (!m.pronto) {
        showMessage(MessaggioCrystalNonInizializzato(), finestra);
        return;
    }
    const std::int16_t job = m.OpenPrintJob(percorsoModello.constData());
    if (job == 0)
        showMessage(MessaggioCrystalNonInizializzato(), finestra);
    m.SetNthTableLocation(job, 0, &dati);
    for (const auto& [nome, testo] : testi)
        m.SetFormula(job, nome.constData(), testo.constData());
    const QByteArray titolo("STAMPA GRAFICO");
    m.OutputToWindow(job, titolo.constData(), 80, 100, 550, 350, 0, 0);
    m.StartPrintJob(job, 0);
    m.ClosePrintJob(job);
}

void StampaListinoCrystal(const QString& modello, const QString& tabellaPagine, const QString& tabellaRighe,
                          QWidget* finestra)
{
    const QByteArray percorsoModello = TestoMotore(modello, QStringLiteral("del modello"));
    const PETableLocation pagine = Posizione(tabellaPagine);
    const PETableLocation righe = Posizione(tabellaRighe);
    MotoreCrystal& m = motore();
    if (!m.pronto) {
        showMessage(MessaggioCrystalNonInizializzato(), finestra);
        return;
    }
    const std::int16_t job = m.OpenPrintJob(percorsoModello.constData());
    if (job == 0)
        showMessage(MessaggioCrystalNonInizializzato(), finestra);
    // Tables are numbered from 0, so the template must hold its page table first and its line
    // table second.
    m.SetNthTableLocation(job, 0, &pagine);
    m.SetNthTableLocation(job, 1, &righe);
    const QByteArray titolo("STAMPA QUERY");
    // Position and size are left to the default; the last argument is the parent window's handle,
    // or 0 without a window.
    m.OutputToWindow(job, titolo.constData(), PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, 0,
                     finestra ? std::uintptr_t(finestra->winId()) : 0);
    // The second argument asks the engine to wait for the job: nonzero here, 0 for the chart.
    m.StartPrintJob(job, -1);
    m.ClosePrintJob(job);
}

} // namespace lp
