/*
 * Writes the SQL of a grid's stored settings as lists of lines, and works out what the stored
 * column layout and its ordering mean. The functions only build text and values; none of them runs
 * a statement. Reading, deleting and the ordering update take their key lines from chiave, so they
 * address the same rows. On opening, OrdinamentoDaRighe turns stored rows into an ordering; on
 * storing, ConfrontaAspetto decides between a full rewrite, a few ordering updates and nothing.
 * Both depend on the number code of ValoreOrdinamento.
 */
#include "grid/model/AspettoSql.h"

#include "platform/db/SqlLiteral.h"
#include "services/ValoriSql.h"

#include <algorithm>

namespace kbx {

namespace {

QStringList chiave(const ChiaveGriglia& k) { return lp::RigheChiaveSituazione(k.situazione, k.utente, k.progetto); }

QString selezionaDa(const QString& tabella) { return QStringLiteral("SELECT * FROM ") + lp::sql::quotedIdentifier(tabella); }

} // namespace

QStringList RigheImpostazioni(const QString& tabella, int utente, int progetto)
{
    return {selezionaDa(tabella), QStringLiteral("WHERE (CodiceUtente=") + QString::number(utente) + QLatin1Char(')'),
            QStringLiteral("AND (CodiceProgetto=") + QString::number(progetto) + QLatin1Char(')')};
}

QStringList RigheMemoriaDisabilitata(int utente)
{
    return {QStringLiteral("SELECT"), QStringLiteral("  TESTO"), QStringLiteral("FROM"), QStringLiteral("  TABX"),
            QStringLiteral("WHERE"), QStringLiteral("  NOME='DisabilitaMemPosGriglie'"), QStringLiteral("  AND"),
            QStringLiteral("  UTENTE=") + QString::number(utente)};
}

QStringList RigheLeggi(const QString& tabella, const ChiaveGriglia& k) { return QStringList{selezionaDa(tabella)} + chiave(k); }

QStringList RigheLeggiAspetto(const QString& tabella, const ChiaveGriglia& k)
{
    return RigheLeggi(tabella, k) << QStringLiteral("ORDER BY Posizione");
}

QStringList RigheCancella(const QString& tabella, const ChiaveGriglia& k)
{
    return QStringList{QStringLiteral("DELETE FROM ") + lp::sql::quotedIdentifier(tabella)} + chiave(k);
}

// The key goes into the text as numbers while the eight values of a column are parameters, so one
// prepared statement serves all the columns of a grid. Names and values must stay in the same
// order, since SQL pairs them by position.
QStringList RigheInserisciAspetto(const QString& tabella, const ChiaveGriglia& k)
{
    return {QStringLiteral("INSERT INTO ") + tabella + QLatin1Char('('),
            QStringLiteral("CODICEPROGETTO,"), QStringLiteral("CODICESITUAZIONE,"), QStringLiteral("CODICEUTENTE,"),
            QStringLiteral("NOMECAMPO,"), QStringLiteral("LARGHEZZA,"), QStringLiteral("POSIZIONE,"),
            QStringLiteral("NOMECOLONNA,"), QStringLiteral("ORDINAMENTO,"), QStringLiteral("VISIBILE,"),
            QStringLiteral("COLORECOLONNA,"), QStringLiteral("ORIGINE"), QStringLiteral(")"), QStringLiteral("VALUES("),
            QString::number(k.progetto) + QLatin1Char(','), QString::number(k.situazione) + QLatin1Char(','),
            QString::number(k.utente) + QLatin1Char(','), QStringLiteral(":NOMECAMPO,"), QStringLiteral(":LARGHEZZA,"),
            QStringLiteral(":POSIZIONE,"), QStringLiteral(":NOMECOLONNA,"), QStringLiteral(":ORDINAMENTO,"),
            QStringLiteral(":VISIBILE,"), QStringLiteral(":COLORECOLONNA,"), QStringLiteral(":ORIGINE"),
            QStringLiteral(")")};
}

QStringList RigheAggiornaOrdinamento(const QString& tabella, const ChiaveGriglia& k)
{
    // + binds tighter than <<, so the position condition is appended after the key lines and
    // narrows the update to a single position.
    return QStringList{QStringLiteral("UPDATE ") + lp::sql::quotedIdentifier(tabella),
                       QStringLiteral("SET ORDINAMENTO=:ORDINAMENTO")} +
           chiave(k) << QStringLiteral("AND (Posizione=:POSIZIONE)");
}

QStringList RigheGrigliaPersonalizzazione(const QString& tabella, const ChiaveGriglia& k)
{
    return QStringList{QStringLiteral("SELECT NomeCampo, NomeColonna, ColoreColonna, Visibile, Posizione FROM ") +
                       lp::sql::quotedIdentifier(tabella)} +
           chiave(k);
}

// The position is the only parameter; the rest of the key is fixed in the text.
QStringList RigheDovePersonalizzazione(const ChiaveGriglia& k)
{
    // The form's own update statement writes its conditions without a blank after AND.
    return {QStringLiteral("WHERE (CodiceSituazione=") + QString::number(k.situazione) + QLatin1Char(')'),
            QStringLiteral("AND(CodiceUtente=") + QString::number(k.utente) + QLatin1Char(')'),
            QStringLiteral("AND(Posizione=:Posizione)"),
            QStringLiteral("AND(CodiceProgetto=") + QString::number(k.progetto) + QLatin1Char(')')};
}

// The rows must come in position order, as RigheLeggiAspetto reads them, because row i is compared
// with column i and must hold position i. Field names are compared with their letter case.
ScritturaAspetto ConfrontaAspetto(const std::vector<RigaAspetto>& righe, const std::vector<ColonnaGriglia>& colonne,
                                  const StatoOrdinamento& s)
{
    ScritturaAspetto scrittura;
    // Comparing the sizes first also protects the loop: colonne[i] is read only when both lists
    // are equally long.
    bool cambiato = righe.size() != colonne.size();
    for (size_t i = 0; !cambiato && i < righe.size(); ++i)
        cambiato = righe[i].nomeCampo != colonne[i].nomeCampo || righe[i].posizione != int(i) ||
                   righe[i].larghezza != colonne[i].larghezza;
    if (cambiato) {
        scrittura.tipo = ScritturaAspetto::Tutto;
        return scrittura;
    }
    // In an undecided mode ValoreOrdinamento returns 0 for every field, and going on would clear
    // the stored orderings.
    if (s.modo != 1 && s.modo != 2)
        return scrittura;
    // If the second column of the list is stored with 10 at position 3, voluto is 20 and the pair
    // (3, 20) is added. A column no longer in the ordering gets 0.
    for (const RigaAspetto& r : righe) {
        const int voluto = ValoreOrdinamento(s, r.nomeCampo);
        if (r.ordinamento != voluto)
            scrittura.ordinamenti.emplace_back(r.posizione, voluto);
    }
    if (!scrittura.ordinamenti.empty())
        scrittura.tipo = ScritturaAspetto::Ordinamento;
    return scrittura;
}

StatoOrdinamento OrdinamentoDaRighe(const std::vector<RigaAspetto>& righe, int modo, const QStringList& campiPersonalizzati,
                                    const QStringList& decodifica)
{
    StatoOrdinamento s;
    s.modo = modo;
    // A single column stores its direction, 1 or 2, while list entries start at 10, so one value
    // beyond 2 settles the mode. When no row has a value the result is mode 1 with an empty field.
    if (s.modo == 0)
        s.modo = std::any_of(righe.begin(), righe.end(), [](const RigaAspetto& r) { return std::abs(r.ordinamento) > 2; })
                     ? 2
                     : 1;
    if (s.modo == 1) {
        for (const RigaAspetto& r : righe)
            if (r.ordinamento != 0) {
                s.verso = r.ordinamento;
                s.campo = r.nomeCampo;
                s.espressione = EspressioneDi(campiPersonalizzati, decodifica, r.nomeCampo, r.origine);
                s.colonna = r.posizione;
                break;
            }
        return s;
    }
    // Values 20, 0 and -10 give two entries: first the -10 row, descending, then the 20 row,
    // ascending. Zeros are left out before sorting or they would come first, and the stable sort
    // keeps rows of equal value in their given order.
    std::vector<RigaAspetto> ordinate;
    std::copy_if(righe.begin(), righe.end(), std::back_inserter(ordinate), [](const RigaAspetto& r) { return r.ordinamento != 0; });
    std::stable_sort(ordinate.begin(), ordinate.end(),
                     [](const RigaAspetto& a, const RigaAspetto& b) { return std::abs(a.ordinamento) < std::abs(b.ordinamento); });
    for (const RigaAspetto& r : ordinate)
        s.lista.push_back({r.nomeCampo, EspressioneDi(campiPersonalizzati, decodifica, r.nomeCampo, r.origine), r.posizione,
                           r.ordinamento < 1 ? 2 : 1});
    return s;
}

} // namespace kbx
