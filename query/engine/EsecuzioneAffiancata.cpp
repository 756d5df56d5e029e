#include "query/engine/EsecuzioneAffiancata.h"

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "query/engine/MotoreQuery.h"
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
        motore.OrdinamentoApplicato = false;
        if (!motore.Interroga(primo, ultimo))
            return false;
        interrogazioni.push_back(motore.UltimaInterrogazione().righe);
    }
    const QStringList unione = UnisciInterrogazioni(interrogazioni);
    lp::Query& risultato = motore.risultato();
    if (motore.CopiaSql) {
        risultato.sql = unione;
        motore.MemoPerClipboard = TestoPerClipboard(unione);
        return true;
    }
    try {
        risultato.close();
        risultato.sql = unione;
        risultato.open();
        return true;
    } catch (const lp::Error&) {
    }
    try {
        risultato.close();
    } catch (...) {
    }
    return false;
}

} // namespace query
