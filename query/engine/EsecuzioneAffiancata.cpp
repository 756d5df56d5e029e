/*
 * Runs a query made of several segments by having the engine build each one in turn, collecting
 * their statements and joining them into one union. The union is then either prepared as clipboard
 * text or opened as the engine's result.
 */
#include "query/engine/EsecuzioneAffiancata.h"

#include "platform/Error.h"
#include "query/engine/MotoreQuery.h"
#include "query/engine/RisultatoQuery.h"
#include "query/model/QueryAffiancate.h"

namespace query {

bool EseguiAffiancata(MotoreQuery& motore)
{
    const RigheInterrogazione righe = motore.interrogazione().Righe();
    const auto segmenti = SegmentiAffiancati(righe);
    if (segmenti.empty())
        return false;
    std::vector<QStringList> interrogazioni;
    for (const auto& [primo, ultimo] : segmenti) {
        // Cleared before every segment, so that none starts with the flag left by the one before.
        motore.OrdinamentoApplicato = false;
        if (!motore.Interroga(primo, ultimo))
            return false;
        interrogazioni.push_back(motore.UltimaInterrogazione().righe);
    }
    const QStringList unione = UnisciInterrogazioni(interrogazioni);
    RisultatoQuery& risultato = motore.risultato();
    if (motore.CopiaSql) {
        risultato.sql = unione;
        motore.MemoPerClipboard = TestoPerClipboard(unione);
        return true;
    }
    try {
        // The union runs on the server, whatever the last segment's result showed.
        risultato.UsaServer();
        risultato.sql = unione;
        risultato.open();
        // Only platform errors count as a refusal and lead to false; other exceptions pass on to
        // the caller.
        return true;
    } catch (const lp::Error&) {
    }
    // A failure while closing is swallowed, so the caller still gets false for the refused union.
    try {
        risultato.close();
    } catch (...) {
    }
    return false;
}

} // namespace query
