/*
 * Adds, removes, converts and recognises the lock row of a query, which is the row whose Mostra is
 * Blocco. An empty Condizione there means a simple lock, any other text is the stored key. The
 * functions that change rows work on their own copy and return it, so nothing takes effect until
 * the caller uses the returned list.
 */
#include "query/model/BloccoQuery.h"

namespace query {

QString NomeRigaBlocco() { return QStringLiteral("QUERY BLOCCATA"); }

QString MessaggioQueryBloccata() { return QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"); }

TipoBlocco TipoBloccoDi(const RigheInterrogazione& righe, bool bloccata)
{
    // The flag decides first: without it a lock row is ignored, and with it a list that has no
    // lock row still counts as simply locked.
    if (!bloccata)
        return TipoBlocco::Nessuno;
    for (const RigaInterrogazione& r : righe)
        if (r.Mostra == Blocco)
            return r.Condizione.isEmpty() ? TipoBlocco::Semplice : TipoBlocco::ConChiave;
    return TipoBlocco::Semplice;
}

QString ChiaveMemorizzata(const RigheInterrogazione& righe)
{
    for (const RigaInterrogazione& r : righe)
        if (r.Mostra == Blocco)
            return r.Condizione;
    return QString();
}

int NumeroSuccessivo(const RigheInterrogazione& righe) { return righe.empty() ? 1 : righe.back().Numero + 1; }

RigheInterrogazione MettiBloccoSemplice(RigheInterrogazione righe)
{
    righe.push_back({NumeroSuccessivo(righe), NomeRigaBlocco(), Blocco, QString()});
    return righe;
}

RigheInterrogazione MettiBloccoConChiave(RigheInterrogazione righe, const QString& criptata)
{
    righe.push_back({NumeroSuccessivo(righe), NomeRigaBlocco(), Blocco, criptata});
    return righe;
}

RigheInterrogazione TogliBloccoSemplice(RigheInterrogazione righe)
{
    std::erase_if(righe, [](const RigaInterrogazione& r) { return r.Mostra == Blocco; });
    return righe;
}

RigheInterrogazione TogliBloccoConChiave(RigheInterrogazione righe)
{
    // Lock rows with an empty Condizione stay in the list.
    std::erase_if(righe, [](const RigaInterrogazione& r) { return r.Mostra == Blocco && !r.Condizione.isEmpty(); });
    return righe;
}

RigheInterrogazione TraformaBloccoSemplice(RigheInterrogazione righe, const QString& criptata)
{
    // Only a simple lock in the last position takes the key; any other list comes back unchanged.
    if (!righe.empty() && righe.back().Mostra == Blocco && righe.back().Condizione.isEmpty())
        righe.back().Condizione = criptata;
    return righe;
}

RigheInterrogazione TraformaBloccoConChiave(RigheInterrogazione righe)
{
    // The row itself stays, so the query goes from a lock with a key to a simple one.
    if (!righe.empty() && righe.back().Mostra == Blocco && !righe.back().Condizione.isEmpty())
        righe.back().Condizione.clear();
    return righe;
}

} // namespace query
