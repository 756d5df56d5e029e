/*
 * Builds, checks and removes the block of rows that joins a table: a header "TABLE = X", its link
 * rows, then its field rows. The letter at the end of the header prefixes the names in the block,
 * and links from other tables refer to it by that prefix. The functions work on plain row lists
 * and leave it to the caller to append the rows of RigheJoin, and to ask RifiutoRiporta and
 * TabellaConCollegamenti first.
 */
#include "query/model/TabelleCollegate.h"

#include "query/model/BloccoQuery.h"

namespace query {

namespace {
QString lettera(QChar l) { return QString(l); }

// The letter of a join header: its last character.
QChar letteraDi(const QString& intestazione) { return intestazione.isEmpty() ? QChar() : intestazione.back(); }

// The whole Nome is compared, letter included, so "CLIENTI = A" and "CLIENTI = B" are different
// joins. When side-by-side copies repeat a header, the first one is found.
std::optional<size_t> posizioneIntestazione(const RigheInterrogazione& righe, const QString& intestazione)
{
    for (size_t i = 0; i < righe.size(); ++i)
        if (intestazioneJoin(righe[i].Mostra) && righe[i].Nome == intestazione)
            return i;
    return std::nullopt;
}
} // namespace

// Fields of joined tables are listed too, with their letter, because RigheJoin writes them with
// kind 1; a new table can therefore be linked to an earlier joined one.
QStringList CampiTabellaPrincipale(const RigheInterrogazione& righe)
{
    QStringList campi;
    for (const RigaInterrogazione& r : righe)
        if (r.Mostra == Mostrato || r.Mostra == NonMostrato)
            campi << r.Nome;
    return campi;
}

// Four characters are cut, the length of " = B": "CLIENTI = B" has 11 and leaves the 7 of
// "CLIENTI".
QString TabellaDiIntestazione(const QString& nomeIntestazione) { return nomeIntestazione.left(nomeIntestazione.size() - 4); }

bool TabellaGiaPresente(const RigheInterrogazione& righe, const QString& nomeTabella)
{
    // Asking for an empty condition leaves out side-by-side headers, which are also of kind 9 but
    // carry "UNION", and headers marked "P".
    for (const RigaInterrogazione& r : righe)
        if (r.Mostra == LeftJoin && r.Condizione.isEmpty() && TabellaDiIntestazione(r.Nome) == nomeTabella)
            return true;
    return false;
}

// Looks at the last row alone, which works because RigheJoin ends its block with a lettered row:
// after "B.CITTA" the next letter is C.
QChar LetteraNuovaTabella(const RigheInterrogazione& righe)
{
    if (!righe.empty()) {
        const QString& nome = righe.back().Nome;
        if (nome.size() >= 2 && nome.at(1) == QLatin1Char('.'))
            return QChar(char16_t(nome.at(0).unicode() + 1));
    }
    return QLatin1Char('A');
}

void CambiaCollegamento(std::vector<CoppiaCollegamento>& collegamenti, const CoppiaCollegamento& coppia)
{
    const auto c = std::find(collegamenti.begin(), collegamenti.end(), coppia);
    if (c != collegamenti.end())
        collegamenti.erase(c);
    else
        collegamenti.push_back(coppia);
}

// Reports only the first thing lacking. Passing it means at least one link and one field, so the
// block written by RigheJoin ends in a field row.
QString RifiutoRiporta(const QString& nomeTabella, const std::vector<CoppiaCollegamento>& collegamenti,
                       const QStringList& campiScelti)
{
    if (nomeTabella.isEmpty())
        return QStringLiteral("Si prega di scegliere una tabella da collegare!!");
    if (collegamenti.empty())
        return QStringLiteral("Si prega di creare almeno un collegamento!!");
    if (campiScelti.isEmpty())
        return QStringLiteral("Si prega di scegliere almeno un campo da visualizzare!!");
    return QString();
}

RigheInterrogazione RigheJoin(const RigheInterrogazione& righe, const QString& nomeTabella, ModoJoin modo,
                              const std::vector<CoppiaCollegamento>& collegamenti, const QStringList& campiScelti)
{
    const QString l = lettera(LetteraNuovaTabella(righe));
    int n = NumeroSuccessivo(righe);
    RigheInterrogazione nuove;
    // The order of the three groups matters: TabellaConCollegamenti reads link rows only directly
    // after the header. Linking CODCLI to CODICE under letter B gives Nome "B.CODICE" and
    // Condizione "CODCLI".
    nuove.push_back({n++, nomeTabella + QStringLiteral(" = ") + l, modo == ModoJoin::Right ? RightJoin : LeftJoin,
                     modo == ModoJoin::LeftCondizioniPrima ? QStringLiteral("P") : QString()});
    for (const CoppiaCollegamento& c : collegamenti)
        nuove.push_back({n++, l + QLatin1Char('.') + c.campoTabella, Collegamento, c.campoQuery});
    for (const QString& campo : campiScelti)
        nuove.push_back({n++, l + QLatin1Char('.') + campo, Mostrato, QString()});
    return nuove;
}

QStringList IntestazioniJoin(const RigheInterrogazione& righe)
{
    QStringList nomi;
    for (const RigaInterrogazione& r : righe)
        if (intestazioneJoin(r.Mostra))
            nomi << r.Nome;
    return nomi;
}

bool TabellaConCollegamenti(const RigheInterrogazione& righe, const QString& intestazione)
{
    const auto h = posizioneIntestazione(righe, intestazione);
    if (!h)
        return false;
    // The letter is taken from the table's own link rows, then looked for at the start of each
    // row's Condizione. With "B.", a later link "C.CODICE" whose condition is "B.ZONA" makes the
    // answer true. A header that is missing or has no links gives false.
    for (size_t i = *h + 1; i < righe.size() && righe[i].Mostra == Collegamento; ++i) {
        if (righe[i].Nome.isEmpty())
            continue;
        const QString prefisso = righe[i].Nome.left(1) + QLatin1Char('.');
        for (const RigaInterrogazione& r : righe)
            if (r.Condizione.startsWith(prefisso))
                return true;
    }
    return false;
}

QString MessaggioCancellazioneImpossibile()
{
    return QStringLiteral("Cancellazione Impossibile: la tabella da eliminare") + QLatin1Char('\r')
         + QStringLiteral("ha un collegamento con una tabella presente nella query!");
}

RigheInterrogazione EliminaTabellaCollegata(const RigheInterrogazione& righe, const QString& intestazione)
{
    const auto h = posizioneIntestazione(righe, intestazione);
    if (!h)
        return righe;
    const QString prefisso = QString(letteraDi(intestazione)) + QLatin1Char('.');
    RigheInterrogazione restanti;
    for (size_t i = 0; i < righe.size(); ++i) {
        if (i == *h)
            continue;
        // Testing the kind first keeps the headers of other joins, even if a table name contains
        // the prefix. Links to the removed table are not looked for here.
        if (!intestazioneJoin(righe[i].Mostra) && righe[i].Nome.contains(prefisso))
            continue;
        restanti.push_back(righe[i]);
    }
    return restanti;
}

} // namespace query
