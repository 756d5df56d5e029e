#pragma once
// The query window that F8 opens belongs to a layer above the grid: the program's start-up makes
// its opening routine known here, and the grid reaches it through one request. While no window is
// registered F8 does nothing.

#include <QString>
#include <functional>

namespace lp {
class Database;
class Table;
} // namespace lp

namespace kbx {

// What the grid hands to the query window: the grid's table dataset (open, on the grid's connection
// and transaction), that connection, the two folders (possibly empty), the company (the settings
// file's section), the run-at-opening flag, the settings file name and the user number.
struct RichiestaFinestraQuery {
    lp::Table* tabella = nullptr;
    lp::Database* database = nullptr;
    QString directoryBin;
    QString directoryLavoro;
    QString ditta;
    bool eseguiAllApertura = false;
    QString fileIni;
    int utente = 0;
};

using FinestraQuery = std::function<void(const RichiestaFinestraQuery& richiesta)>;

void registraFinestraQuery(FinestraQuery apri);
bool finestraQueryDisponibile();
// Opens the registered window and returns when it has been closed.
void apriFinestraQuery(const RichiestaFinestraQuery& richiesta);

} // namespace kbx
