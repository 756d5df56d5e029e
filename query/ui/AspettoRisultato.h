#pragma once
// The result's layout table ASPRTMP and "&Ord./Tot.": SalvaAspetto writes each result field's
// place, name, width, visibility, position and code; the dialog "Ordinamento e Totali" sets the
// codes; "&Aggiorna" rewrites the ORDER BY at the end of the result statement and reopens it;
// whatever closed the dialog, ASPRTMP is applied back to the (new) fields.

#include <QObject>

namespace query {

class TIBLQueryForm;

class AspettoRisultato : public QObject {
    Q_OBJECT
public:
    explicit AspettoRisultato(TIBLQueryForm& finestra);

    void SalvaAspetto();
    void ApplicaAspetto();
    void OrdinamentoETotali();
    // The ORDER BY of the codes at the end of the result statement (or none), the result reopened.
    void ApplicaOrdinamento();

private:
    TIBLQueryForm& m_f;
};

} // namespace query
