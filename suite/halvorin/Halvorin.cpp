// The suite's export library "Halvorin.dll": ExportXlsAnsi and ExportXlsXAnsi write the rows of a
// query on a database to a spreadsheet file, of the older and of the newer format. Arguments are
// zero-terminated Windows-1252 texts (a null pointer reads as empty text); the result is the
// number of records written, or below 0 on failure (see EsitoEsportazione).

#include "platform/CodePage.h"
#include "suite/halvorin/EsportazioneFoglio.h"

#include <cstdint>
#include <cstring>

namespace {

QString testo(const char* p) { return p ? lp::fromWin1252(p, qsizetype(std::strlen(p))) : QString(); }

std::int32_t esporta(halvorin::FormatoFoglio formato, const char* sql, const char* database, const char* cartella,
                     const char* nomeFile, const char* preimpostato) noexcept
{
    try {
        halvorin::RichiestaEsportazione r;
        r.sql = testo(sql);
        r.database = testo(database);
        r.cartella = testo(cartella);
        r.nomeFile = testo(nomeFile);
        r.preimpostato = testo(preimpostato);
        return halvorin::esportaFoglio(formato, r);
    } catch (...) {
        return halvorin::FileNonScritto;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
ExportXlsAnsi(const char* sql, const char* database, const char* cartella, const char* nomeFile,
              const char* preimpostato) noexcept
{
    return esporta(halvorin::FormatoFoglio::Xls, sql, database, cartella, nomeFile, preimpostato);
}

extern "C" __attribute__((visibility("default"))) std::int32_t
ExportXlsXAnsi(const char* sql, const char* database, const char* cartella, const char* nomeFile,
               const char* preimpostato) noexcept
{
    return esporta(halvorin::FormatoFoglio::Xlsx, sql, database, cartella, nomeFile, preimpostato);
}
