#pragma once
// The print engine as the program meets it: "crpe32.dll" loaded by name from beside the tests,
// its seven calls resolved, the location record built as the program builds it.

#include "engines/crpe/crpe32.h"
#include "platform/Library.h"

#include <QByteArray>
#include <QString>

namespace lptest {

class MotoreStampa {
public:
    MotoreStampa();
    bool pronto() const { return m_pronto; }
    QString errore() const { return m_libreria.errorString(); }
    // Lets the library handle go; the calls must not be used afterwards.
    void scarica() { m_libreria.unload(); }

    PEOpenEngineFn OpenEngine = nullptr;
    PEOpenPrintJobFn OpenPrintJob = nullptr;
    PESetNthTableLocationFn SetNthTableLocation = nullptr;
    PESetFormulaFn SetFormula = nullptr;
    PEOutputToWindowFn OutputToWindow = nullptr;
    PEStartPrintJobFn StartPrintJob = nullptr;
    PEClosePrintJobFn ClosePrintJob = nullptr;

    // The template P + "report\" + name as the program writes it.
    static QByteArray modello(const QString& nome);
    // Size 258 and the path, zero-terminated.
    static PETableLocation posizione(const QString& percorso);
    int16_t apri(const QString& nomeModello) const { return OpenPrintJob(modello(nomeModello).constData()); }
    int32_t tabella(int16_t job, int16_t indice, const QString& percorso) const
    {
        const PETableLocation p = posizione(percorso);
        return SetNthTableLocation(job, indice, &p);
    }

private:
    lp::Library m_libreria;
    bool m_pronto = false;
};

} // namespace lptest
