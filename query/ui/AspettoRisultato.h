#pragma once
// The result's layout table ASPRTMP and "&Ord./Tot.": SalvaAspetto writes each result field's
// place, name, width, visibility, position and code; the dialog "Ordinamento e Totali" sets the
// codes; "&Aggiorna" rewrites the ORDER BY at the end of the result statement and reopens it;
// whatever closed the dialog, ASPRTMP is applied back to the (new) fields. It works on the parts
// of the window that it is handed.

#include "query/ui/PartiRisultato.h"

#include <QObject>

namespace query {

class AspettoRisultato : public QObject {
    Q_OBJECT
public:
    explicit AspettoRisultato(const PartiRisultato& parti);

    void SalvaAspetto();
    void ApplicaAspetto();
    void OrdinamentoETotali();
    // The ORDER BY of the codes at the end of the result statement (or none), the result reopened.
    void ApplicaOrdinamento();

private:
    PartiRisultato m_parti;
};

} // namespace query
