#pragma once
// The query window that F8 opens belongs to a layer above the grid: when its library starts it
// makes its opening routine known here, and the grid reaches it through this call. Until then F8
// finds no window and does nothing.

#include <QString>
#include <functional>

namespace lp {
class Database;
class Table;
} // namespace lp

namespace kbx {

using FinestraQuery = std::function<void(lp::Table& tabella, lp::Database& database, const QString& directoryBin,
                                         const QString& directoryLavoro, const QString& ditta, bool eseguiAllApertura,
                                         const QString& fileIni, int utente)>;

void registraFinestraQuery(FinestraQuery apri);
bool finestraQueryDisponibile();
void apriFinestraQuery(lp::Table& tabella, lp::Database& database, const QString& directoryBin,
                       const QString& directoryLavoro, const QString& ditta, bool eseguiAllApertura,
                       const QString& fileIni, int utente);

} // namespace kbx
