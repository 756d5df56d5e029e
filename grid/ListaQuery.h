#pragma once
// A grid on an SQL query: the search and the ordering rewrite the statement from SQLIniziale and
// reopen it; a statement the server refuses leaves the list closed until the next good one.

#include "grid/ListaGriglia.h"

#include <QPointer>
#include <QStringList>

namespace lp {
class Query;
} // namespace lp

namespace kbx {

class ListaQuery : public ListaGriglia {
public:
    ListaQuery(TKBXGrid& griglia, lp::Query& query);

    int Tipo() const override { return 0; }
    lp::DataSet* DataSet() const override;
    lp::Database* Database() const override;
    bool RiscriveSQL() const override { return true; }
    bool QueryPossibile() const override;
    void PrimaDiAprire(lp::DataSet& dataSet) override;
    void DopoApertura() override;
    void CaricaAspettoChiusa() override;
    void EseguiRicerca(TRKBXGridForm& form) override;
    void Esc() override;
    void AnnullaRicerca() override;
    void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna) override;
    void RipristinaAspettoBase() override;
    void ApriQuery() override;

    // Closes the query and opens it on these lines; when the opening fails the query is left
    // closed and the error goes on.
    void Riapri(const QStringList& sql);

    lp::Query& Query() const { return *m_query; }

private:
    QPointer<lp::Query> m_query;
};

} // namespace kbx
