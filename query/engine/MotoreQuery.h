#pragma once
// The query engine's data part: builds the statement of the interrogation rows and opens it on the
// result dataset RISPTMP over the private connection, or keeps it for the clipboard. It shows
// nothing itself: each run returns what happened, with the messages for the window to show.

#include "query/engine/EsitoQuery.h"
#include "query/engine/PassoProcedurale.h"
#include "query/engine/RisultatoQuery.h"
#include "query/engine/TabellaInterrogazione.h"
#include "query/model/CostruttoreInterrogazione.h"

#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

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

    // An ORDER BY of the result's layout ends the statement; cleared before every run.
    bool OrdinamentoApplicato = false;
    // One code per result column, read as five digits (ordering, totals, digit grouping).
    std::array<int, 256> CodiciColonna{};
    // The last statement built for the clipboard, apostrophes doubled.
    QString MemoPerClipboard;

    // The side-by-side run (several segments joined by UNION) when the query has copies; set by
    // the window while Affiancata holds. Succeeds when the result is open (or, with copiaSql, the
    // clipboard text is ready).
    std::function<EsitoQuery(MotoreQuery&, bool copiaSql)> eseguiAffiancata;
    // Running totals and whole parts after a run whose statement has SOMMAPROG or INTEROKBX (the
    // engine's own procedural step unless replaced), adding its messages to the run's. An error
    // it raises becomes the run's error message and ends the run.
    std::function<void(MotoreQuery&, const Interrogazione&, std::vector<AvvisoQuery>&)> passoProcedurale;
    PassoProcedurale& procedurale() { return *m_procedurale; }

    // EseguiInterrogazione: the whole interrogation table (or its segments), built and opened, or
    // with copiaSql only built for the clipboard; the position and the display of the table kept.
    // A failed run without an error message of its own ends with "Si prega di verificare la
    // sintassi delle condizioni o dei collegamenti".
    EsitoQuery EseguiInterrogazione(bool copiaSql);
    // Interroga: builds and opens (or with copiaSql keeps for the clipboard) the statement of the
    // rows at the positions primo..ultimo; fails when it cannot be built or the server refuses it,
    // with the result closed.
    EsitoQuery Interroga(int primo, int ultimo, bool copiaSql);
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
    // Opens the result; a read that meets a connection the server lost runs once more on the
    // connection attached again (a second loss is raised).
    void apriRisultato();

    lp::Database& m_database;
    TabellaInterrogazione& m_intTmp;
    lp::Table& m_tabella;
    RisultatoQuery& m_risp;
    QString m_directoryLavoro;
    QString m_directoryBin;
    QString m_ditta;
    Interrogazione m_ultima;
    std::map<QString, std::map<QString, TipoCampo>> m_tipiTabelle;   // joined tables read in one run
    std::unique_ptr<PassoProcedurale> m_procedurale;
};

} // namespace query
