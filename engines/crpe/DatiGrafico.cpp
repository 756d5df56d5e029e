/*
 * Groups chart rows into a table of sums by series and category. A first pass over the rows fixes
 * the series and collects the category names; only then are the sorted categories numbered, and a
 * second pass adds the values into their cells. Counters kept along the way become the warnings at
 * the end.
 */
#include "engines/crpe/DatiGrafico.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <map>

namespace crpe {

// Indexes are not checked, so they must lie within serie and categorie. Read `valori` itself to
// tell an empty cell from a zero.
double DatiGrafico::valore(int s, int c) const
{
    const auto& v = valori[size_t(s)][size_t(c)];
    return v ? *v : 0.0;
}

namespace {
struct OrdineCategorie {
    bool operator()(const QString& a, const QString& b) const
    {
        // The case-sensitive tie-break keeps "Roma" and "roma" as two neighbouring categories;
        // without it the map would merge them.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    }
};
} // namespace

DatiGrafico raccogliDati(const QList<QVariantList>& righe, int lunghezzaEtichette, int massimoCategorie)
{
    DatiGrafico dati;
    std::map<QString, int, OrdineCategorie> categorie;
    QHash<QString, int> serie;
    int scartati = 0;
    int vuoti = 0;
    int serieScartate = 0;
    struct Letto {
        QString categoria;
        int serie;
        std::optional<double> valore;
    };
    std::vector<Letto> letti;
    letti.reserve(size_t(righe.size()));
    QSet<QString> serieOltre;
    for (const QVariantList& riga : righe) {
        // Labels are cut before they are used as keys, so with a length of 4 "Milano" and
        // "Milazzo" both become "Mila" and their values are summed.
        const QString categoria = riga.value(0).toString().left(lunghezzaEtichette);
        const QString nome = riga.value(1).toString().left(lunghezzaEtichette);
        auto it = serie.find(nome);
        if (it == serie.end()) {
            if (serie.size() >= MassimoSerie) {
                serieOltre.insert(nome);
                // Leaves the row before its category is recorded, so a category found only in
                // surplus series is neither shown nor counted.
                continue;
            }
            it = serie.insert(nome, int(serie.size()));
            dati.serie << nome;
        }
        std::optional<double> valore;
        const QVariant v = riga.value(2);
        if (v.isNull() || !v.isValid()) {
            ++vuoti;
        } else {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok && std::isfinite(d) && std::fabs(d) <= LimiteValori)
                valore = d;
            else
                ++scartati;
        }
        // Recorded even when the value is empty or unusable, so the category still appears; the 0
        // is a placeholder until all names are sorted.
        categorie.emplace(categoria, 0);
        letti.push_back({categoria, *it, valore});
    }
    serieScartate = int(serieOltre.size());

    const int totali = int(categorie.size());
    for (auto& [nome, indice] : categorie) {
        if (dati.categorie.size() >= massimoCategorie) {
            // With a maximum of 2, categories A, B, C get 0, 1 and -1; the second pass skips rows
            // marked -1.
            indice = -1;
            continue;
        }
        indice = int(dati.categorie.size());
        dati.categorie << nome;
    }
    dati.valori.assign(size_t(dati.serie.size()),
                       std::vector<std::optional<double>>(size_t(dati.categorie.size())));
    for (const Letto& l : letti) {
        const int c = categorie.at(l.categoria);
        if (c < 0 || !l.valore)
            continue;
        auto& cella = dati.valori[size_t(l.serie)][size_t(c)];
        const double somma = (cella ? *cella : 0.0) + *l.valore;
        // The limit holds for the sum too: 9e14 plus 2e14 would pass 1e15, so the second value is
        // dropped and counted, and the cell stays at 9e14.
        if (std::fabs(somma) > LimiteValori) {
            ++scartati;
            continue;
        }
        cella = somma;
    }

    if (righe.isEmpty())
        dati.avvisi << QStringLiteral("Nessun dato da rappresentare");
    if (totali > dati.categorie.size())
        dati.avvisi << QStringLiteral("Mostrate le prime %1 categorie di %2").arg(dati.categorie.size()).arg(totali);
    if (serieScartate > 0)
        dati.avvisi << QStringLiteral("Serie non mostrate: %1 (al massimo %2)").arg(serieScartate).arg(MassimoSerie);
    if (vuoti > 0)
        dati.avvisi << QStringLiteral("Valori vuoti: %1").arg(vuoti);
    if (scartati > 0)
        dati.avvisi << QStringLiteral("Valori non rappresentabili ignorati: %1").arg(scartati);
    return dati;
}

} // namespace crpe
