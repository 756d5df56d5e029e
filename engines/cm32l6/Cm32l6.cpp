// The report library "CM32L6.DLL": the calls of the program, each a guarded step on the
// library's jobs. Nothing thrown inside crosses a call: a failing call returns a negative value.

#include "engines/cm32l6/cm32l6.h"

#include "engines/cm32l6/DesignerLista.h"
#include "engines/cm32l6/LavoroLista.h"
#include "engines/pages/TestiChiamata.h"

#include <QApplication>
#include <map>
#include <memory>

namespace {

// Owns the open jobs by number. The map is built on first use, and each job sits behind a
// unique_ptr, so its address stays the same while others are added or removed.
std::map<std::int32_t, std::unique_ptr<cm32l6::LavoroLista>>& lavori()
{
    static std::map<std::int32_t, std::unique_ptr<cm32l6::LavoroLista>> registro;
    return registro;
}

// Lends the job without giving it away: the pointer holds until LlJobClose erases the entry, and
// an unknown or closed number gives null.
cm32l6::LavoroLista* lavoro(std::int32_t job)
{
    const auto it = lavori().find(job);
    return it == lavori().end() ? nullptr : it->second.get();
}

// The cast fails both when there is no application object and when it is a plain QCoreApplication;
// the calls that check this return an error before they try to make a window.
bool finestreDisponibili() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Runs one step on the job with that number and passes its result back. An unknown job ends in
// LL_ERR_BAD_JOB before the step runs; an exception is logged under the call's name and becomes
// LL_ERR_BAD_OBJECT, since one that left a noexcept function would end the process.
template <typename Passo>
std::int32_t protetto(const char* chiamata, std::int32_t job, Passo&& passo) noexcept
{
    try {
        cm32l6::LavoroLista* l = lavoro(job);
        if (!l)
            return LL_ERR_BAD_JOB;
        return passo(*l);
    } catch (const std::exception& e) {
        qWarning("CM32L6: %s: %s", chiamata, e.what());
    } catch (...) {
        qWarning("CM32L6: %s: errore imprevisto", chiamata);
    }
    return LL_ERR_BAD_OBJECT;
}

QString testo(const char* t, qsizetype massimo = 4096) { return pagine::testoChiamata(t, massimo); }
// Goes through testo() first, so a path is held to the same 4096 limit as the other texts.
QString percorso(const char* t) { return pagine::percorsoFile(testo(t)); }

} // namespace

#define CM32L6_EXPORT extern "C" __attribute__((visibility("default")))

// Hands out numbers from 1 to 1000000 and then starts again at 1. It has its own try block because
// protetto() needs a job that already exists.
CM32L6_EXPORT std::int32_t LlJobOpen(std::int32_t language) noexcept
{
    (void)language;
    try {
        static std::int32_t prossimo = 1;
        // With at most 1000 jobs open among a million numbers, the search below is sure to find a
        // free one.
        if (lavori().size() >= 1000)
            return LL_ERR_BAD_OBJECT;
        // After the wrap a number may still belong to an open job: with 1 and 2 open, a search
        // from 1 settles on 3.
        while (lavori().count(prossimo))
            prossimo = prossimo >= 1000000 ? 1 : prossimo + 1;
        const std::int32_t job = prossimo;
        // prossimo moves on only after the job is in the map, so a constructor that throws uses up
        // no number.
        lavori().emplace(job, std::make_unique<cm32l6::LavoroLista>());
        prossimo = prossimo >= 1000000 ? 1 : prossimo + 1;
        return job;
    } catch (...) {
        return LL_ERR_BAD_OBJECT;
    }
}

CM32L6_EXPORT void LlJobClose(std::int32_t job) noexcept
{
    try {
        // Destroys the job along with its entry; a number that is not in the map changes nothing.
        lavori().erase(job);
    } catch (...) {
    }
}

CM32L6_EXPORT void LlSetDlgboxMode(std::uint32_t mode) noexcept
{
    (void)mode;   // the dialogs take the desktop's look
}

CM32L6_EXPORT std::int32_t LlSetOption(std::int32_t job, std::int32_t option, std::intptr_t value) noexcept
{
    return protetto("LlSetOption", job, [&](cm32l6::LavoroLista& l) {
        return l.impostaOpzione(option, value) ? LL_OK : LL_ERR_BAD_OBJECT;
    });
}

CM32L6_EXPORT std::int32_t LlDefineVariableStart(std::int32_t job) noexcept
{
    return protetto("LlDefineVariableStart", job, [&](cm32l6::LavoroLista& l) {
        l.iniziaVariabili();
        return LL_OK;
    });
}

CM32L6_EXPORT std::int32_t LlDefineFieldStart(std::int32_t job) noexcept
{
    return protetto("LlDefineFieldStart", job, [&](cm32l6::LavoroLista& l) {
        l.iniziaCampi();
        return LL_OK;
    });
}

