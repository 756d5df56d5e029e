#pragma once
// The ordering of a TKBXGrid by its column titles: the double-click on a title (Ctrl held builds a
// column list), the ordering read back from the layout rows and the ORDER BY added to the list's
// SQL each time it opens (else the main table's primary key), and the title colours that show
// it. The ordering state is here; the grid shows it under its own names (ModoOrdinamento,
// CampoOrdinamento, ...).

#include "grid/model/OrdinamentoSql.h"

#include <QString>
#include <QStringList>

class TKBXGrid;

namespace lp {
class DataSet;
class Database;
class Query;
class Transaction;
} // namespace lp

namespace kbx {

class OrdinamentoGriglia {
public:
    explicit OrdinamentoGriglia(TKBXGrid& griglia) : m_griglia(griglia) {}
    OrdinamentoGriglia(const OrdinamentoGriglia&) = delete;
    OrdinamentoGriglia& operator=(const OrdinamentoGriglia&) = delete;

    // The state after loading: no column, mode undecided, Ctrl off.
    void Azzera();
    // A double-click on the grid: false when it is an ordinary one for the host (ordering by
    // titles off, or not on the title row).
    bool DoppioClicSuTitolo();
    // Before the list opens (after the host's before-open handler): the ordering read back from
    // the layout rows, then what the kind of list adds (for a query, the ORDER BY lines).
    void ApplicaOrdinamento(lp::DataSet& dataSet);
    // The ORDER BY lines of an opening of the query.
    void AggiungiOrderBy(lp::Query& query);
    // The origins of the base statement's fields: those of the open list, else of the base
    // statement prepared once.
    QStringList OriginiSQLIniziale();
    void RicordaOrigini(lp::DataSet& dataSet);
    // The title colours: indexed columns, then the ordering columns; every title back to the
    // default title colour first when asked.
    void ColoraTitoli(bool ripristinaPrima);

    // ModoOrdinamento, CampoOrdinamento, EspressioneOrdinamento, ColonnaOrdinamento,
    // VersoOrdinamento and ListaOrdinamento.
    StatoOrdinamento Stato;
    bool CtrlPremuto = false;

private:
    void OrdinaDaTitolo(int colonna);
    void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna);
    bool CampoAmmesso(const QString& nomeCampo);
    QStringList ChiavePrimaria(lp::Database& db);

    TKBXGrid& m_griglia;
    QStringList m_origini;              // of the fields of m_sqlOrigini
    QStringList m_sqlOrigini;
    bool m_originiNote = false;
    QString m_tabellaChiave;            // the main table whose primary key is known
    QStringList m_colonneChiave;
    // While the list is about to open: the one read-only transaction of the opening's reads
    // (the layout rows, the primary key) on the settings database.
    lp::Transaction* m_letturaApertura = nullptr;
};

} // namespace kbx
