/*
 * Groups the row kinds for the tests made elsewhere and qualifies field names for the statement.
 */
#include "query/model/RigaInterrogazione.h"

namespace query {

bool rigaDiCampo(int mostra) { return mostra == NonMostrato || mostra == Mostrato || mostra == MostratoAffiancato; }
bool rigaMostrata(int mostra) { return mostra == Mostrato || mostra == MostratoAffiancato; }
bool intestazioneJoin(int mostra) { return mostra == LeftJoin || mostra == RightJoin; }

bool rigaProtetta(int mostra)
{
    return mostra == LeftJoin || mostra == RightJoin || mostra == Collegamento || mostra == Blocco || mostra == Marcatore;
}

QString campoInSql(const QString& nome)
{
    // The size test keeps at(1) inside the string, so an empty or one-character name takes the
    // prefix.
    if (nome.size() >= 2 && nome.at(1) == QLatin1Char('.'))
        return nome;
    return QStringLiteral("XX.") + nome;
}

} // namespace query
