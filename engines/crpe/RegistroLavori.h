#pragma once
// The engine's open jobs by number (1 to 32767; 0 is never a job). One registry per process,
// used from the thread of the windows only.

#include "engines/crpe/LavoroStampa.h"

#include <cstdint>
#include <map>
#include <memory>

namespace crpe {

class RegistroLavori {
public:
    static RegistroLavori& istanza();

    // The new job's number; 0 when every number is taken.
    std::int16_t apri(std::unique_ptr<LavoroStampa> lavoro);
    LavoroStampa* trova(std::int16_t numero) const;   // null for 0 or an unknown number
    bool chiudi(std::int16_t numero);
    int aperti() const { return int(m_lavori.size()); }

private:
    std::map<std::int16_t, std::unique_ptr<LavoroStampa>> m_lavori;
    std::int16_t m_prossimo = 1;
};

} // namespace crpe
