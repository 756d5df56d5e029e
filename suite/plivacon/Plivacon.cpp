// The suite's converter library "Plivacon.dll": CSVToXLS (source file, destination file,
// separator) turns a comma-separated file into a spreadsheet of the older format. Arguments are
// zero-terminated Windows-1252 texts (a null pointer reads as empty text); 1 means the
// destination was written, any other result that it was not (see EsitoConversione).

#include "platform/CodePage.h"
#include "suite/plivacon/ConversioneCsv.h"

#include <cstdint>
#include <cstring>

namespace {

QString testo(const char* p) { return p ? lp::fromWin1252(p, qsizetype(std::strlen(p))) : QString(); }

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
CSVToXLS(const char* sorgente, const char* destinazione, const char* separatore) noexcept
{
    try {
        return plivacon::convertiCsv(testo(sorgente), testo(destinazione), testo(separatore));
    } catch (...) {
        return plivacon::DestinazioneNonScritta;
    }
}
