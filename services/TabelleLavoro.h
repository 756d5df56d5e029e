#pragma once
// Claiming the local work tables that several users or program instances may want at the same
// time in the same working folder: whoever finds the usual table busy works on the next free
// substitute (RIGHET.DB, RIGHE01.DB, RIGHE02.DB, ...) and deletes it when done.

#include "platform/LocalTable.h"

#include <QString>

namespace lp {

inline const QString NonEsiste = QStringLiteral("Non Esiste");
inline const QString EsisteLibera = QStringLiteral("Esiste Libera");
inline const QString EsisteOccupata = QStringLiteral("Esiste Occupata");

// The name a table takes when its own is busy: "RIGHET.DB" gives "RIGHE01.DB", "RIGHE01.DB"
// gives "RIGHE02.DB", "RIGHE09.DB" gives "RIGHE10.DB".
QString NomeTabellaSostitutiva(const QString& fileName);

// "Non Esiste" when the table's file is missing (nothing else happens). Otherwise claims the
// table and empties it, moving to the next substitute name while the table is busy, until one
// is claimed (it stays open) or absent (the caller creates it). "Esiste Libera" when the table
// was claimed under the name it had, "Esiste Occupata" when a substitute was taken.
QString StatoTabellaLocale(LocalTable& table);

// When the table carries a substitute name (its name differs from the usual one): closes it and
// deletes it with its companion files. The table under its usual name is never deleted.
void EliminaTabellaSostitutiva(LocalTable& table, const QString& usualName);

} // namespace lp
