#pragma once
// The definition view's editing of the interrogation table: the cell colours of the row kinds,
// the keys F3 to F10 (acted on when released), the double click and the select/deselect of all
// rows. Operations that change Condizione leave the row in edit state; the editor posts at once.

#include "query/model/TipoCampo.h"

#include <QObject>

class QKeyEvent;
class QPainter;
class QStyleOptionViewItem;

namespace lp {
class DBGrid;
class Field;
} // namespace lp

namespace query {

class TIBLQueryForm;
class TabellaInterrogazione;

class TastiDefinizione : public QObject {
    Q_OBJECT
public:
    explicit TastiDefinizione(TIBLQueryForm& finestra);

    void TastoRilasciato(int tasto);
    void DoppioClick();
    // Every row of kind da becomes kind a; with primaRiga the cursor goes back to the first row.
    void CambiaTutti(int da, int a, bool primaRiga);

protected:
    // Keys released in the grid's cell editor act as in the grid, on the text being typed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool disegnaCella(QPainter& painter, const QStyleOptionViewItem& option, lp::Field& field, int riga);
    void SelezionaDeseleziona();
    void Parentesi();
    void NomeCampo();
    void Range();
    void Formule();
    void AnniMesi();
    void Editor();
    void Valore();
    TipoCampo tipoCorrente();
    void scriviCondizione(const QString& condizione);
    void apriEditoreCella();

    TIBLQueryForm& m_finestra;
    TabellaInterrogazione& m_tabella;
    lp::DBGrid& m_griglia;
};

} // namespace query
