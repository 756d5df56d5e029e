#pragma once
// A chart page drawn with Qt Charts: the template's kind (side-by-side, stacked or percent bars,
// lines, stacked areas, bars with their values, one pie, several pies of fixed or proportional
// size), its orientation and depth, the title and the axis captions, each category's label
// beside its bars or points and the key right of the plot (the chart's own, see
// EtichetteCategorie and Legenda). Below the chart a line tells what was left out of it. The
// "3D" variants give each bar a visible depth: a lighter top face and a darker side face drawn
// behind its front, as an oblique projection.

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/ModelloStampa.h"
#include "engines/pages/Pagina.h"

namespace crpe {

struct TestiGrafico {
    QString titolo, x, y, z;
};

// Needs the application object with widgets (Qt Charts draws through a graphics scene). The
// document's first resource is the chart's ScenaGrafico.
pagine::Documento impaginaGrafico(const GraficoModello& modello, const DatiGrafico& dati, const TestiGrafico& testi,
                                  const QString& titoloDocumento);

} // namespace crpe
