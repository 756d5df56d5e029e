/*
 * Loads the print engine's library at run time and looks up its functions by name, so the program
 * starts even where the library is absent. Two helpers prepare what the engine takes: a report's
 * path and a table's location, both as encoded bytes.
 */
#include "tests/engines/MotoreStampa.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>

namespace lptest {

MotoreStampa::MotoreStampa()
{
    if (!m_libreria.load(QStringLiteral("crpe32.dll")))
        return;
    OpenEngine = m_libreria.resolveAs<PEOpenEngineFn>("PEOpenEngine");
    OpenPrintJob = m_libreria.resolveAs<PEOpenPrintJobFn>("PEOpenPrintJob");
    SetNthTableLocation = m_libreria.resolveAs<PESetNthTableLocationFn>("PESetNthTableLocation");
    SetFormula = m_libreria.resolveAs<PESetFormulaFn>("PESetFormula");
    OutputToWindow = m_libreria.resolveAs<PEOutputToWindowFn>("PEOutputToWindow");
    StartPrintJob = m_libreria.resolveAs<PEStartPrintJobFn>("PEStartPrintJob");
    ClosePrintJob = m_libreria.resolveAs<PEClosePrintJobFn>("PEClosePrintJob");
    // One missing function is enough to make this false.
    m_pronto = OpenEngine && OpenPrintJob && SetNthTableLocation && SetFormula && OutputToWindow && StartPrintJob
               && ClosePrintJob;
}

QByteArray MotoreStampa::modello(const QString& nome)
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("\\report\\") + nome);
}

PETableLocation MotoreStampa::posizione(const QString& percorso)
{
    PETableLocation p;
    // Clears every byte not set below, including those after a short path.
    std::memset(&p, 0, sizeof p);
    p.StructSize = PE_SIZEOF_TABLE_LOCATION;
    // The cut comes after encoding, so it counts bytes, not characters.
    const QByteArray byte = QFile::encodeName(percorso).left(255);
    std::memcpy(p.Location, byte.constData(), size_t(byte.size()));
    return p;
}

} // namespace lptest
