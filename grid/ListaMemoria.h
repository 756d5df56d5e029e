#pragma once
// A grid on an in-memory table: the search filters its records, the ordering sorts them in
// place, and F8 copies them into the work table TabellaAppoggio first.

#include "grid/ListaGriglia.h"

#include <QPointer>

namespace lp {
class MemoryTable;
} // namespace lp

namespace kbx {

class ListaMemoria : public ListaGriglia {
public:
    ListaMemoria(TKBXGrid& griglia, lp::MemoryTable& memoria);

    int Tipo() const override { return 2; }
    lp::DataSet* DataSet() const override;
    bool UsaIndici() const override { return false; }
    bool QueryPossibile() const override;
    void DopoApertura() override;
    void DopoAspetto(bool ordinamentoSingolo) override;
    void EseguiRicerca(TRKBXGridForm& form) override;
    void Esc() override;
    void AnnullaRicerca() override;
    void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna) override;
    void RipristinaAspettoBase() override;
    void ApriQuery() override;

private:
    QPointer<lp::MemoryTable> m_memoria;
};

} // namespace kbx
