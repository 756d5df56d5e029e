// The suite's converter library "Plivacon.dll": CSVToXLS (source file, destination file,
// separator) turns a comma-separated file into a spreadsheet of the older format. Arguments are
// zero-terminated Windows-1252 texts (a null pointer reads as empty text); 1 means the
// destination was written, any other result that it was not (see EsitoConversione).
// ImpostaAvanzamento sets, for the calling thread, the function told of its conversions' progress.

#include "platform/CodePage.h"
#include "suite/plivacon/ConversioneCsv.h"

#include <cstdint>
#include <cstring>

namespace {

// The progress function of this thread's conversions (none until set).
thread_local xls::RichiestaAvanzamento t_avanzamento;

QString testo(const char* p) { return p ? lp::fromWin1252(p, qsizetype(std::strlen(p))) : QString(); }

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
CSVToXLS(const char* sorgente, const char* destinazione, const char* separatore) noexcept
{
    try {
        return plivacon::convertiCsv(testo(sorgente), testo(destinazione), testo(separatore), t_avanzamento);
    } catch (...) {
        return plivacon::DestinazioneNonScritta;
    }
}

// Sets the function that the calling thread's later CSVToXLS calls tell of their progress, on
// this same thread: every ogniRighe records after the header (1,000 when 0 or less) with the
// records written so far and -1; once every record is written with that number twice (the total);
// then, while the file is completed, the same again every few megabytes. A result other than 0
// stops the conversion: it returns -3 and leaves no file. A null funzione removes it. contesto is
// handed back to every call. The result is always 1.
extern "C" __attribute__((visibility("default"))) std::int32_t
ImpostaAvanzamento(xls::FunzioneAvanzamento funzione, void* contesto, std::int32_t ogniRighe) noexcept
{
    t_avanzamento = funzione ? xls::RichiestaAvanzamento{funzione, contesto, ogniRighe} : xls::RichiestaAvanzamento{};
    return 1;
}
