/*
 * Turns the ordering chosen on a grid into ORDER BY lines and into the number stored with each
 * column. The lines come from OrderByColonne, or from the primary key when SenzaColonneOrdinamento
 * is true: RigheChiavePrimaria is the statement that reads the key names, and
 * OrderByChiavePrimaria builds the line from them. The lookup and list helpers at the end ignore
 * letter case when they compare names.
 */
#include "grid/model/OrdinamentoSql.h"

#include "platform/db/SqlLiteral.h"

namespace kbx {

namespace {

QString conVerso(const QString& espressione, int verso)
{
    return verso == 2 ? espressione + QStringLiteral(" DESC") : espressione;
}

} // namespace

QStringList OrderByColonne(const StatoOrdinamento& s, const QStringList& campiPersonalizzati,
                           const QStringList& origini)
{
    if (s.modo == 1 && !s.campo.isEmpty()) {
        // Personalized fields match without regard to letter case, but an expression must equal
        // its origin exactly.
        if (indiceDi(campiPersonalizzati, s.campo) >= 0 || origini.contains(s.espressione))
            return {QStringLiteral("ORDER BY ") + conVerso(s.espressione, s.verso)};
        return {};
    }
    QStringList righe;
    if (s.modo == 2)
        for (const VoceOrdinamento& v : s.lista) {
            if (indiceDi(campiPersonalizzati, v.NomeCampo) < 0 && !origini.contains(v.Espressione))
                continue;
            // The prefix depends on what is already written, not on the place in the list, so a
            // skipped first entry leaves no leading comma. Two entries give "ORDER BY A" and ",B
            // DESC".
            righe << (righe.isEmpty() ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) + conVerso(v.Espressione, v.Verso);
        }
    return righe;
}

bool SenzaColonneOrdinamento(const StatoOrdinamento& s)
{
    return !((s.modo == 1 && !s.campo.isEmpty()) || (s.modo == 2 && !s.lista.empty()));
}

QStringList RigheChiavePrimaria(const QString& tabella)
{
    return {QStringLiteral("SELECT B.RDB$FIELD_NAME"), QStringLiteral("FROM RDB$RELATION_CONSTRAINTS A LEFT JOIN"),
            QStringLiteral("RDB$INDEX_SEGMENTS B ON"), QStringLiteral("(A.RDB$INDEX_NAME=B.RDB$INDEX_NAME)"),
            QStringLiteral("WHERE (A.RDB$RELATION_NAME=") + lp::sql::quoted(tabella) + QLatin1Char(')'),
            QStringLiteral("AND(A.RDB$CONSTRAINT_TYPE='PRIMARY KEY')"), QStringLiteral("ORDER BY B.RDB$FIELD_POSITION")};
}

QStringList OrderByChiavePrimaria(const QString& tabella, const QStringList& colonne)
{
    QStringList chiave;
    // The padding is removed, so "ID  " of table T becomes T.ID; a name of blanks alone is
    // skipped.
    for (QString c : colonne)
        if (!c.remove(QLatin1Char(' ')).isEmpty())
            chiave << tabella + QLatin1Char('.') + c;
    if (chiave.isEmpty())
        return {};
    return {QStringLiteral("ORDER BY ") + chiave.join(QLatin1Char(','))};
}

int ValoreOrdinamento(const StatoOrdinamento& s, const QString& nomeCampo)
{
    if (s.modo == 1)
        return nomeCampo.compare(s.campo, Qt::CaseInsensitive) == 0 ? s.verso : 0;
    if (s.modo == 2)
        for (size_t j = 0; j < s.lista.size(); ++j)
            if (nomeCampo.compare(s.lista[j].NomeCampo, Qt::CaseInsensitive) == 0) {
                // Entry j = 2 gives 30, or -30 when descending. Steps of 10 keep list values clear
                // of the directions 1 and 2, which is how OrdinamentoDaRighe tells the modes
                // apart.
                const int valore = 10 * int(j + 1);
                return s.lista[j].Verso == 2 ? -valore : valore;
            }
    return 0;
}

QString EspressioneDi(const QStringList& campiPersonalizzati, const QStringList& decodifica, const QString& nomeCampo,
                      const QString& origine)
{
    const int i = indiceDi(campiPersonalizzati, nomeCampo);
    // The two lists run in parallel; a field without its line in decodifica falls back to the
    // origin.
    if (i >= 0 && i < decodifica.size())
        return decodifica[i];
    return origine.isEmpty() ? nomeCampo : origine;
}

int indiceDi(const QStringList& righe, const QString& nome)
{
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList elementiLista(const QString& lista)
{
    QStringList elementi = lista.split(QLatin1Char(';'));
    for (QString& e : elementi)
        e.remove(QLatin1Char(' '));
    // "A; B;" gives A and B. Only the one empty item at the end is dropped; empty items in between
    // stay.
    if (!elementi.isEmpty() && elementi.last().isEmpty())
        elementi.removeLast();
    return elementi;
}

bool inLista(const QString& lista, const QString& nome)
{
    for (const QString& e : elementiLista(lista))
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace kbx
