/*
 * Joins the query window's print, export and chart commands to their handlers through callbacks
 * kept by query::ComandiUscita, which receive the window's data when a command runs.
 */
#include "entry/ComandiQuery.h"

#include "output/engine/StampaCrystal.h"
#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/ButtonGraficoClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "query/engine/DatiUscita.h"
#include "query/ui/ComandiUscita.h"

namespace lp {

void RegistraStampaQuery()
{
    // The callbacks capture nothing, so they depend on no object's lifetime.
    query::ComandiUscita::registraStampa([](const query::DatiUscita& dati) { ButtonStampaClick(dati); });
    query::ComandiUscita::registraApriMotoreStampa([] { ApriMotoreCrystal(); });
}

void RegistraEsportaQuery()
{
    query::ComandiUscita::registraEsporta([](const query::DatiUscita& dati) { ButtonEsportaClick(dati); });
}

void RegistraGraficoQuery()
{
    query::ComandiUscita::registraGrafico([](const query::DatiUscita& dati) { ButtonGraficoClick(dati); });
}

} // namespace lp
