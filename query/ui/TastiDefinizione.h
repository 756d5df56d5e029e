#pragma once
// The definition view's editing of the interrogation table: the cell colours of the row kinds,
// the keys F3 to F10 (acted on when released), the double click and the select/deselect of all
// rows. Operations that change Condizione leave the row in edit state; the editor posts at once.
// It works on the interrogation table, the definition grid and the engine it is handed, and reads
// the window's lock flag.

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

class MotoreQuery;
class TabellaInterrogazione;

class TastiDefinizione : public QObject {
    Q_OBJECT
public:
    // finestra owns the dialogs and boxes; bloccata is the window's Bloccata.
    TastiDefinizione(QWidget& finestra, TabellaInterrogazione& tabella, lp::DBGrid& griglia, MotoreQuery& motore,
                     const bool& bloccata);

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

    QWidget& m_finestra;
    TabellaInterrogazione& m_tabella;
    lp::DBGrid& m_griglia;
    MotoreQuery& m_motore;
    const bool& m_bloccata;
};

} // namespace query
