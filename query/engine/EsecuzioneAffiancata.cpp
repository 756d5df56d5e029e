/*
 * Runs a query made of several segments: each goes through Interroga, which leaves its statement
 * in UltimaInterrogazione, and the collected statements become one union on the same result. The
 * first refused segment ends the run with the messages gathered so far.
 */
#include "query/engine/EsecuzioneAffiancata.h"

#include "platform/Error.h"
#include "query/engine/MotoreQuery.h"
#include "query/engine/RisultatoQuery.h"
#include "query/model/QueryAffiancate.h"

namespace query {

EsitoQuery EseguiAffiancata(MotoreQuery& motore, bool copiaSql)
{
    EsitoQuery esito;
    const RigheInterrogazione righe = motore.interrogazione().Righe();
    const auto segmenti = SegmentiAffiancati(righe);
    // No segments means failure without a message, so EseguiInterrogazione adds its syntax
    // message.
    if (segmenti.empty())
        return esito;
    std::vector<QStringList> interrogazioni;
    for (const auto& [primo, ultimo] : segmenti) {
        motore.OrdinamentoApplicato = false;
        EsitoQuery segmento = motore.Interroga(primo, ultimo, copiaSql);
        esito.avvisi.insert(esito.avvisi.end(), segmento.avvisi.begin(), segmento.avvisi.end());
        if (!segmento.riuscita)
            return esito;
        // Copied now because the next Interroga replaces the last statement.
        interrogazioni.push_back(motore.UltimaInterrogazione().righe);
    }
    const QStringList unione = UnisciInterrogazioni(interrogazioni);
    RisultatoQuery& risultato = motore.risultato();
    if (copiaSql) {
        risultato.sql = unione;
        // Replaces the text of the last segment alone, which Interroga left here.
        motore.MemoPerClipboard = TestoPerClipboard(unione);
        esito.riuscita = true;
        return esito;
    }
    try {
        // The union runs on the server, whatever the last segment's result showed.
        risultato.UsaServer();
        risultato.sql = unione;
        risultato.open();
        esito.riuscita = true;
        return esito;
    } catch (const lp::Error&) {
    }
    try {
        risultato.close();
    } catch (...) {
    }
    return esito;
}

} // namespace query
