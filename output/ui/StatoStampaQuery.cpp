/*
 * Finds or creates the one print-state object of a query window, using the object name set in the
 * constructor as the key for the lookup.
 */
#include "output/ui/StatoStampaQuery.h"

#include "query/ui/TIBLQueryForm.h"

namespace lp {

StatoStampaQuery::StatoStampaQuery(QObject* finestra) : QObject(finestra)
{
    setObjectName(QStringLiteral("StatoStampaQuery"));
}

StatoStampaQuery& StatoStampaQuery::di(query::TIBLQueryForm& finestra)
{
    auto* stato = finestra.findChild<StatoStampaQuery*>(QStringLiteral("StatoStampaQuery"), Qt::FindDirectChildrenOnly);
    if (!stato)
        stato = new StatoStampaQuery(&finestra);
    return *stato;
}

} // namespace lp
