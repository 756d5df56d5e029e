#pragma once
// A destination of the listing that keeps its pages in memory: the pure form of the listing,
// for a caller that wants the lines themselves rather than the work tables.

#include "output/report/ImpaginatoreListino.h"

#include <vector>

namespace lp {

struct PaginaListino {
    int numero = 0;
    std::vector<QString> righe;   // line n of the page is righe[n - 1]
};

class PagineInMemoria : public DestinazioneListino {
public:
    void nuovaPagina(int numeroPagina) override;
    // Raises Error on a line that does not follow the previous one of its page.
    void nuovaRiga(int numeroPagina, int numeroRiga, const QString& testo) override;
    std::vector<PaginaListino> pagine;
};

} // namespace lp
