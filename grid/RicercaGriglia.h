#pragma once
// The search of a TKBXGrid: F5 on the current column with its dialog and the dialog's memory, the
// search as the user types (the list's SQL rewritten for a query, a record filter for a table or
// an in-memory table), the search in all fields ("Esegui") and F6. The search state is here; the
// grid shows it under its own names (CampoRicerca, UltimaCondizione, ...).

#include "grid/model/ClasseCampo.h"
#include "grid/model/RicercaSql.h"
#include "grid/TRKBXGridForm.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QTimer;
class TKBXGrid;

namespace lp {
class DataSet;
class Field;
} // namespace lp

namespace kbx {

class RicercaGriglia {
public:
    // The search timer (1000 ms, one-shot, stopped) is made a child of the grid.
    explicit RicercaGriglia(TKBXGrid& griglia);
    RicercaGriglia(const RicercaGriglia&) = delete;
    RicercaGriglia& operator=(const RicercaGriglia&) = delete;

    // F5 and F6.
    void RicercaSuCampoCorrente();
    void AnnullaRicerca();
    // The text changed, or "+": the search runs a second after the last change with the search
    // timer on, at once otherwise.
    void AvviaRicerca();
    // Runs the search of the open dialog; without a dialog on screen nothing happens.
    void EseguiRicerca();
    // "Esegui": the text of the dialog searched in every field of the query.
    void RicercaGenerica();

    // The condition line of the dialog's search (empty: nothing to search); a date search is set
    // to the search type ">=".
    QString CondizioneRicerca(TRKBXGridForm& form);
    // The ORDER BY lines that follow the condition.
    QStringList OrdinamentoRicerca(const TRKBXGridForm& form);
    // A date and time field whose first date box does not hold a whole date yet: no search runs.
    bool AttendeDataCompleta(const TRKBXGridForm& form) const;
    // The record filter of tables and in-memory tables.
    bool FiltroRicerca(lp::DataSet& dataSet);

    QString CampoRicerca;
    QString EspressioneRicerca;
    QString UltimaCondizione;
    // The last text, search type and upper-case choice, read by the record filter of tables and
    // in-memory tables while no dialog is open.
    QString UltimaStringaRicerca;
    int UltimoTipoRicerca = 0;
    bool UltimoUpper = true;
    QString ConnettoreRicerca = QStringLiteral("WHERE");
    QPointer<TRKBXGridForm> FormRicerca;   // the open search dialog
    QTimer* TimerRicerca = nullptr;

private:
    void InizioRicerca();
    void FineRicerca();
    void ApriFormRicerca(lp::Field& campo, const QString& titolo);
    void CaricaMemoriaRicerca(TRKBXGridForm& form);
    void SalvaMemoriaRicerca(TRKBXGridForm& form);
    void CollegaFormRicerca(TRKBXGridForm& form);
    void TastoInvio(TRKBXGridForm& form);
    void TastoEsc(TRKBXGridForm& form);
    std::vector<CampoGenerico> CampiSQLIniziale() const;

    TKBXGrid& m_griglia;
    ClasseCampo m_classeRicerca = ClasseCampo::Testo;        // of the field searched
    lp::FieldKind m_tipoRicerca = lp::FieldKind::String;     // its kind
    bool m_ricercaDataOra = false;                           // that field holds date and time
};

} // namespace kbx
