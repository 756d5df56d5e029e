/*
 * Keeps the listing as numbered pages in memory: a line is accepted only for the page opened last
 * and only with the next line number, counted from 1.
 */
#include "output/report/PagineInMemoria.h"

#include "platform/Error.h"

namespace lp {

void PagineInMemoria::nuovaPagina(int numeroPagina)
{
    pagine.push_back({numeroPagina, {}});
}

void PagineInMemoria::nuovaRiga(int numeroPagina, int numeroRiga, const QString& testo)
{
    if (pagine.empty() || pagine.back().numero != numeroPagina || numeroRiga != int(pagine.back().righe.size()) + 1)
        throw Error(QStringLiteral("Riga %1 della pagina %2 fuori sequenza").arg(numeroRiga).arg(numeroPagina));
    pagine.back().righe.push_back(testo);
}

} // namespace lp
