#pragma once
// TKBXGrid, the suite's list: the data-aware grid with a context menu of keyboard commands
// (F5 search, F6 cancel search, F8 query, F9 halve column, personalization), a search on the
// current column that rewrites the SQL of the list, ordering by double-clicks on the column
// titles, and a per-user column layout kept in the company database.
//
// The search (RicercaGriglia), the ordering (OrdinamentoGriglia) and the layout (AspettoGriglia)
// are classes of their own; the grid offers their operations and their state under its own names.
//
// The form that creates the grid sets its properties, calls Loaded() (what the form loader does
// after reading a form), then sets CodiceProgetto, Utente, Situazione and TabellaPrincipale and
// assigns SorgenteDati.

#include "grid/AspettoGriglia.h"
#include "grid/OrdinamentoGriglia.h"
#include "grid/RicercaGriglia.h"
#include "grid/model/OrdinamentoSql.h"
#include "grid/TRKBXGridForm.h"
#include "platform/DBGrid.h"
#include "platform/DataSource.h"
#include "platform/db/DataSet.h"

#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTimer;
class TPKBXGridForm;

namespace kbx {
class ListaGriglia;
class ListaMemoria;
class ListaQuery;
class ListaTabella;
} // namespace kbx

namespace lp {
class Database;
class Table;
} // namespace lp

class TKBXGrid : public lp::DBGrid {
    Q_OBJECT

    // The search, the ordering and the layout; made before the names below that refer to their state.
    friend class kbx::RicercaGriglia;
    friend class kbx::OrdinamentoGriglia;
    friend class kbx::AspettoGriglia;
    kbx::RicercaGriglia m_ricerca;
    kbx::OrdinamentoGriglia m_ordinamento;
    kbx::AspettoGriglia m_aspetto;

public:
    using NotifyEvent = std::function<void(TKBXGrid& sender)>;

    enum VoceMenu { MenuRicerca, MenuAnnullaRicerca, MenuRicercaChiave, MenuQuery, MenuDimezza, MenuPersonalizza };

    explicit TKBXGrid(QWidget* parent = nullptr);
    ~TKBXGrid() override;

    // --- properties stored with the form ---
    QStringList SQLIniziale;
    bool TabellaPiccola = false;
    QString TabellaAspettoGriglia;          // "STOASP1" when empty
    lp::Database* DatabaseImpostazioni = nullptr;
    int Situazione() const;                 // the positive code, also while memory is disabled
    void setSituazione(int situazione);
    int Utente = 0;
    int TipoTabella = 0;                    // 0 query, 1 database table, 2 in-memory table
    int CodiceProgetto = 0;
    QString TabellaPosizioneFinestre;       // "STOPOS1" when empty
    QString TabellaAspettoGriglie;          // "SETGRID" when empty
    lp::ColorValue ColoreRecordSelezionato() const { return m_coloreRecordSelez; }
    QString CampiIndicizzati;
    lp::DataSet* SorgenteDati() const { return m_sorgenteDati; }
    void setSorgenteDati(lp::DataSet* dataSet);
    bool OrderBy = true;
    NotifyEvent OnInizioRicerca;
    NotifyEvent OnFineRicerca;
    QPointer<lp::Table> TabellaAppoggio;
    QStringList CampiPersonalizzati;
    QStringList CampiPersonalizzatiDecodifica;

    // --- public fields set by hosts ---
    QString TabellaPrincipale;
    bool RicercaAbilitata = true;
    bool OrdinamentoDaTitolo = true;
    bool OrdinaPerChiavePrimaria = true;
    bool RipristinoInCorso = false;
    QString DirectoryBin;
    QString DirectoryLavoro;
    QString Ditta;
    QString FileIni;

    void Loaded();

    // --- operations ---
    // Hosts call it when their list is about to close; it never throws: a failure is shown over
    // the grid while it is on screen, and dropped while its window is going away (a lost
    // connection being closed down).
    void SalvaAspettoGriglia() noexcept { m_aspetto.SalvaAspettoGriglia(); }
    void CaricaAspettoGriglia() { m_aspetto.CaricaAspettoGriglia(); }
    void RicercaSuCampoCorrente() { m_ricerca.RicercaSuCampoCorrente(); }
    void AnnullaRicerca() { m_ricerca.AnnullaRicerca(); }
    void ApriQuery();
    void DimezzaColonna();
    void PersonalizzaGriglia() { m_aspetto.PersonalizzaGriglia(); }
    void RipristinaAspettoBase(TPKBXGridForm& form) { m_aspetto.RipristinaAspettoBase(form); }