CM32L6_EXPORT std::int32_t LlDefineVariableExtA(std::int32_t job, const char* name, const char* contents,
                                                std::int32_t type, const void* reserved) noexcept
{
    (void)reserved;
    return protetto("LlDefineVariableExtA", job, [&](cm32l6::LavoroLista& l) {
        // An empty name is refused along with null, whereas contents goes on as received, null
        // included.
        if (!name || !*name)
            return LL_ERR_BAD_OBJECT;
        l.definisciVariabile(name, contents, type);
        return LL_OK;
    });
}

CM32L6_EXPORT std::int32_t LlDefineFieldExtA(std::int32_t job, const char* name, const char* contents,
                                             std::int32_t type, const void* reserved) noexcept
{
    (void)reserved;
    return protetto("LlDefineFieldExtA", job, [&](cm32l6::LavoroLista& l) {
        if (!name || !*name)
            return LL_ERR_BAD_OBJECT;
        l.definisciCampo(name, contents, type);
        return LL_OK;
    });
}

CM32L6_EXPORT std::int32_t LlPrintWithBoxStartA(std::int32_t job, std::uint32_t projectType, const char* file,
                                                std::int32_t printOptions, std::int32_t boxType,
                                                std::uintptr_t window, const char* title) noexcept
{
    return protetto("LlPrintWithBoxStartA", job, [&](cm32l6::LavoroLista& l) {
        // Checked inside the step, so a wrong job number is reported as such even where no windows
        // can be made.
        if (!finestreDisponibili())
            return LL_ERR_BAD_OBJECT;
        return l.avvia(int(projectType), percorso(file), printOptions, boxType, WId(window), testo(title));
    });
}

CM32L6_EXPORT std::int32_t LlPrintSetOption(std::int32_t job, std::int32_t option, std::intptr_t value) noexcept
{
    return protetto("LlPrintSetOption", job, [&](cm32l6::LavoroLista& l) { return l.impostaOpzioneStampa(option, value); });
}

CM32L6_EXPORT std::int32_t LlPrintOptionsDialogA(std::int32_t job, std::uintptr_t window, const char* text) noexcept
{
    return protetto("LlPrintOptionsDialogA", job, [&](cm32l6::LavoroLista& l) { return l.dialogoOpzioni(WId(window), testo(text)); });
}

CM32L6_EXPORT std::int32_t LlPrint(std::int32_t job) noexcept
{
    return protetto("LlPrint", job, [&](cm32l6::LavoroLista& l) { return l.stampa(); });
}

CM32L6_EXPORT std::int32_t LlPrintFields(std::int32_t job) noexcept
{
    return protetto("LlPrintFields", job, [&](cm32l6::LavoroLista& l) { return l.campi(); });
}

CM32L6_EXPORT std::int32_t LlPrintFieldsEnd(std::int32_t job) noexcept
{
    return protetto("LlPrintFieldsEnd", job, [&](cm32l6::LavoroLista& l) { return l.fineCampi(); });
}

CM32L6_EXPORT std::int32_t LlPrintSetBoxTextA(std::int32_t job, const char* text, std::int32_t percent) noexcept
{
    return protetto("LlPrintSetBoxTextA", job, [&](cm32l6::LavoroLista& l) { return l.testoBox(testo(text), percent); });
}

CM32L6_EXPORT std::int32_t LlPrintEnd(std::int32_t job, std::int32_t pages) noexcept
{
    (void)pages;
    return protetto("LlPrintEnd", job, [&](cm32l6::LavoroLista& l) { return l.fine(); });
}

CM32L6_EXPORT std::int32_t LlPreviewDisplayA(std::int32_t job, const char* file, const char* path,
                                             std::uintptr_t window) noexcept
{
    return protetto("LlPreviewDisplayA", job, [&](cm32l6::LavoroLista& l) {
        if (!finestreDisponibili())
            return LL_ERR_BAD_OBJECT;
        return l.anteprima(percorso(file), percorso(path), WId(window));
    });
}

CM32L6_EXPORT std::int32_t LlPreviewDeleteFilesA(std::int32_t job, const char* file, const char* path) noexcept
{
    // No QApplication is asked for here, unlike in LlPreviewDisplayA.
    return protetto("LlPreviewDeleteFilesA", job,
                    [&](cm32l6::LavoroLista& l) { return l.cancellaAnteprima(percorso(file), percorso(path)); });
}

CM32L6_EXPORT std::int32_t LlDefineLayoutA(std::int32_t job, std::uintptr_t window, const char* title,
                                           std::uint32_t projectType, const char* file) noexcept
{
    return protetto("LlDefineLayoutA", job, [&](cm32l6::LavoroLista& l) {
        if (!finestreDisponibili())
            return LL_ERR_BAD_OBJECT;
        // Only list projects can be designed; any other type gets the same code as a missing
        // QApplication.
        if (projectType != LL_PROJECT_LIST)
            return LL_ERR_BAD_OBJECT;
        return cm32l6::apriDesigner(l, WId(window), testo(title), percorso(file));
    });
}
