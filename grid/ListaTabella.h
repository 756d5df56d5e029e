#pragma once
// A grid on a database table: the search is a record filter, the ordering the table's index
// fields, and the indexed fields are read from the table's index definitions.

#include "grid/ListaGriglia.h"

#include <QPointer>

namespace lp {
class Table;
} // namespace lp

namespace kbx {

class ListaTabella : public ListaGriglia {
public:
    ListaTabella(TKBXGrid& griglia, lp::Table& tabella);

    int Tipo() const override { return 1; }
    lp::DataSet* DataSet() const override;
    lp::Database* Database() const override;
    bool QueryPossibile() const override { return true; }
    void DopoApertura() override;
    bool PrimaDellAspetto(bool ordinamentoSingolo) override;
    void DopoAspetto(bool ordinamentoSingolo) override;
    void EseguiRicerca(TRKBXGridForm& form) override;
    void AnnullaRicerca() override;
    void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna) override;
    void RipristinaAspettoBase() override;
    void ApriQuery() override;

    // CampiIndicizzati from the index definitions: each index's fields followed by ';', the last
    // ';' removed.
    void RicostruisciCampiIndicizzati();
    // The order of a table is that of its index fields; an open table reads its records again.
    static void ImpostaCampiIndice(lp::Table& tabella, const QString& campi);

private:
    QPointer<lp::Table> m_tabella;
};

} // namespace kbx
