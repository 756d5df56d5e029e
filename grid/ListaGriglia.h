#pragma once
// The list a TKBXGrid shows, by its kind: an SQL query (TipoTabella 0), whose search and ordering
// rewrite its statement; a database table (1), searched by a record filter and ordered by its
// index fields; an in-memory table (2), filtered and sorted in place. The grid's search, ordering
// and layout keep the state and the documented operations; what differs by kind is here.

#include <QString>
#include <memory>

class TKBXGrid;
class TRKBXGridForm;

namespace lp {
class DataSet;
class Database;
} // namespace lp

namespace kbx {

class ListaGriglia {
public:
    explicit ListaGriglia(TKBXGrid& griglia) : m_griglia(griglia) {}
    virtual ~ListaGriglia() = default;
    ListaGriglia(const ListaGriglia&) = delete;
    ListaGriglia& operator=(const ListaGriglia&) = delete;

    // The kind for dataSet (0, 1 or 2), or nothing for a dataset of another kind.
    static std::unique_ptr<ListaGriglia> Per(TKBXGrid& griglia, lp::DataSet& dataSet);

    virtual int Tipo() const = 0;
    virtual lp::DataSet* DataSet() const = 0;   // null once the dataset is gone
    // The database of the list, where the settings are when no other is named.
    virtual lp::Database* Database() const { return nullptr; }

    // The search rewrites the list's statement: large-table rule at F5, "Generica", the dialog
    // set up by the class of field, the layout stored and applied around the dialog.
    virtual bool RiscriveSQL() const { return false; }
    // Title ordering and title colours follow the table's indexes (the large-table rule).
    virtual bool UsaIndici() const { return true; }
    // The "Query" entry has a table to hand over.
    virtual bool QueryPossibile() const = 0;

    // After the layout state is reloaded, before the list opens.
    virtual void PrimaDiAprire(lp::DataSet&) {}
    // After the list opened and the host's handler ran.
    virtual void DopoApertura() = 0;
    // CaricaAspettoGriglia with the list closed.
    virtual void CaricaAspettoChiusa() {}
    // CaricaAspettoGriglia with the list open, before the stored rows are applied: true when the
    // list was reopened instead (the opening applies the layout).
    virtual bool PrimaDellAspetto(bool) { return false; }
    // ... and after them, with an ordering column or not.
    virtual void DopoAspetto(bool) {}

    virtual void EseguiRicerca(TRKBXGridForm& form) = 0;
    virtual void Esc() {}
    virtual void AnnullaRicerca() = 0;
    // The title choice applied: key (field, or fields each followed by ';'), direction, column.
    virtual void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna) = 0;
    // "Aspetto Base": the list back with its default columns.
    virtual void RipristinaAspettoBase() = 0;
    // F8.
    virtual void ApriQuery() = 0;

protected:
    TKBXGrid& m_griglia;
};

} // namespace kbx
