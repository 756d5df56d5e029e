#include "output/ui/AvanzamentoLibreria.h"

#include "output/ui/TAvanzamentoForm.h"
#include "platform/Library.h"

#include <QProgressBar>

namespace lp {

namespace {

// The records between two calls of the library: a percent of a million rows.
constexpr std::int32_t OgniRighe = 1000;

} // namespace

AvanzamentoLibreria::AvanzamentoLibreria(Library& libreria, QWidget* finestra, qint64 totale) : m_totale(totale)
{
    m_imposta = libreria.resolveAs<Imposta>("ImpostaAvanzamento");
    if (!m_imposta)
        return;
    m_form = std::make_unique<TAvanzamentoForm>(finestra);
    if (m_totale <= 0)
        m_form->ProgressBar1->setRange(0, 0);   // the work goes on, how far is not known
    m_form->Mostra();
    m_imposta(&AvanzamentoLibreria::notifica, this, OgniRighe);
}

AvanzamentoLibreria::~AvanzamentoLibreria()
{
    if (m_imposta)
        m_imposta(nullptr, nullptr, 0);
}

std::int32_t AvanzamentoLibreria::notifica(std::int64_t righe, std::int64_t totale, void* contesto) noexcept
{
    try {
        static_cast<AvanzamentoLibreria*>(contesto)->righe(righe, totale);
    } catch (...) {
        // A repaint that fails leaves the export to go on: the progress is only shown.
    }
    return 0;
}

void AvanzamentoLibreria::righe(std::int64_t scritte, std::int64_t totale)
{
    // totale is -1 while the records are written; then every record is written and the file is
    // completed.
    if (m_totale > 0 && totale < 0)
        m_form->Riga(scritte, m_totale);
    else if (m_totale > 0)
        m_form->Riga(m_totale, m_totale);
    else
        m_form->Attesa();
}

} // namespace lp
