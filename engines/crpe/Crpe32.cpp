// The print engine "crpe32.dll": the seven calls of the program, each a guarded step on the
// engine's jobs. Nothing thrown inside crosses a call: a failing call returns 0.

#include "engines/crpe/crpe32.h"

#include "engines/crpe/ModelloStampa.h"
#include "engines/crpe/RegistroLavori.h"
#include "engines/pages/TestiChiamata.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstring>

Q_LOGGING_CATEGORY(lcCrpe, "lottipel.crpe32")

static_assert(sizeof(PETableLocation) == PE_SIZEOF_TABLE_LOCATION, "the location record is 258 bytes");

namespace {

// Widgets need a QApplication; a plain QCoreApplication, or no application object, gives false.
bool finestreDisponibili() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Runs one step and turns its bool into 1 or 0. An exception must not reach the C caller, and
// since this function is noexcept, one that got past the handlers would end the process. A call
// with a richer result, such as a job number, writes it through a captured reference.
template <typename Passo>
std::int32_t protetto(const char* chiamata, Passo&& passo) noexcept
{
    try {
        return passo() ? 1 : 0;
    } catch (const std::exception& e) {
        qCWarning(lcCrpe) << chiamata << e.what();
    } catch (...) {
        qCWarning(lcCrpe) << chiamata << "errore imprevisto";
    }
    return 0;
}

// Gives a borrowed pointer, since the registry took the job over in PEOpenPrintJob. It can be
// null, so callers test it before use.
crpe::LavoroStampa* lavoro(std::int16_t numero) { return crpe::RegistroLavori::istanza().trova(numero); }

// Turns the "use default" marker into an absent value, so that it is not taken for a real
// coordinate or size.
std::optional<int> valoreFinestra(std::int32_t v)
{
    if (v == PE_CW_USEDEFAULT)
        return std::nullopt;
    return int(v);
}

} // namespace

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// from a build that hides its symbols.
#define CRPE_EXPORT extern "C" __attribute__((visibility("default")))

// Keeps no state: it only reports whether windows can be made, and the other calls do not check
// that it came first.
CRPE_EXPORT std::int32_t PEOpenEngine(void) noexcept
{
    return protetto("PEOpenEngine", [] { return finestreDisponibili(); });
}

CRPE_EXPORT std::int16_t PEOpenPrintJob(const char* templatePath) noexcept
{
    std::int16_t numero = 0;
    protetto("PEOpenPrintJob", [&] {
        const QString percorso = pagine::percorsoFile(pagine::testoChiamata(templatePath));
        if (percorso.isEmpty())
            return false;
        QString errore;
        auto modello = crpe::leggiModello(percorso, &errore);
        if (!modello) {
            qCInfo(lcCrpe) << errore;
            return false;
        }
        numero = crpe::RegistroLavori::istanza().apri(std::make_unique<crpe::LavoroStampa>(std::move(*modello), percorso));
        return numero != 0;
    });
    return numero;
}

CRPE_EXPORT std::int32_t PESetNthTableLocation(std::int16_t job, std::int16_t table,
                                               const PETableLocation* location) noexcept
{
    return protetto("PESetNthTableLocation", [&] {
        crpe::LavoroStampa* l = lavoro(job);
        if (!l || !location || location->StructSize != PE_SIZEOF_TABLE_LOCATION)
            return false;
        if (!memchr(location->Location, 0, sizeof location->Location))
            return false;   // a path without its terminator is no path
        return l->impostaTabella(table, pagine::testoChiamata(location->Location, sizeof location->Location));
    });
}

CRPE_EXPORT std::int32_t PESetFormula(std::int16_t job, const char* formulaName, const char* formulaText) noexcept
{
    return protetto("PESetFormula", [&] {
        crpe::LavoroStampa* l = lavoro(job);
        if (!l || !formulaName || !formulaText)
            return false;
        return l->impostaFormula(pagine::testoChiamata(formulaName), pagine::testoChiamata(formulaText, 65536));
    });
}

CRPE_EXPORT std::int32_t PEOutputToWindow(std::int16_t job, const char* title, std::int32_t left, std::int32_t top,
                                          std::int32_t width, std::int32_t height, std::uint32_t style,
                                          std::uintptr_t parentWindow) noexcept
{
    (void)style;
    return protetto("PEOutputToWindow", [&] {
        crpe::LavoroStampa* l = lavoro(job);
        if (!l)
            return false;
        crpe::UscitaFinestra uscita;
        uscita.titolo = pagine::testoChiamata(title);
        uscita.sinistra = valoreFinestra(left);
        uscita.alto = valoreFinestra(top);
        uscita.larghezza = valoreFinestra(width);
        uscita.altezza = valoreFinestra(height);
        uscita.genitore = WId(parentWindow);
        l->impostaUscita(uscita);
        return true;
    });
}

CRPE_EXPORT std::int32_t PEStartPrintJob(std::int16_t job, std::int32_t waitUntilDone) noexcept
{
    (void)waitUntilDone;   // the tables are read whole before the call returns in either case
    return protetto("PEStartPrintJob", [&] {
        crpe::LavoroStampa* l = lavoro(job);
        // Checked again because a program may have ignored a 0 from PEOpenEngine, and Qt aborts
        // when a widget is created without a QApplication.
        if (!l || !finestreDisponibili())
            return false;
        return l->avvia();
    });
}

CRPE_EXPORT std::int32_t PEClosePrintJob(std::int16_t job) noexcept
{
    return protetto("PEClosePrintJob", [&] { return crpe::RegistroLavori::istanza().chiudi(job); });
}
