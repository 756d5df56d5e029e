#pragma once
// The pies of a chart page: one pie of the first series, its slices' labels beside it while the
// categories are at most 24; or one pie per series (of fixed size, or with an area proportional
// to the series' total), each named below it, in up to four columns. A category's colour is the
// same in every pie. The pies' key holds each category that has a slice.

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/Legenda.h"
#include "engines/crpe/ModelloStampa.h"
#include "engines/crpe/ScenaGrafico.h"

#include <vector>

namespace crpe {

std::vector<VoceLegenda> vociTorte(const GraficoModello& modello, const DatiGrafico& dati);

void aggiungiTorte(ScenaGrafico& s, const GraficoModello& modello, const DatiGrafico& dati);

} // namespace crpe
