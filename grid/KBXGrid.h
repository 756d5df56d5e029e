#pragma once
// TKBXGrid, the suite's list: the data-aware grid with a context menu of keyboard commands
// (F5 search, F6 cancel search, F8 query, F9 halve column, personalization), a search on the
// current column that rewrites the SQL of the list, ordering by double-clicks on the column
// titles, and a per-user column layout kept in the company database.
//
// The form that creates the grid sets its properties, calls Loaded() (what the form loader does
// after reading a form), then sets CodiceProgetto, Utente, Situazione and TabellaPrincipale and
// assigns SorgenteDati.

#include "grid/MemoriaGriglia.h"
#include "grid/model/ClasseCampo.h"
#include "grid/model/OrdinamentoSql.h"
#include "grid/model/RicercaSql.h"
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
class MemoryTable;
class Query;
class Table;
} // namespace lp

using VoceOrdinamento = kbx::VoceOrdinamento;

class TKBXGrid : public lp::DBGrid {
    Q_OBJECT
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
    void SalvaAspettoGriglia() noexcept;
    void CaricaAspettoGriglia();
    void RicercaSuCampoCorrente();
    void AnnullaRicerca();
    void ApriQuery();
    void DimezzaColonna();
    void PersonalizzaGriglia();
    void RipristinaAspettoBase(TPKBXGridForm& form);

    // The grid's own menu and its entries.
    lp::PopupMenu* MenuGriglia() const { return m_menuProprio; }
    QAction* voce(VoceMenu v) const { return m_voci[size_t(v)]; }

    // --- per-user settings ---
    lp::ColorValue ColoreCampiIndic = 0;
    lp::ColorValue ColoreCampoOrd = 0;
    bool AbilitaTimerRic = false;
    bool AbilitaRicF5Sempre = false;
    bool MemoriaDisabilitata = false;

    // --- search state ---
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
    // The text changed, or "+": the search runs a second after the last change with the search
    // timer on, at once otherwise.
    void AvviaRicerca();
    // Runs the search of the open dialog; without a dialog on screen nothing happens.
    void EseguiRicerca();
    // "Esegui": the text of the dialog searched in every field of the query.
    void RicercaGenerica();

    // --- ordering state ---
    int ModoOrdinamento = 0;                // 0 undecided, 1 single column, 2 column list
    QString CampoOrdinamento;
    QString EspressioneOrdinamento;
    int ColonnaOrdinamento = -1;
    int VersoOrdinamento = 1;
    std::vector<VoceOrdinamento> ListaOrdinamento;
    bool CtrlPremuto = false;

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
    kbx::StatoOrdinamento StatoOrdinamentoAttuale() const;
    // The layout of the grid's columns as rows of the layout table.
    std::vector<kbx::RigaAspetto> AspettoAttuale();
    void RipristinaGestoriDataSet();
    // Stores the layout; errors go to the command that stores it.
    void SalvaAspetto();
    void ApplicaOrdinamento(lp::DataSet& dataSet);
    void DopoApertura(lp::DataSet& dataSet);
    void OrdinaDaTitolo(int colonna);
    void ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna);
    bool CampoAmmesso(const QString& nomeCampo);
    void ColoraTitoli(bool ripristinaPrima);
    void SelezionaColonnaDi(const QString& nomeCampo);
    QString EspressioneDi(const QString& nomeCampo, const QString& origine) const;
    // The origins of the base statement's fields: those of the open list, else of a second query
    // run once for that base statement.
    QStringList OriginiSQLIniziale();
    void RicordaOrigini(lp::DataSet& dataSet);
    QStringList ChiavePrimaria(lp::Database& db);
    void AggiungiOrderBy(lp::Query& query);
    bool DataSetAperto() const;

    // The search (F5) and its parts.
    void InizioRicerca();
    void FineRicerca();
    void ApriFormRicerca(lp::Field& campo, const QString& titolo);
    void CaricaMemoriaRicerca(TRKBXGridForm& form);
    void SalvaMemoriaRicerca(TRKBXGridForm& form);
    void CollegaFormRicerca(TRKBXGridForm& form);
    void TastoInvio(TRKBXGridForm& form);
    void TastoEsc(TRKBXGridForm& form);
    QString CondizioneRicerca(TRKBXGridForm& form);
    QStringList OrdinamentoRicerca(const TRKBXGridForm& form);
    bool FiltroRicerca(lp::DataSet& dataSet);
    std::vector<kbx::CampoGenerico> CampiSQLIniziale() const;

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
    kbx::ClasseCampo m_classeRicerca = kbx::ClasseCampo::Testo;   // of the field searched
    lp::FieldKind m_tipoRicerca = lp::FieldKind::String;          // its kind
    bool m_ricercaDataOra = false;                                 // that field holds date and time
    bool m_caricata = false;
    kbx::MemoriaGriglia m_memoria;
    QStringList m_origini;              // of the fields of m_sqlOrigini
    QStringList m_sqlOrigini;
    bool m_originiNote = false;
    QString m_tabellaChiave;            // the main table whose primary key is known
    QStringList m_colonneChiave;
    // While the list is about to open: the one read-only transaction of the opening's reads
    // (the layout rows, the primary key) on the settings database.
    lp::Transaction* m_letturaApertura = nullptr;
    // While a title's choice or the search dialog reopens the list right after this grid stored
    // its layout rows: the openings take the rows kept instead of reading them again.
    bool m_righeAppenaSalvate = false;
};
