#pragma once
// What a chart shows, gathered from the chart table's rows (category, series, value): the
// categories in ascending order, the series in the order they first appear, and per series and
// category the sum of its values. Labels are cut to the template's length. Values that are
// empty stay empty; values that no chart can draw (not finite, beyond +-1e15) are left out;
// categories beyond the template's maximum are left out. Each leaving-out is told in `avvisi`.

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace crpe {

struct DatiGrafico {
    QStringList categorie;
    QStringList serie;
    std::vector<std::vector<std::optional<double>>> valori;   // [series][category]
    QStringList avvisi;

    bool vuoto() const { return categorie.isEmpty() || serie.isEmpty(); }
    double valore(int serie, int categoria) const;   // 0 when empty
};

inline constexpr double LimiteValori = 1e15;
inline constexpr int MassimoSerie = 50;

DatiGrafico raccogliDati(const QList<QVariantList>& righe, int lunghezzaEtichette, int massimoCategorie);

} // namespace crpe
