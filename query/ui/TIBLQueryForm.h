#pragma once
// The query window "Query - Ditta: <company>": the definition view (the interrogation table
// INTTMP in DBGrid1 and the panel of commands Panel4) and the result view (RISPTMP in DBGrid2,
// the command panel Panel2 and the key labels of Panel1).

#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "query/engine/DatiUscita.h"
#include "query/engine/RisultatoQuery.h"
#include "query/engine/TabellaInterrogazione.h"
#include "query/model/StatoStampa.h"
#include "query/ui/PannelloRisultato.h"

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace lp {
class DBGrid;
class Database;
class PopupMenu;
class Table;
class DBMemo;
} // namespace lp

namespace query {

class TIBFQuerForm;
class TastiDefinizione;
class VistaRisultato;
class AspettoRisultato;
class StrumentiAvanzati;

class TIBLQueryForm : public QDialog {
    Q_OBJECT
public:
    // The main table is the private table of the window's connection.
    TIBLQueryForm(const QString& ditta, const QString& directoryLavoro, const QString& directoryBin, lp::Table& tabella,
                  QWidget* parent = nullptr);
    ~TIBLQueryForm() override;

    // Window fields.
    QString NomeTabella;
    QString Ditta;
    QString DirectoryLavoro;
    QString DirectoryBin;
    QString FileIni;
    bool EseguiAllApertura = false;
    bool Bloccata = false;
    bool Affiancata = false;
    bool VistaRecord = false;
    // What the window keeps of printing between print commands: the print font, the state of
    // the generated definition, the title, notes, page-numbering and extended-memo choices.
    query::StatoStampa StatoStampa;
    // The generated definition still matches the result's layout and the print options: the
    // print state's own flag, cleared by every layout change.
    bool& ReportAggiornato = StatoStampa.Report.ReportAggiornato;
    bool EsportazioneInCorso = false;
    int LunghezzaMassimaDato = 100;
    bool ModificaInterna() const { return TabIntTmp.ModificaInterna; }
    void setModificaInterna(bool valore) { TabIntTmp.setModificaInterna(valore); }

    // Names and folders of the window's tables (folders: DirectoryLavoro followed by the text).
    static QString NomeIntTmp() { return QStringLiteral("INTTMP"); }
    static QString NomeRispTmp() { return QStringLiteral("RISPTMP"); }
    static QString NomeAspRTmp() { return QStringLiteral("ASPRTMP"); }
    static QString NomeRecTmp() { return QStringLiteral("RECTMP"); }
    static QString NomeRigheT() { return QStringLiteral("RIGHET"); }
    static QString NomeTestatT() { return QStringLiteral("TESTATT"); }
    QString CartellaRispTmp() const { return DirectoryLavoro + QStringLiteral("QUERY\\RISPTMP"); }
    QString CartellaAspRTmp() const { return DirectoryLavoro + QStringLiteral("QUERY\\RISPTMP\\ASPRTMP"); }
    QString CartellaRecTmp() const { return DirectoryLavoro + QStringLiteral("QUERY\\RISPTMP\\RECTMP"); }
    QString CartellaRigheT() const { return DirectoryLavoro + QStringLiteral("STAMPE\\TEXT\\RIGHET"); }
    QString CartellaTestatT() const { return DirectoryLavoro + QStringLiteral("STAMPE\\TEXT\\TESTATT"); }

    TabellaInterrogazione TabIntTmp;
    RisultatoQuery TabRispTmp;
    lp::MemoryTable TabAspRTmp;
    lp::MemoryTable TabRecTmp;
    lp::Table& TabellaPrincipale;

    TIBFQuerForm* Motore() const { return m_motore.get(); }
    // The result view's keys, drawing, one-record view and sums; its layout and ordering.
    VistaRisultato* Vista() const { return m_vista; }
    AspettoRisultato* Aspetto() const { return m_aspetto; }

    // Controls.
    QWidget* Panel1;
    PannelloRisultato* Panel2;
    QWidget* Panel4;
    lp::DBGrid* DBGrid1;
    lp::DBGrid* DBGrid2;
    lp::DBMemo* DBMemo1;
    lp::PopupMenu* PopupMenu1;
    QAction* MenuPrecedente;
    QAction* MenuSuccessiva;
    QAction* MenuCopiaSql;
    QAction* MenuInserisciSomma;
    QPushButton* ButtonEseguiQuery;
    QPushButton* ButtonSelezionaTutto;
    QPushButton* ButtonDeselezTutto;
    QPushButton* ButtonAggiungiTabella;
    QPushButton* ButtonEliminaTabella;
    QPushButton* ButtonElabAvanzate;
    QPushButton* ButtonChiudi;
    QPushButton* ButtonNRec;
    QPushButton* ButtonSomma;
    QPushButton* ButtonOrdTot;
    QPushButton* ButtonGrafico;
    QPushButton* ButtonStampa;
    QPushButton* ButtonEsporta;
    QPushButton* ButtonRitornaQuery;
    QPushButton* ButtonChiudi1;
    QToolButton* ButtonCappotta;
    QToolButton* ButtonFont;
    QLabel* LabelF3;
    QLabel* LabelF4;
    QLabel* LabelF5;

    // The font dialog's font (its name the sentinel until a font is chosen, FontScelto.h) and the
    // window's own font.
    QFont FontDialog1;
    QFont FontFinestra;

    // What "&Stampa", "&Esporta" and "&Grafico" are handed (ComandiUscita runs them), and the
    // changes they hand back, applied to the window's fields.
    DatiUscita DatiPerUscita();
    void ApplicaStatoUscita(const StatoUscita& stato);

    QString CaricaParametro(const QString& chiave) const;
    void SettaggioControlli();
    void SettaFormRisposta();
    void RitornaAQuery();
    // The width of Condizione in characters: (width of DBGrid1 - 230) / 8 + 1.
    void AggiornaLarghezzaCondizione();
    bool VistaDefinizione() const;

    // Commands of the window's buttons and menu.
    void EseguiQuery();
    void NumeroRecord();
    void CopiaSqlNelClipboard();
    void SelezionaTutto();
    void DeselezionaTutto();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Only F11 and "&Chiudi" close the window: Esc, a dialog's cancel, does nothing here (an open
    // cell editor takes it first and cancels its edit).
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaControlli();
    // The helpers of the two views, made with the parts of the window they work on, and the
    // window's buttons and menu entries that call them.
    void creaStrumenti();
    QWidget* creaPanel4();
    PannelloRisultato* creaPanel2();
    QWidget* creaPanel1();
    void impostaGrigliaDefinizione();
    void attivata();
    bool rifiutaSeBloccata();
    // The result view's buttons, key labels and panels for the one-record view in or out.
    void ControlliVistaRecord(bool vistaRecord);
    // An output command run with what the window hands it; none installed: nothing.
    void eseguiComando(const std::function<void(const DatiUscita&)>& comando);

    std::unique_ptr<TIBFQuerForm> m_motore;
    std::unique_ptr<TastiDefinizione> m_tasti;
    VistaRisultato* m_vista = nullptr;
    AspettoRisultato* m_aspetto = nullptr;
    StrumentiAvanzati* m_strumenti = nullptr;
    bool m_primaAttivazione = true;
};

} // namespace query
