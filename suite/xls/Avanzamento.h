#pragma once
// The progress of a long export, told to the caller's function while the rows are written: every
// N records with the records written so far (the total not yet known, -1); once all are written
// with the total; then again, the same figures, every few megabytes while the file is completed.
// A function that answers anything but 0 asks the export to stop: it then fails and leaves no
// file.

#include <cstdint>

namespace xls {

// The caller's function: righe written so far, totale the records in all (-1 while not known),
// contesto as the caller gave it. Anything but 0 asks to stop.
using FunzioneAvanzamento = std::int32_t (*)(std::int64_t righe, std::int64_t totale, void* contesto);

// What the caller asked for: no function, no progress.
struct RichiestaAvanzamento {
    FunzioneAvanzamento funzione = nullptr;
    void* contesto = nullptr;
    std::int32_t ogniRighe = 1000;
};

// The records between two calls when the caller gives none (0 or less).
inline constexpr std::int32_t RighePredefinite = 1000;

class Avanzamento {
public:
    explicit Avanzamento(const RichiestaAvanzamento& richiesta = {});

    // One more record written; false once the caller has asked to stop.
    bool riga()
    {
        ++m_righe;
        if (!m_richiesta.funzione || --m_mancanti > 0)
            return !m_interrotto;
        m_mancanti = m_richiesta.ogniRighe;
        return chiama(-1);
    }
    // Every record is written: the total is told.
    bool fine() { return chiama(m_righe); }
    // The file is being completed: the same figures again.
    bool ancora() { return chiama(m_righe); }

    bool interrotto() const { return m_interrotto; }
    std::int64_t righe() const { return m_righe; }

private:
    bool chiama(std::int64_t totale);

    RichiestaAvanzamento m_richiesta;
    std::int64_t m_righe = 0;
    std::int64_t m_mancanti = 0;
    bool m_interrotto = false;
};

} // namespace xls
