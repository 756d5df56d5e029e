/*
 * Sorts field kinds into the groups that decide how values are handled, and resolves a row's Nome
 * to a table, a column and finally a kind. DeterminaTipoCampo runs that path: campoDelNome finds
 * the table through the join header above the row, then the caller's function supplies the kind.
 */
#include "query/model/TipoCampo.h"

namespace query {

ClasseValore classeDi(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::SmallInt:
    case TipoCampo::Integer:
    case TipoCampo::Word:
    case TipoCampo::Float:
        return ClasseValore::Numerica;
    case TipoCampo::Date:
    case TipoCampo::Time:
    case TipoCampo::DateTime:
        return ClasseValore::Data;
    default:
        return ClasseValore::Altra;
    }
}

bool tipoConCaselleData(TipoCampo tipo) { return tipo == TipoCampo::Date || tipo == TipoCampo::DateTime; }

bool tipoMemoOBlob(TipoCampo tipo) { return tipo == TipoCampo::Memo || tipo == TipoCampo::Blob; }

bool tipoSommabile(TipoCampo tipo)
{
    // This list differs from the numeric class of classeDi: Word is numeric but not summed,
    // Currency and BCD are summed but not numeric there.
    switch (tipo) {
    case TipoCampo::SmallInt:
    case TipoCampo::Integer:
    case TipoCampo::Float:
    case TipoCampo::Currency:
    case TipoCampo::BCD:
        return true;
    default:
        return false;
    }
}

QString tabellaDellIntestazione(const QString& nome)
{
    // The text up to two characters before the "=": the name before " = ".
    const int uguale = nome.indexOf(QLatin1Char('='));
    // For "CLIENTI = B" the "=" is at 8 and the first 7 characters remain. The guard avoids a
    // negative length, for which left returns the whole text.
    return uguale < 1 ? QString() : nome.left(uguale - 1);
}

CampoDiTabella campoDelNome(const RigheInterrogazione& righe, const QString& nome)
{
    CampoDiTabella esito;
    if (!nome.contains(QLatin1Char('.'))) {
        esito.trovato = true;
        esito.campo = nome;
        return esito;
    }
    int riga = -1;
    for (int i = 0; i < int(righe.size()); ++i)
        if (righe[i].Nome == nome) {
            riga = i;
            break;
        }
    // Without a matching row riga is -1, the loop does not run and trovato stays false.
    for (int i = riga; i >= 0; --i)
        if (intestazioneJoin(righe[i].Mostra)) {
            esito.trovato = true;
            esito.tabella = tabellaDellIntestazione(righe[i].Nome);
            esito.campo = nome.mid(2);
            return esito;
        }
    return esito;
}

TipoCampo DeterminaTipoCampo(const RigheInterrogazione& righe, const QString& nome, const TipoInTabella& tipoInTabella)
{
    const CampoDiTabella c = campoDelNome(righe, nome);
    // Calling an empty std::function would throw, so it gives Unknown as well.
    if (!c.trovato || !tipoInTabella)
        return TipoCampo::Unknown;
    return tipoInTabella(c.tabella, c.campo);
}

} // namespace query
