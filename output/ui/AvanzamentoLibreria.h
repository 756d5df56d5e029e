#pragma once
// The progress window "Avanzamento" over a long call of a spreadsheet library (Halvorin.dll,
// Plivacon.dll), which runs on the window's thread: while this object lives, the library's
// ImpostaAvanzamento has it told of the records written, the bar moves by them against the total
// the caller counted, and the screen keeps repainting while the library completes the file. A
// library without that function runs as before, without the window. The library is told to stop
// telling when the object goes.

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QWidget;

namespace lp {

class Library;
class TAvanzamentoForm;

class AvanzamentoLibreria {
public:
    // totale: the records the library will write; 0 or less when not known (the bar then only
    // shows that the work goes on).
    AvanzamentoLibreria(Library& libreria, QWidget* finestra, qint64 totale);
    ~AvanzamentoLibreria();
    AvanzamentoLibreria(const AvanzamentoLibreria&) = delete;
    AvanzamentoLibreria& operator=(const AvanzamentoLibreria&) = delete;

    // Whether the library tells its progress (the window is shown).
    bool attivo() const { return m_form != nullptr; }
    // The window, while it is shown.
    const TAvanzamentoForm* finestra() const { return m_form.get(); }

private:
    using Funzione = std::int32_t (*)(std::int64_t righe, std::int64_t totale, void* contesto);
    using Imposta = std::int32_t (*)(Funzione funzione, void* contesto, std::int32_t ogniRighe);

    static std::int32_t notifica(std::int64_t righe, std::int64_t totale, void* contesto) noexcept;
    void righe(std::int64_t scritte, std::int64_t totale);

    Imposta m_imposta = nullptr;
    std::unique_ptr<TAvanzamentoForm> m_form;
    qint64 m_totale = 0;
};

} // namespace lp
