/*
 * Adds, removes and locates copies of a locked query inside one flat row list, where lock rows are
 * the only segment ends. The condition "UNION" on a copy's lock row tells it from the lock of
 * segment 1, and EliminaUltimaQueryAffiancata relies on it.
 */
#include "query/model/QueryAffiancate.h"

namespace query {

QString MessaggioNessunCampoDaVisualizzare() { return QStringLiteral("Selezionare almeno un campo da visualizzare!"); }

std::optional<RigheInterrogazione> AggiungiUnioneQuery(const RigheInterrogazione& righe, const QString& nomeTabella)
{
    if (std::none_of(righe.begin(), righe.end(), [](const RigaInterrogazione& r) { return r.Mostra == Mostrato; }))
        return std::nullopt;
    // Taken before the marking below, so the first copy keeps kind 1 while segment 1 changes to
    // kind 6. A later call still finds those kind 1 rows and passes the test above.
    const RigheInterrogazione istantanea = righe;
    RigheInterrogazione nuove = righe;
    for (RigaInterrogazione& r : nuove) {
        if (r.Mostra == Mostrato)
            r.Mostra = MostratoAffiancato;
        if (r.Mostra == Blocco)
            break;
    }
    // Numbering goes on from the last row: after Numero 4 the header is 5 and the first copied row
    // 6.
    int n = nuove.empty() ? 0 : nuove.back().Numero;
    nuove.push_back({++n, nomeTabella, LeftJoin, QStringLiteral("UNION")});
    for (const RigaInterrogazione& r : istantanea) {
        RigaInterrogazione copia = r;
        copia.Numero = ++n;
        if (r.Mostra == Blocco) {
            copia.Condizione = QStringLiteral("UNION");
            nuove.push_back(copia);
            break;
        }
        nuove.push_back(copia);
    }
    return nuove;
}

// Dropping the last lock row lets the second loop run back to the lock before it, taking the
// copy's rows and header along. It needs two lock rows: with fewer, nothing stops that loop and
// the list ends empty.
RigheInterrogazione EliminaUltimaQueryAffiancata(const RigheInterrogazione& righe, bool& affiancata)
{
    RigheInterrogazione nuove = righe;
    for (auto i = nuove.size(); i-- > 0;) {
        if (nuove[i].Mostra == Blocco) {
            nuove.erase(nuove.begin() + qsizetype(i));
            break;
        }
    }
    while (!nuove.empty() && nuove.back().Mostra != Blocco)
        nuove.pop_back();
    affiancata = !nuove.empty() && nuove.back().Condizione == QLatin1String("UNION");
    if (!affiancata)
        for (RigaInterrogazione& r : nuove)
            if (r.Mostra == MostratoAffiancato)
                r.Mostra = Mostrato;
    return nuove;
}

std::vector<std::pair<int, int>> SegmentiAffiancati(const RigheInterrogazione& righe)
{
    std::vector<std::pair<int, int>> segmenti;
    const int n = int(righe.size());
    int inizio = 1;
    for (int p = 1; p <= n; ++p) {
        if (righe[size_t(p - 1)].Mostra != Blocco)
            continue;
        segmenti.emplace_back(inizio, p);
        // Steps over the header after a lock. For field, lock, header, field, lock the result is
        // (1,2) and (4,5).
        if (p < n && intestazioneJoin(righe[size_t(p)].Mostra))
            ++p;
        inizio = p + 1;
    }
    return segmenti;
}

QStringList UnisciInterrogazioni(const std::vector<QStringList>& interrogazioni)
{
    QStringList righe;
    for (size_t i = 0; i < interrogazioni.size(); ++i) {
        if (i > 0)
            righe << QStringLiteral("UNION");
        righe << interrogazioni[i];
    }
    return righe;
}

} // namespace query
