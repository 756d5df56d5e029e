#pragma once
// The engine's per-column codes (CodiciColonna): one integer per result column, indexed by the
// column's field number from 0, read as its last five decimal digits zero-padded on the left:
// digit 1 descending, digits 2-3 the position in the ordering key (00 none), digit 4 totals at
// the end of a printout, digit 5 the digit grouping (0 none, 1 two decimals, 2 no decimals).

#include <QString>

namespace query {

// The five digits of a code ("00000" for 0).
QString CifreCodice(int codice);
// Digit 1: the column's place in the key is descending.
bool OrdinamentoDecrescente(int codice);
// Digits 2 and 3: the position 1..31 in the ordering key, 0 when the column is not ordered.
int EstraiPosizioneOrdinamento(int codice);
// Digit 4: the column is totalled at the end of a printout.
bool ControlloSuTotali(int codice);
// Digit 5: the digit grouping.
int TipoRaggruppamento(int codice);
// The code with digit 5 set to the grouping; the other digits kept.
int AggTipoRaggruppamento(int codice, int tipo);
// F5: 0 becomes 1, 1 becomes 2, 2 (or anything else) becomes 0.
int ProssimoRaggruppamento(int tipo);
// "&Aggiorna" of the order and totals dialog: digits 1-3 from the key (posizione 1-based, 0 when
// the column is not in the key), digit 4 from the totals list, digit 5 kept.
int CodiceAggiornato(int vecchio, int posizione, bool decrescente, bool totali);

} // namespace query
