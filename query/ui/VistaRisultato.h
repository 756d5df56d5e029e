#pragma once
// The result view's own work on DBGrid2: the keys F3, F4, F5 and F7 (acted on when released),
// moving a column, the font button, the cell drawing by digit grouping, the one-record view
// (F7 or ButtonCappotta) in and out, and the two sums ("So&mma" and "Inserisci somma con
// raggruppamento corrente"). Each layout change clears ReportAggiornato. It works on the parts of
// the window that it is handed.

#include "query/ui/PartiRisultato.h"

#include <QObject>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

namespace lp {
class DataSet;
class Field;
}

namespace query {

class VistaRisultato : public QObject {
    Q_OBJECT
public:
    explicit VistaRisultato(const PartiRisultato& parti);

    void TastoRilasciato(int tasto);

    // F3: hides the field of the selected column unless it is the last visible one.
    void NascondiCampo();
    // F4: the result closed and reopened: every field visible, default widths and order.
    void AspettoBase();
    // F5: the digit grouping of the selected column, 0 -> 1 -> 2 -> 0.
    void Raggruppa();
    // F7, and ButtonCappotta (which also clears ReportAggiornato).
    void CambiaVistaRecord();
    void EntraVistaRecord();
    void EsciVistaRecord();
    // In the one-record view: the names as wide as the longest, the values in the rest of the
    // grid's width (again when the grid is resized).
    void AdattaColonneVistaRecord();
    void ScegliFont();
    void Somma();
    void InserisciSomma();

    // Every field's display label: its name, cut to its display width when longer.
    static void TitoliTagliati(lp::DataSet& ds);

    // The code of a result field in CodiciColonna (by its field number); 0 beyond the 256th.
    int Codice(const lp::Field& campo) const;
    void SetCodice(const lp::Field& campo, int codice);

    // What a cell of DBGrid2 shows: a float or BCD field of the result in grouping 1 or 2 is the
    // grouped value right-aligned; every other cell is the field's text at the left.
    struct Cella {
        QString testo;
        bool destra = false;
    };
    Cella TestoCella(const lp::Field& campo, int riga) const;

private:
    bool disegnaCella(QPainter& painter, const QStyleOptionViewItem& option, lp::Field& campo, int riga);
    void riempiRecTmp();

    PartiRisultato m_parti;
};

} // namespace query
