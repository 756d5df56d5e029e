#pragma once
// The procedural step of a run: the running totals (SOMMAPROG) and then the whole parts
// (INTEROKBX) computed in local work tables from the open result, which then shows the work
// table. The work tables a busy name made us take under a substitute name are deleted when the
// step is destroyed (with the query window).

#include "platform/LocalTable.h"
#include "query/engine/EsitoQuery.h"
#include "query/model/CostruttoreInterrogazione.h"

#include <QString>
#include <memory>
#include <vector>

namespace query {

class RisultatoQuery;

class PassoProcedurale {
public:
    PassoProcedurale(RisultatoQuery& risultato, QString directoryLavoro);
    ~PassoProcedurale();

    static QString CartellaSommaProg() { return QStringLiteral("QUERY\\RISPTMP\\SUMPROG"); }
    static QString CartellaIntero() { return QStringLiteral("QUERY\\RISPTMP\\INTERO"); }
    static QString NomeSommaProg() { return QStringLiteral("SUMPROG.DB"); }
    static QString NomeIntero() { return QStringLiteral("INTERO.DB"); }
    static QString MessaggioOrdinamento()
    {
        return QStringLiteral("Errore impostazioni campi ordinamento! Verificare e correggere");
    }

    // The running totals when the query has SOMMAPROG, then the whole parts when it has
    // INTEROKBX; a wrong ordering list adds MessaggioOrdinamento to the messages. Raises the
    // data-access error for a field that is not in the result.
    void Esegui(const Interrogazione& interrogazione, std::vector<AvvisoQuery>& avvisi);

    // The file names used by the last run ("SUMPROG.DB" or its substitute).
    QString FileSommaProg() const { return m_sommaProg.fileName(); }
    QString FileIntero() const { return m_intero.fileName(); }

private:
    void SommeProgressive(const Interrogazione& interrogazione, std::vector<AvvisoQuery>& avvisi);
    void PartiIntere(const Interrogazione& interrogazione);
    // Steps 1 and 2: the folder, the table's state and a new table of the result's fields
    // followed by one float column per condition of the function.
    void preparaTabella(lp::LocalTable& tabella, const QString& nomeUsuale,
                        const std::vector<CondizioneProcedurale>& condizioni);
    // Steps 4 to 6: the rows copied, each condition's column computed, the result showing the table.
    void riempiEMostra(lp::LocalTable& tabella, const std::vector<CondizioneProcedurale>& condizioni);
    std::vector<CondizioneProcedurale> condizioniDi(const Interrogazione& i, FunzioneProcedurale f) const;

    RisultatoQuery& m_risultato;
    QString m_directoryLavoro;
    lp::LocalTable m_sommaProg;
    lp::LocalTable m_intero;
};

} // namespace query
