// The suite's export library "Halvorin.dll": ExportXlsAnsi and ExportXlsXAnsi write the rows of a
// query on a database to a spreadsheet file, of the older and of the newer format. Arguments are
// zero-terminated Windows-1252 texts (a null pointer reads as empty text); the result is the
// number of records written, or below 0 on failure (see EsitoEsportazione).
// UltimoErroreExportAnsi gives the reason of the last failed export of the calling thread;
// ImpostaAvanzamento sets, for the calling thread, the function told of its exports' progress.

#include "platform/CodePage.h"
#include "suite/halvorin/EsportazioneFoglio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The reason of the last export call of this thread, zero-terminated Windows-1252 (empty when it
// succeeded). A plain array, so that the library can be unloaded while threads still run.
constexpr std::int32_t MassimoMotivo = 4096;
thread_local char t_motivo[MassimoMotivo] = {};
thread_local std::int32_t t_lunghezzaMotivo = 0;

void ricordaMotivo(const QString& motivo) noexcept
{
    try {
        const QByteArray testo = lp::toWin1252(motivo).left(MassimoMotivo - 1);
        std::memcpy(t_motivo, testo.constData(), size_t(testo.size()));
        t_motivo[testo.size()] = '\0';
        t_lunghezzaMotivo = std::int32_t(testo.size());
    } catch (...) {
        t_motivo[0] = '\0';
        t_lunghezzaMotivo = 0;
    }
}

// The progress function of this thread's exports (none until set). Plain values, as the reason.
thread_local xls::RichiestaAvanzamento t_avanzamento;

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
        r.avanzamento = t_avanzamento;
        QString motivo;
        const int esito = halvorin::esportaFoglio(formato, r, &motivo);
        ricordaMotivo(motivo);
        return esito;
    } catch (...) {
        ricordaMotivo(QStringLiteral("Errore imprevisto"));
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

// The reason of the failure of this thread's last ExportXlsAnsi or ExportXlsXAnsi call, in
// Italian, as Windows-1252 text: the library's own reason and, where the server refused, the
// server's text. It is written into testo, zero-terminated and cut to dimensione - 1 bytes; the
// result is the reason's whole length in bytes (without the terminator), so that a result of
// dimensione or more says it was cut. 0 (and an empty text) when that call succeeded or none was
// made. With testo null or dimensione below 1 nothing is written.
extern "C" __attribute__((visibility("default"))) std::int32_t
UltimoErroreExportAnsi(char* testo, std::int32_t dimensione) noexcept
{
    if (testo && dimensione > 0) {
        const std::int32_t n = std::min(t_lunghezzaMotivo, dimensione - 1);
        std::memcpy(testo, t_motivo, size_t(n));
        testo[n] = '\0';
    }
    return t_lunghezzaMotivo;
}

// Sets the function that the calling thread's later ExportXlsAnsi and ExportXlsXAnsi calls tell
// of their progress, on this same thread: every ogniRighe records (1,000 when 0 or less) with the
// records written so far and -1; once every record is written with that number twice (the total);
// then, while the file is completed, the same again every few megabytes. A result other than 0
// stops the export: it returns -5 and leaves no file, and UltimoErroreExportAnsi says so. A null
// funzione removes it. contesto is handed back to every call. The result is always 1.
extern "C" __attribute__((visibility("default"))) std::int32_t
ImpostaAvanzamento(xls::FunzioneAvanzamento funzione, void* contesto, std::int32_t ogniRighe) noexcept
{
    t_avanzamento = funzione ? xls::RichiestaAvanzamento{funzione, contesto, ogniRighe} : xls::RichiestaAvanzamento{};
    return 1;
}