    // The grid's own menu and its entries.
    lp::PopupMenu* MenuGriglia() const { return m_menuProprio; }
    QAction* voce(VoceMenu v) const { return m_voci[size_t(v)]; }

    // --- per-user settings ---
    lp::ColorValue ColoreCampiIndic = 0;
    lp::ColorValue ColoreCampoOrd = 0;
    bool AbilitaTimerRic = false;
    bool AbilitaRicF5Sempre = false;
    bool MemoriaDisabilitata = false;

    // --- search state (of m_ricerca) ---
    QString& CampoRicerca = m_ricerca.CampoRicerca;
    QString& EspressioneRicerca = m_ricerca.EspressioneRicerca;
    QString& UltimaCondizione = m_ricerca.UltimaCondizione;
    // The last text, search type and upper-case choice, read by the record filter of tables and
    // in-memory tables while no dialog is open.
    QString& UltimaStringaRicerca = m_ricerca.UltimaStringaRicerca;
    int& UltimoTipoRicerca = m_ricerca.UltimoTipoRicerca;
    bool& UltimoUpper = m_ricerca.UltimoUpper;
    QString& ConnettoreRicerca = m_ricerca.ConnettoreRicerca;
    QPointer<TRKBXGridForm>& FormRicerca = m_ricerca.FormRicerca;   // the open search dialog
    QTimer* const& TimerRicerca = m_ricerca.TimerRicerca;
    // The text changed, or "+": the search runs a second after the last change with the search
    // timer on, at once otherwise.
    void AvviaRicerca() { m_ricerca.AvviaRicerca(); }
    // Runs the search of the open dialog; without a dialog on screen nothing happens.
    void EseguiRicerca() { m_ricerca.EseguiRicerca(); }
    // "Esegui": the text of the dialog searched in every field of the query.
    void RicercaGenerica() { m_ricerca.RicercaGenerica(); }

    // --- ordering state (of m_ordinamento) ---
    int& ModoOrdinamento = m_ordinamento.Stato.modo;   // 0 undecided, 1 single column, 2 column list
    QString& CampoOrdinamento = m_ordinamento.Stato.campo;
    QString& EspressioneOrdinamento = m_ordinamento.Stato.espressione;
    int& ColonnaOrdinamento = m_ordinamento.Stato.colonna;
    int& VersoOrdinamento = m_ordinamento.Stato.verso;
    std::vector<kbx::VoceOrdinamento>& ListaOrdinamento = m_ordinamento.Stato.lista;
    bool& CtrlPremuto = m_ordinamento.CtrlPremuto;

    // The situation code the settings rows are written under: negative while memory is disabled.
    int CodiceSituazione() const { return m_situazione; }
    // Where the settings tables are: DatabaseImpostazioni, else the database of the list.
    lp::Database* DatabaseSettaggi() const;
    // The table named in SQLIniziale between double quotes after FROM, or empty.
    QString TabellaDaSQLIniziale() const;

protected:
    friend class kbx::ListaQuery;
    friend class kbx::ListaTabella;
    friend class kbx::ListaMemoria;

    void DblClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreaVociMenu();
    void PreparaMenu(lp::PopupMenu& menu);
    void ApplicaRegoleMenu();
    void CaricaImpostazioni();
    kbx::ChiaveGriglia Chiave() const { return {m_situazione, Utente, CodiceProgetto}; }
    void RipristinaGestoriDataSet();
    // The dataset's hooks: before it opens (ApplicaOrdinamento) and after (DopoApertura), each
    // after the handler the dataset had when it was bound.
    void ApplicaOrdinamento(lp::DataSet& dataSet);
    void DopoApertura(lp::DataSet& dataSet);
    void SelezionaColonnaDi(const QString& nomeCampo);
    QString EspressioneDi(const QString& nomeCampo, const QString& origine) const;
    bool DataSetAperto() const;

    int m_situazione = 0;
    lp::ColorValue m_coloreRecordSelez = 0;
    QPointer<lp::DataSet> m_sorgenteDati;
    std::unique_ptr<kbx::ListaGriglia> m_lista;   // the bound dataset, by its kind
    lp::DataSet::Event m_primaBeforeOpen;
    lp::DataSet::Event m_primaAfterOpen;
    std::function<void(lp::PopupMenu&)> m_primaPopup;
    lp::PopupMenu* m_menuProprio = nullptr;
    std::array<QAction*, 6> m_voci{};
    int m_tastoScorciatoia = 0;   // the key whose press ran a menu entry
    bool m_caricata = false;
};
