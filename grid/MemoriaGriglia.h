#pragma once
// The per-user settings rows of one grid in the settings database: the grid settings (SETGRID)
// with the layout memory switch (TABX), the column layout (STOASP1) and the search dialog's
// memory (STOPOS1). The layout rows are read once per opening of the list, in one transaction,
// and kept until the next store, which writes only what differs.

#include "grid/model/AspettoSql.h"
#include "platform/ColorValue.h"

#include <QString>
#include <optional>
#include <vector>

namespace lp {
class Database;
class Transaction;
} // namespace lp

namespace kbx {

class MemoriaGriglia {
public:
    struct Impostazioni {
        lp::ColorValue coloreRecordSelez = 0;
        lp::ColorValue coloreCampiIndic = 0;
        lp::ColorValue coloreCampoOrd = 0;
        bool abilitaTimerRic = false;
        bool abilitaRicF5Sempre = false;
        bool memoriaDisabilitata = false;
    };
    // The settings of the user for the project, with their defaults and the replacements of 0,
    // and the layout memory switch (an error reading the switch leaves it off).
    static Impostazioni LeggiImpostazioni(lp::Database& db, const QString& tabella, int utente, int progetto);

    // The stored layout rows in the database's order; read when not kept for this table and key.
    const std::vector<kbx::RigaAspetto>& Righe(lp::Database& db, const QString& tabella, const kbx::ChiaveGriglia& k,
                                               lp::Transaction* lettura = nullptr);
    // Reads the rows again now (each opening of the list), in the reading transaction given when
    // it is one of db (started if need be), else in a read-only one of its own.
    const std::vector<kbx::RigaAspetto>& Rileggi(lp::Database& db, const QString& tabella, const kbx::ChiaveGriglia& k,
                                                 lp::Transaction* lettura = nullptr);
    // The rows kept are no longer those stored (another form changed them).
    void Dimentica() { m_lette = false; }
    // The declared length of NOMECAMPO (0 until rows were read).
    int LunghezzaNome() const { return m_lunghezzaNome; }

    // Stores the grid's layout (one row per column, in position order, with the ordering values)
    // when it differs from the stored one: all rows again, or only the changed ordering values.
    kbx::ScritturaAspetto Salva(lp::Database& db, const QString& tabella, const kbx::ChiaveGriglia& k,
                                const std::vector<kbx::RigaAspetto>& attuali, const kbx::StatoOrdinamento& s);
    // Deletes the stored rows.
    void Cancella(lp::Database& db, const QString& tabella, const kbx::ChiaveGriglia& k);

    // The search dialog's last position and choices.
    struct MemoriaRicerca {
        int posX = 0;
        int posY = 0;
        int tipoRicerca = 0;    // Info3
        int upper = 0;          // Info4
        int ordinamento = 0;    // Info1
        bool operator==(const MemoriaRicerca&) const = default;
    };
    static std::optional<MemoriaRicerca> LeggiMemoriaRicerca(lp::Database& db, const QString& tabella,
                                                            const kbx::ChiaveGriglia& k);
    // Writes the row when it is missing or differs.
    static void SalvaMemoriaRicerca(lp::Database& db, const QString& tabella, const kbx::ChiaveGriglia& k,
                                    const MemoriaRicerca& m);

private:
    std::vector<kbx::RigaAspetto> m_righe;
    QString m_tabella;
    kbx::ChiaveGriglia m_chiave;
    int m_lunghezzaNome = 0;
    bool m_lette = false;
};

} // namespace kbx
