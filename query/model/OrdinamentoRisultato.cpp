/*
 * Moves the ordering of a result between three forms: a numeric code per field, the lists of
 * places a dialog edits, and the ORDER BY lines of a statement. ListeIniziali unpacks the codes
 * into lists, CodiciAggiornati packs edited lists into codes again, and RigheOrderBy writes the
 * lines that TogliOrdinamento can cut off and LeggiOrderBy can parse. No state is kept between
 * calls. What ties the steps together is the field-definition order: place i in a list or code
 * vector is column i + 1 in the SQL.
 */
#include "query/model/OrdinamentoRisultato.h"

#include "query/model/CodiciColonna.h"

#include <algorithm>
#include <array>

namespace query {

namespace {
bool tipoBlob(TipoCampo t) { return t == TipoCampo::Blob || t == TipoCampo::Memo || t == TipoCampo::Graphic; }
bool contiene(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
} // namespace

ListeOrdinamento ListeIniziali(const std::vector<CampoRisultato>& campi)
{
    ListeOrdinamento l;
    std::vector<std::pair<int, int>> chiave;   // position, place
    for (int i = 0; i < int(campi.size()); ++i) {
        const CampoRisultato& c = campi[size_t(i)];
        const int posizione = EstraiPosizioneOrdinamento(c.codice);
        // A blob kind with a position still enters the key; without one it appears in neither of
        // these two lists.
        if (posizione > 0)
            chiave.emplace_back(posizione, i);
        else if (!tipoBlob(c.tipo))
            l.disponibili.push_back(i);
        // This choice is independent of the one above, so a field can be both in the key and among
        // the totals.
        if (ControlloSuTotali(c.codice))
            l.totali.push_back(i);
        else if (tipoSommabile(c.tipo))
            l.numerici.push_back(i);
        // The remainder drops everything above the ten-thousands digit: 110203 leaves 10203, which
        // counts as descending, while 100203 leaves 203, which does not.
        if (c.codice % 100000 > 9999)
            l.decrescente = true;
    }
    // Fields sharing a position keep their field order: (2,0), (1,3), (2,1) gives the places 3, 0,
    // 1.
    std::stable_sort(chiave.begin(), chiave.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [p, i] : chiave)
        l.chiave.push_back(i);
    return l;
}

std::vector<int> CodiciAggiornati(const std::vector<CampoRisultato>& campi, const std::vector<int>& chiave,
                                  const std::vector<int>& totali, bool decrescente)
{
    std::vector<int> codici;
    codici.reserve(campi.size());
    for (int i = 0; i < int(campi.size()); ++i) {
        const auto k = std::find(chiave.begin(), chiave.end(), i);
        // Positions count from 1 and 0 means outside the key: with chiave {4, 0}, field 4 gets 1
        // and field 0 gets 2.
        const int posizione = k == chiave.end() ? 0 : int(k - chiave.begin()) + 1;
        codici.push_back(CodiceAggiornato(campi[size_t(i)].codice, posizione, decrescente, contiene(totali, i)));
    }
    return codici;
}

QStringList RigheOrderBy(const std::vector<int>& codici)
{
    bool ordinato = false, decrescente = false;
    std::array<int, MassimoCampiChiave + 1> slot{};
    for (int i = 0; i < int(codici.size()); ++i) {
        const int c = codici[size_t(i)] % 100000;
        if (c >= 100)
            ordinato = true;
        if (c > 9999)
            decrescente = true;
        const int p = EstraiPosizioneOrdinamento(c);
        // Slots hold column numbers from 1, so 0 marks a free slot. When two codes carry the same
        // position, the later column replaces the earlier one.
        if (p >= 1 && p <= MassimoCampiChiave)
            slot[size_t(p)] = i + 1;
    }
    if (!ordinato)
        return {};
    QStringList colonne;
    for (int p = 1; p <= MassimoCampiChiave; ++p)
        if (slot[size_t(p)] > 0)
            colonne << QString::number(slot[size_t(p)]);
    QStringList righe{QStringLiteral("ORDER BY")};
    for (int i = 0; i < colonne.size(); ++i)
        righe << (i + 1 < colonne.size() ? colonne[i] + QStringLiteral(", ") : colonne[i]);
    if (decrescente)
        righe << QStringLiteral("DESCENDING");
    return righe;
}

QStringList TogliOrdinamento(QStringList righe)
{
    while (!righe.isEmpty()) {
        // Lines go from the end, so only the last ordering is cut. Call this only on a statement
        // known to carry one, as ApplicaOrdinamento does by checking OrdinamentoApplicato.
        const QString ultima = righe.takeLast();
        if (ultima.contains(QLatin1String("ORDER BY")))
            break;
    }
    return righe;
}

std::vector<ChiaveOrdinamento> LeggiOrderBy(const QStringList& righe, bool* ok)
{
    if (ok)
        *ok = true;
    int inizio = -1;
    for (int i = righe.size() - 1; i >= 0; --i)
        if (righe[i].trimmed().compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0) {
            inizio = i;
            break;
        }
    std::vector<ChiaveOrdinamento> chiave;
    if (inizio < 0)
        return chiave;
    for (int i = inizio + 1; i < righe.size(); ++i) {
        const QStringList parti = righe[i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& parte : parti) {
            const QString t = parte.trimmed();
            if (t.isEmpty())
                continue;
            // The word marks the column read just before it: "3, ", "1", "DESCENDING" gives 3
            // plain and 1 descending. It must be a piece of its own, since "1 DESC" fails the
            // number test below.
            if (t.compare(QLatin1String("DESCENDING"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                if (!chiave.empty())
                    chiave.back().decrescente = true;
                continue;
            }
            bool numero = false;
            const int n = t.toInt(&numero);
            // One bad piece discards the whole key, and ok tells this apart from a statement
            // without ordering.
            if (!numero || n < 1) {
                if (ok)
                    *ok = false;
                return {};
            }
            chiave.push_back({n, false});
        }
    }
    return chiave;
}

} // namespace query
