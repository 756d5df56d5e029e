#pragma once
// The per-user column layout of a TKBXGrid: storing it (with the ordering) when it differs from
// the stored one, applying it whenever the list opens, the personalization form and the reset to
// the default layout ("Aspetto Base"). The layout rows are read once per opening of the list and
// kept until the next store.

#include "grid/MemoriaGriglia.h"
#include "grid/model/AspettoSql.h"

#include <vector>

class TKBXGrid;
class TPKBXGridForm;

namespace lp {
class Database;
class Transaction;
} // namespace lp

namespace kbx {

class AspettoGriglia {
public:
    explicit AspettoGriglia(TKBXGrid& griglia) : m_griglia(griglia) {}
    AspettoGriglia(const AspettoGriglia&) = delete;
    AspettoGriglia& operator=(const AspettoGriglia&) = delete;

    // Hosts call it when their list is about to close; it never throws: a failure is shown over
    // the grid while it is on screen, and dropped while its window is going away.
    void SalvaAspettoGriglia() noexcept;
    // Stores the layout; errors go to the command that stores it. Nothing without an open list
    // and a settings database.
    void Salva();
    void CaricaAspettoGriglia();
    void PersonalizzaGriglia();
    void RipristinaAspettoBase(TPKBXGridForm& form);

    // The layout rows of an opening of the list, read in its reading transaction; or the rows
    // kept, while the list is reopened right after this grid stored them (UsaRigheSalvate).
    const std::vector<RigaAspetto>& RigheDellApertura(lp::Database& db, lp::Transaction& lettura);
    // While a title's choice or the search dialog reopens the list right after storing the rows.
    void UsaRigheSalvate(bool usa) { m_righeAppenaSalvate = usa; }

private:
    // The layout of the grid's columns as rows of the layout table.
    std::vector<RigaAspetto> AspettoAttuale();

    TKBXGrid& m_griglia;
    MemoriaGriglia m_memoria;
    bool m_righeAppenaSalvate = false;
};

} // namespace kbx
