#pragma once
// A column of the printed result as plain values: what the query window knows of it when it
// prints (name, kind, size, display width and label, visibility, the engine's column code), and
// the rules on those values shared by the report definitions and the text listing.

#include "platform/db/Field.h"

#include <QString>

namespace lp {

struct ColonnaStampa {
    QString nome;                         // the column's name (its report field)
    QString etichetta;                    // display label; empty: the name
    FieldKind tipo = FieldKind::String;
    int dimensione = 0;                   // text length, or the decimals of a decimal column
    int larghezza = 10;                   // display width in characters
    bool visibile = true;
    // The engine's code of the column (CodiciColonna, looked up by the column's field number
    // minus one); 0 for a column the engine keeps no code for.
    int codice = 0;

    QString etichettaMostrata() const { return etichetta.isEmpty() ? nome : etichetta; }
};

// The code's digits are read through CodiciColonna (query::TipoRaggruppamento,
// query::ControlloSuTotali).

// Memo and binary-large-object columns.
bool ColonnaMemo(FieldKind tipo);
// Currency, integer, small integer, decimal and floating point (the summable kinds,
// query::tipoSommabile): right-aligned in a report.
bool ColonnaAllineataADestra(FieldKind tipo);
// The kinds whose values are summed for the totals line: the right-aligned ones.
inline bool ColonnaTotalizzabile(FieldKind tipo) { return ColonnaAllineataADestra(tipo); }

} // namespace lp
