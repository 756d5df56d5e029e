#pragma once
// The query engine's data part: builds the statement of the interrogation rows and opens it on the
// result dataset RISPTMP over the private connection, or keeps it for the clipboard.

#include "query/engine/PassoProcedurale.h"
#include "query/engine/RisultatoQuery.h"
#include "query/engine/TabellaInterrogazione.h"
#include "query/model/CostruttoreInterrogazione.h"

#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace lp {
class Database;
class Query;
class Table;
} // namespace lp

namespace query {

class MotoreQuery {
public:
    MotoreQuery(lp::Database& database, TabellaInterrogazione& intTmp, lp::Table& tabella, RisultatoQuery& rispTmp,
                QString directoryLavoro, QString directoryBin, QString ditta);

    // Build the statement for the clipboard instead of running it.
    bool CopiaSql = false;
    // An ORDER BY of the result's layout ends the statement; cleared before every run.
    bool OrdinamentoApplicato = false;
    // One code per result column, read as five digits (ordering, totals, digit grouping).
    std::array<int, 256> CodiciColonna{};
    // The last statement built for the clipboard, apostrophes doubled.
    QString MemoPerClipboard;

    // The side-by-side run (several segments joined by UNION) when the query has copies; set by
    // the window while Affiancata holds. Returns true when the result is open (or the clipboard
    // text is ready).
    std::function<bool(MotoreQuery&)> eseguiAffiancata;
    // Running totals and whole parts after a run whose statement has SOMMAPROG or INTEROKBX (the
    // engine's own procedural step unless replaced). An error it raises is shown and ends the run.
    std::function<void(MotoreQuery&, const Interrogazione&)> passoProcedurale;
    PassoProcedurale& procedurale() { return *m_procedurale; }

    // EseguiInterrogazione: the whole interrogation table (or its segments), the position and the
    // display of the table kept; false when the run failed, after "Si prega di verificare la
    // sintassi delle condizioni o dei collegamenti".
    bool EseguiInterrogazione(QWidget* finestra = nullptr);
    // Interroga: builds and opens (or keeps for the clipboard) the statement of the rows at the
    // positions primo..ultimo; false when it cannot be built or the server refuses it, with the
    // result closed.
    bool Interroga(int primo, int ultimo);
    const Interrogazione& UltimaInterrogazione() const { return m_ultima; }

    // DeterminaTipoCampo on the private connection: a joined field's table is opened to read it.
    TipoCampo DeterminaTipoCampo(const QString& nome);
    TipoCampo DeterminaTipoCampo(const RigheInterrogazione& righe, const QString& nome);

    // Reads the whole result and returns the number of its records.
    int ContaRecord();

    lp::Database& database() { return m_database; }
    RisultatoQuery& risultato() { return m_risp; }
    TabellaInterrogazione& interrogazione() { return m_intTmp; }
    lp::Table& tabella() { return m_tabella; }
    const QString& directoryLavoro() const { return m_directoryLavoro; }
    const QString& directoryBin() const { return m_directoryBin; }
    const QString& ditta() const { return m_ditta; }

    static QString MessaggioSintassi();

private:
    TipoCampo tipoInTabella(const QString& tabella, const QString& campo);

    lp::Database& m_database;
    TabellaInterrogazione& m_intTmp;
    lp::Table& m_tabella;
    RisultatoQuery& m_risp;
    QWidget* m_finestra = nullptr;
    bool m_erroreMostrato = false;   // the run ended on an error already shown
    QString m_directoryLavoro;
    QString m_directoryBin;
    QString m_ditta;
    Interrogazione m_ultima;
    std::map<QString, std::map<QString, TipoCampo>> m_tipiTabelle;   // joined tables read in one run
    std::unique_ptr<PassoProcedurale> m_procedurale;
};

} // namespace query
