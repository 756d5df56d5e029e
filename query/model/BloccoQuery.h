#pragma once
// The lock of a query: a lock row (kind 7, "QUERY BLOCCATA") appended to the interrogation rows,
// with an empty condition for a simple lock and the scrambled key for a key lock.

#include "query/model/RigaInterrogazione.h"

namespace query {

enum class TipoBlocco { Nessuno, Semplice, ConChiave };

QString NomeRigaBlocco();   // "QUERY BLOCCATA"
// The refusal of an operation that would change the structure of a locked query.
QString MessaggioQueryBloccata();

// The lock type read from the rows: the first lock row from the top decides.
TipoBlocco TipoBloccoDi(const RigheInterrogazione& righe, bool bloccata);
// The stored scrambled key (the first lock row's condition); empty without one.
QString ChiaveMemorizzata(const RigheInterrogazione& righe);

// The six operations of the lock dialog; each gives the new rows (Bloccata follows the type).
RigheInterrogazione MettiBloccoSemplice(RigheInterrogazione righe);
RigheInterrogazione MettiBloccoConChiave(RigheInterrogazione righe, const QString& criptata);
RigheInterrogazione TogliBloccoSemplice(RigheInterrogazione righe);
RigheInterrogazione TogliBloccoConChiave(RigheInterrogazione righe);
RigheInterrogazione TraformaBloccoSemplice(RigheInterrogazione righe, const QString& criptata);
RigheInterrogazione TraformaBloccoConChiave(RigheInterrogazione righe);

// The number a row appended after the last one takes.
int NumeroSuccessivo(const RigheInterrogazione& righe);

} // namespace query
