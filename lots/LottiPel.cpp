#include "lots/LottiPel.h"

#include "grid/KBXGrid.h"
#include "lots/DMQuorventa.h"
#include "lots/LottiPelEdit1.h"
#include "lots/ListaLotti.h"
#include "lots/LottiPelEdit2.h"
#include "lots/TelaioLotto.h"
#include "lots/model/IstruzioniLotto.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/DataSource.h"
#include "platform/HandlerGuard.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "platform/CartellaProgramma.h"
#include "services/PosizioneFinestre.h"
#include "services/TabX.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lp {

namespace {
const QString kLottoInUsoDaAltri =
    QStringLiteral("Attenzione: il lotto selezionato \u00E8 in uso da parte di un altro utente o \u00E8 gi\u00E0 stato eliminato");

// The wait cursor while the list is read again.
struct CursoreAttesa {
    CursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
    // Copying is barred because a copy would restore the cursor twice for one override.
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

} // namespace

// The module is read already in the initialiser list, so it must not be null, and its services
// must be ready: the constructor ends by opening the list.
TLottiPelForm::TLottiPelForm(QWidget* owner, TDataModuleQuorventa* modulo)
    : QWidget(owner, Qt::Window), m_servizi(modulo->TabXForm), m_modulo(modulo)
{
    setObjectName(QStringLiteral("LottiPelForm"));
    // Closing hides the window without destroying it; closeEvent schedules the deletion itself
    // when the window owns its services.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    resize(1305, 609);
    // At its smallest the command panel still sits right of the widest row of fields, and a few
    // rows of the list show under the page.
    setMinimumSize(8 + kLarghezzaCampi + kLarghezzaPannelloComandi + 8, 8 + 353 + 120 + 8);

    // Four 8-pixel panels frame the client area: the notebook on top, the list below.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    NotebookEdit = new QStackedWidget(this);
    NotebookEdit->setObjectName(QStringLiteral("NotebookEdit"));
    NotebookEdit->setFixedHeight(353);
    LottiPelEditFrame1 = new TLottiPelEdit1Frame(NotebookEdit);
    LottiPelEditFrame1->setObjectName(QStringLiteral("LottiPelEditFrame1"));
    LottiPelEditFrame2 = new TLottiPelEdit2Frame(NotebookEdit);
    LottiPelEditFrame2->setObjectName(QStringLiteral("LottiPelEditFrame2"));
    // The order of these two calls fixes the page numbers, 0 for browsing and 1 for editing, that
    // SettaggioInterfaccia selects.
    NotebookEdit->addWidget(LottiPelEditFrame1);   // "Consultazione"
    NotebookEdit->addWidget(LottiPelEditFrame2);   // "Inserimento"
    layout->addWidget(NotebookEdit);

    QueryLottiPel = new QueryListaLotti(this);
    QueryLottiPel->setObjectName(QStringLiteral("QueryLottiPel"));
    SourceLottiPel = new DataSource(this);
    SourceLottiPel->setObjectName(QStringLiteral("SourceLottiPel"));
    SourceLottiPel->setDataSet(QueryLottiPel);

    GridLottiPel = new TKBXGrid(this);
    GridLottiPel->setObjectName(QStringLiteral("GridLottiPel"));
    QFont titoli = GridLottiPel->horizontalHeader()->font();
    titoli.setFamily(QStringLiteral("Tahoma"));
    titoli.setPixelSize(13);
    GridLottiPel->horizontalHeader()->setFont(titoli);
    GridLottiPel->OrderBy = true;
    GridLottiPel->Loaded();
    GridLottiPel->setDataSource(SourceLottiPel);
    GridLottiPel->onKeyUp = [this](DBGrid&, QKeyEvent& e) { GridLottiPelKeyUp(e.key()); };
    // The tag marks a search in progress. QueryLottiPelBeforeOpen and QueryLottiPelBeforeClose
    // read it, so that the close and open made by a search neither replace its statement nor save
    // the layout.
    GridLottiPel->OnInizioRicerca = [](TKBXGrid& g) { g.tag = 1; };
    GridLottiPel->OnFineRicerca = [](TKBXGrid& g) { g.tag = 0; };
    layout->addWidget(GridLottiPel, 1);

    // Connects a button to a member function run under guarded, so an exception does not escape
    // into Qt's event loop. The member pointer is captured by value because the connection
    // outlives this call.
    auto clic = [this](QAbstractButton* bottone, void (TLottiPelForm::*gestore)()) {
        connect(bottone, &QAbstractButton::clicked, this, [this, gestore] { guarded(this, [&] { (this->*gestore)(); }); });
    };
    clic(LottiPelEditFrame1->ButtonNuovo, &TLottiPelForm::LottiPelEditFrame1ButtonNuovoClick);
    clic(LottiPelEditFrame1->ButtonEdit, &TLottiPelForm::LottiPelEditFrame1ButtonEditClick);
    clic(LottiPelEditFrame1->ButtonElimina, &TLottiPelForm::LottiPelEditFrame1ButtonEliminaClick);
    clic(LottiPelEditFrame1->ButtonMettiInUso, &TLottiPelForm::LottiPelEditFrame1ButtonMettiInUsoClick);
    clic(LottiPelEditFrame1->ButtonAggiorna, &TLottiPelForm::LottiPelEditFrame1ButtonAggiornaClick);
    clic(LottiPelEditFrame1->ButtonChiudi, &TLottiPelForm::LottiPelEditFrame1ButtonChiudiClick);
    clic(LottiPelEditFrame2->ButtonMemorizza, &TLottiPelForm::LottiPelEditFrame2ButtonMemorizzaClick);
    clic(LottiPelEditFrame2->ButtonAnnulla, &TLottiPelForm::LottiPelEditFrame2ButtonAnnullaClick);

    // Comes last: it uses the frames, the query and the grid created above.
    Inizializzazione();
}

TLottiPelForm::~TLottiPelForm()
{
    // The list closes (saving the grid's layout) while the connection it reads is still open.
    try {
        QueryLottiPel->close();
    } catch (...) {
    }
    try {
        // The module goes before the services, because its lock transaction works on their
        // database. Each step has its own try, so that a failure in one neither skips the next nor
        // leaves the destructor.
        m_moduloPosseduto.reset();
    } catch (...) {
    }
    try {
        m_serviziPosseduti.reset();
    } catch (...) {
    }
}

void TLottiPelForm::PrendiServizi(std::unique_ptr<TTabXForm> servizi, std::unique_ptr<TDataModuleQuorventa> modulo)
{
    // Ownership alone passes here: m_servizi and m_modulo keep their values, so the objects handed
    // over must be the ones the window was built on. From now on closing the window also deletes
    // it.
    m_serviziPosseduti = std::move(servizi);
    m_moduloPosseduto = std::move(modulo);
    PossiedeServizi = true;
}

void TLottiPelForm::Inizializzazione()
{
    setWindowTitle(QStringLiteral("Lotti - Utente: ") + m_servizi->GetNomeUser() + QStringLiteral(" - Ditta: ") +
                   m_servizi->Ditta);
    const QString icona = joinPath(cartellaProgramma(), QStringLiteral("Grafica\\QUORVENTA.ICO"));
    if (fileExists(icona))
        setWindowIcon(QIcon(icona));
    PossiedeServizi = false;

    QueryLottiPel->database = &m_servizi->IBDatabase1;
    QueryLottiPel->transaction = &m_servizi->IBTransaction1;
    // Both handlers must be set before the open below, since the one for opening supplies the
    // list's statement.
    QueryLottiPel->beforeOpen = [this](DataSet& d) { QueryLottiPelBeforeOpen(d); };
    QueryLottiPel->beforeClose = [this](DataSet& d) { QueryLottiPelBeforeClose(d); };

    GridLottiPel->CodiceProgetto = m_modulo->CodiceProgetto;
    GridLottiPel->Utente = m_servizi->GetNumUser();
    GridLottiPel->setSituazione(m_modulo->SituazioneGriglia);
    GridLottiPel->TabellaPrincipale = QStringLiteral("LOTTIPEL");
    GridLottiPel->setSorgenteDati(QueryLottiPel);
    GridLottiPel->TabellaPiccola = true;
    GridLottiPel->DirectoryBin = m_servizi->GetV(QStringLiteral("BinDir"));
    GridLottiPel->Ditta = m_servizi->Ditta;
    GridLottiPel->RicercaAbilitata = true;

    // Each frame gets its services and its list before Inizializza, which may then rely on both.
    LottiPelEditFrame1->setServizi(m_servizi, m_modulo);
    LottiPelEditFrame1->setLista(QueryLottiPel);
    LottiPelEditFrame1->Inizializza();
    LottiPelEditFrame2->setServizi(m_servizi, m_modulo);
    LottiPelEditFrame2->setLista(QueryLottiPel);
    LottiPelEditFrame2->Inizializza();

    SettaggioInterfaccia(0);
    QueryLottiPel->open();
    CaricaPosizioneFinestra(this, m_servizi->GetNumUser(), m_modulo->SituazioneFinestra, m_modulo->CodiceProgetto,
                            &m_servizi->IBDatabase1);
}

void TLottiPelForm::SettaggioInterfaccia(int modalita)
{
    // Set before anything that can throw: if filling the edit page fails, AvviaModifica sees a
    // Modalita other than 0 and knows that there is something to undo.
    Modalita = modalita;
    LottiPelEditFrame1->AbilitaControlli(false);
    LottiPelEditFrame2->AbilitaControlli(false);
    if (modalita == 0) {
        GridLottiPel->setEnabled(true);
        NotebookEdit->setCurrentIndex(0);
        LottiPelEditFrame1->AbilitaControlli(true);
    } else {
        // With the grid disabled the user cannot move to another lot while one is being edited.
        GridLottiPel->setEnabled(false);
        // A new lot is passed by its id, because the list has not been read again since the insert
        // and does not show it yet.
        if (modalita == 1)
            LottiPelEditFrame2->SettaPerInserimento(IDCorrente);
        else
            LottiPelEditFrame2->SettaPerEditazione();
        LottiPelEditFrame2->AbilitaControlli(true);
        // The page is switched once it has been filled, so a failure above leaves the browsing
        // page in view.
        NotebookEdit->setCurrentIndex(1);
    }
    GridLottiPel->viewport()->update();
}

int TLottiPelForm::tagGriglia() const { return GridLottiPel->tag; }

void TLottiPelForm::QueryLottiPelBeforeOpen(DataSet&)
{
    // During a search the statement already holds the search lines, and setting the plain one here
    // would lose them.
    if (tagGriglia() != 0)
        return;
    QueryLottiPel->sql = IstruzioneListaLotti();
    // The grid keeps the plain statement as its starting point, so this must follow the assignment
    // above.
    GridLottiPel->SQLIniziale = QueryLottiPel->sql;
    GridLottiPel->CaricaAspettoGriglia();
}

void TLottiPelForm::QueryLottiPelBeforeClose(DataSet& dataSet)
{
    // The list closes even when its layout cannot be saved: the user is told (by the grid). A
    // connection the server lost is not asked: the command that closed the list tells of it.
    if (tagGriglia() == 0 && dataSet.active() && !GridLottiPel->RipristinoInCorso && !m_servizi->IBDatabase1.lost())
        GridLottiPel->SalvaAspettoGriglia();
}

void TLottiPelForm::SalvaSenzaServerPerso(const std::function<void()>& salva)
{
    guarded(this, [&] {
        try {
            salva();
        } catch (const DatabaseError& e) {
            if (!e.connectionLost())
                throw;
        }
    });
}

void TLottiPelForm::GridLottiPelKeyUp(int tasto)
{
    // The keys go through the menu's own actions, so a disabled entry does nothing from the
    // keyboard either.
    switch (tasto) {
    case Qt::Key_F5: GridLottiPel->voce(TKBXGrid::MenuRicerca)->trigger(); break;
    case Qt::Key_F6: GridLottiPel->voce(TKBXGrid::MenuAnnullaRicerca)->trigger(); break;
    case Qt::Key_F8: GridLottiPel->voce(TKBXGrid::MenuQuery)->trigger(); break;
    case Qt::Key_F9: GridLottiPel->voce(TKBXGrid::MenuDimezza)->trigger(); break;
    default: break;
    }
}

void TLottiPelForm::closeEvent(QCloseEvent* event)
{
    if (Modalita == 1 || Modalita == 2) {
        messageBox(MessageKind::Warning,
                   QStringLiteral("Memorizzare o annullare le modifiche in corso prima di chiudere la finestra"),
                   Buttons::Ok, this);
        event->ignore();
        return;
    }
    // Through a connection the server lost the place is not saved: the window closes all the same.
    SalvaSenzaServerPerso([&] {
        SalvaPosizioneFinestra(this, m_servizi->GetNumUser(), m_modulo->SituazioneFinestra, m_modulo->CodiceProgetto,
                               &m_servizi->IBDatabase1);
    });
    event->accept();
    if (PossiedeServizi) {
        guarded(this, [&] { QueryLottiPel->close(); });
        deleteLater();
    }
}

// --- commands ----------------------------------------------------------------------------------

void TLottiPelForm::Esegui(const QStringList& istruzione)
{
    // Runs the statement without committing. The commit is the caller's, which lets two statements
    // share one.
    SqlStatement statement(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
    statement.sql = istruzione;
    statement.execQuery();
}

bool TLottiPelForm::EseguiEConferma(const QStringList& istruzione, const QString& erroreIntestazione)
{
    try {
        Esegui(istruzione);
        // The retaining commit makes the change permanent and keeps the transaction's context, so
        // the list open on it does not have to be read again.
        m_servizi->IBTransaction1.commitRetaining();
        return true;
    } catch (const Error& e) {
        messageBox(MessageKind::Error, erroreIntestazione + e.message(), Buttons::Ok, this);
        return false;
    }
}

bool TLottiPelForm::ListaSemplice() const
{
    // Only the window's own statement, unfiltered, reads the same rows in the same order after the
    // window's own change: a search condition or an ordering could move or drop the changed row. A
    // list read before the connection was attached again cannot read its other rows: it is read
    // again.
    return QueryLottiPel->active() && !QueryLottiPel->filtered() && !QueryLottiPel->connectionRenewed() &&
           ListaConOrdineDiChiave(QueryLottiPel->sql);
}

bool TLottiPelForm::AggiornaRigaSu(const QString& id, bool nuovo)
{
    // A false from here on means that the list cannot be corrected in place, and RiapriSu then
    // reads it again.
    if (!ListaSemplice())
        return false;
    Field* campoId = QueryLottiPel->fieldByName(QStringLiteral("ID"));
    if (nuovo) {
        // A new lot comes last in a list read to its end and ordered by id, when its id is above
        // the last one listed.
        if (!ListaPerChiaveCrescente(QueryLottiPel->sql) || !QueryLottiPel->allFetched())
            return false;
        // With 41 as the last id listed, a new 42 can go to the end, while 40 or 41 would not
        // belong there and leads to a new read. An empty list takes any id.
        const int righe = QueryLottiPel->recordCount();
        if (righe > 0 && QueryLottiPel->valueAt(righe - 1, QueryLottiPel->indexOf(campoId)).toLongLong() >= id.toLongLong())
            return false;
    } else if (QueryLottiPel->isEmpty() || campoId->asString() != id) {
        return false;
    }
    // The row is read on the main transaction, the one that wrote it, so it comes back with the
    // values actually stored.
    SqlStatement riga(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
    riga.sql = IstruzioneRigaLotto(id);
    riga.execQuery();
    if (riga.eof())
        return false;
    // The two lists run in parallel, and the query matches them to its columns by name, so the two
    // statements may differ in column order.
    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < riga.fieldCount(); ++i) {
        nomi << riga.fieldName(i);
        valori << riga.value(i);
    }
    return nuovo ? QueryLottiPel->AggiungiRigaInFondo(nomi, valori) : QueryLottiPel->AggiornaRigaCorrente(nomi, valori);
}

void TLottiPelForm::RiapriSu(const QString& id, bool nuovo)
{
    if (AggiornaRigaSu(id, nuovo))
        return;
    // Created after the attempt above, so the wait cursor shows only for a full read.
    CursoreAttesa attesa;
    QueryLottiPel->close();
    QueryLottiPel->open();
    // With no id the list simply stays where opening has put it.
    if (!id.isEmpty())
        QueryLottiPel->locate(QStringLiteral("ID"), {id});
}

bool TLottiPelForm::ControlloLotto()
{
    if (!QueryLottiPel->active() || QueryLottiPel->isEmpty()) {
        messageBox(MessageKind::Warning, QStringLiteral("Nessun lotto selezionato"), Buttons::Ok, this);
        return false;
    }
    bool libero = false;
    try {
        // This is the id that the commands work on after a successful check, so they call
        // ControlloLotto before using IDCorrente.
        IDCorrente = QueryLottiPel->fieldByName(QStringLiteral("ID"))->asString();
        // The lock is taken and let go at once. It has to be released because the window's own
        // writes run in the main transaction, which a lock held by this one would stop as it would
        // another user's.
        libero = m_modulo->CheckLockLottiPel(IDCorrente, true);
        if (libero)
            m_modulo->CheckLockLottiPel(QString(), false);
    } catch (const Error&) {
        // An error while testing counts as a lot in use, so the command does not go ahead.
        libero = false;
    }
    if (!libero)
        messageBox(MessageKind::Warning, kLottoInUsoDaAltri, Buttons::Ok, this);
    return libero;
}

void TLottiPelForm::LottiPelEditFrame1ButtonNuovoClick()
{
    QString articolo, fornitore;
    {
        CursoreAttesa attesa;
        // A transaction of its own reads the latest committed lot, and the block ends it, together
        // with the wait cursor, before a message box can appear.
        Transaction propria(&m_servizi->IBDatabase1);
        SqlStatement ultimo(&m_servizi->IBDatabase1, &propria);
        ultimo.sql = IstruzioneUltimoLotto();
        ultimo.execQuery();
        // With no lots yet, article and supplier stay empty and the new row starts without them.
        if (!ultimo.eof()) {
            articolo = ultimo.value(0).toString();
            fornitore = ultimo.value(1).toString();
        }
    }
    const QString intestazione = QStringLiteral("Errore interno durante l'inserimento delnuovo lotto:\r");
    try {
        // The id is drawn before the insert, so that the edit page, the store and a cancel can all
        // name the row.
        IDCorrente = m_servizi->ValoreGeneratore(QStringLiteral("IDLOTTICOUNTER"));
    } catch (const Error& e) {
        messageBox(MessageKind::Error, intestazione + e.message(), Buttons::Ok, this);
        return;
    }
    if (EseguiEConferma(IstruzioneNuovoLotto(IDCorrente, articolo, fornitore), intestazione))
        AvviaModifica(1);
}

void TLottiPelForm::AvviaModifica(int modalita)
{
    // A command that cannot fill the edit page leaves the window browsing, as before it: the new
    // lot's row goes again, as with "Annulla".
    const bool avviato = guarded(this, [&] { SettaggioInterfaccia(modalita); });
    // In mode 1 the cancel deletes the row just inserted; in mode 2 it just returns to browsing.
    if (!avviato && Modalita != 0)
        LottiPelEditFrame2ButtonAnnullaClick();
}

void TLottiPelForm::LottiPelEditFrame1ButtonEditClick()
{
    if (ControlloLotto())
        AvviaModifica(2);
}

void TLottiPelForm::LottiPelEditFrame1ButtonEliminaClick()
{
    if (!ControlloLotto())
        return;
    if (messageBox(MessageKind::Confirmation, QStringLiteral("Confermare l'eliminazione del lotto?"), Buttons::YesNo,
                   this) != Answer::Yes)
        return;
    const bool eliminato =
        EseguiEConferma(IstruzioneEliminaLotto(IDCorrente), QStringLiteral("Errore interno durante l'eliminazione:\r"));
    // After a failed delete this drops what is still pending; after a successful one the commit
    // has already been made and is not affected.
    Transaction& principale = m_servizi->IBTransaction1;
    if (principale.inTransaction())
        principale.rollbackRetaining();
    if (!eliminato)
        return;
    // The deleted row leaves the list in place when the list is the window's own; otherwise the
    // list is read again and returns to the same place (after the last row, the row before it).
    const int posizione = QueryLottiPel->recNo();
    // The row is removed in memory only if the list still stands on the deleted lot. A false from
    // TogliRigaCorrente goes on to the full read below.
    if (ListaSemplice() && QueryLottiPel->fieldByName(QStringLiteral("ID"))->asString() == IDCorrente &&
        QueryLottiPel->TogliRigaCorrente()) {
        QueryLottiPel->setRecNo(posizione);
        // Deleting row 2 of 5 leaves the list on position 2, the former row 3. Deleting row 5
        // leaves no position 5, so the list goes to the last row, number 4.
        if (QueryLottiPel->recNo() != posizione && !QueryLottiPel->isEmpty())
            QueryLottiPel->last();
        return;
    }
    CursoreAttesa attesa;
    QueryLottiPel->close();
    QueryLottiPel->open();
    QueryLottiPel->setRecNo(posizione);
    if (QueryLottiPel->recNo() != posizione && !QueryLottiPel->isEmpty())
        QueryLottiPel->last();
}

QString TLottiPelForm::InUsoAttuale(const QString& id)
{
    // A transaction of its own sees what the other users have committed since the list was read.
    Transaction propria(&m_servizi->IBDatabase1);
    SqlStatement lettura(&m_servizi->IBDatabase1, &propria);
    lettura.sql = IstruzioneLeggiInUso(id);
    lettura.execQuery();
    // A lot that no longer exists gives an empty text, the same as an INUSO without a value.
    return lettura.eof() ? QString() : lettura.value(0).toString();
}

void TLottiPelForm::LottiPelEditFrame1ButtonMettiInUsoClick()
{
    if (!ControlloLotto())
        return;
    auto campo = [this](const char* nome) { return QueryLottiPel->fieldByName(QLatin1String(nome))->asString(); };
    // The values come from the list in the order of the structure's members, which must not be
    // changed on one side alone.
    LottoDaMettereInUso lotto{campo("INUSO"), campo("NUMEROLOTTO"), campo("CODICEARTICOLO"), campo("CODICEFORNITORE")};
    // The list may be older than another user's putting the lot in use.
    if (lotto.inUso != QLatin1String("1"))
        lotto.inUso = InUsoAttuale(IDCorrente);
    // An empty warning means that the lot may be put in use; any other text is shown and ends the
    // command before the question.
    if (const QString avviso = ControlloMettiInUso(lotto); !avviso.isEmpty()) {
        messageBox(MessageKind::Warning, avviso, Buttons::Ok, this);
        return;
    }
    if (messageBox(MessageKind::Confirmation, QStringLiteral("Mettere in uso il lotto selezionato?"), Buttons::YesNo,
                   this) != Answer::Yes)
        return;
    IDCorrente = campo("ID");
    // The row of LOTTI and the lot's INUSO are committed together: both or neither.
    Transaction& principale = m_servizi->IBTransaction1;
    // The heading is changed between the two statements, so the message names the step that
    // failed. A failed commit comes under the second one.
    QString intestazione = QStringLiteral("Errore interno durante il sincro con la tabella LOTTI:\r");
    try {
        Esegui(IstruzioneCopiaInLotti(IDCorrente, lotto.numeroLotto, lotto.articolo, lotto.fornitore));
        intestazione = QStringLiteral("Errore interno durante l'aggiornamento del lotto corrente:\r");
        Esegui(IstruzioneMettiInUso(IDCorrente));
        principale.commitRetaining();
    } catch (const Error& e) {
        // The rollback comes before the message, so no pending change stays open while the box
        // waits. It is guarded because an error of its own must not hide the first one, which is
        // still to be shown.
        guarded(this, [&] {
            if (principale.inTransaction())
                principale.rollbackRetaining();
        });
        messageBox(MessageKind::Error, intestazione + e.message(), Buttons::Ok, this);
        return;
    }
    RiapriSu(IDCorrente);
}

void TLottiPelForm::LottiPelEditFrame1ButtonAggiornaClick()
{
    QString id;
    if (QueryLottiPel->active() && !QueryLottiPel->isEmpty())
        id = QueryLottiPel->fieldByName(QStringLiteral("ID"))->asString();
    CursoreAttesa attesa;
    // The refresh reads everything again: it first asks the server whether the connection still
    // lives, so that a connection it lost is not asked to save the list's layout.
    m_servizi->IBDatabase1.checkStillConnected();
    // A fresh snapshot of the main transaction shows the other users' committed changes. Its
    // start attaches again a connection the server lost; while the server is away it says so.
    Transaction& principale = m_servizi->IBTransaction1;
    if (principale.inTransaction() || principale.endedByLoss())
        principale.rollback();
    principale.start();
    QueryLottiPel->close();
    QueryLottiPel->open();
    if (!id.isEmpty())
        QueryLottiPel->locate(QStringLiteral("ID"), {id});
}

// Goes through closeEvent, so the button is refused during an edit just as the window's own close
// box is.
void TLottiPelForm::LottiPelEditFrame1ButtonChiudiClick() { close(); }

bool TLottiPelForm::Memorizzazione()
{
    // Any lot held by the lock transaction is released first, or it would stand in the way of the
    // save on the same row.
    m_modulo->CheckLockLottiPel(QString(), false);
    bool salvato = false;
    try {
        salvato = LottiPelEditFrame2->Memorizza(IDCorrente, Modalita);
    } catch (const Error& e) {
        messageBox(MessageKind::Error, e.message(), Buttons::Ok, this);
        salvato = false;
    }
    // When the save is refused or fails, the mode and the edit page stay as they are, and the user
    // can correct the data and try again.
    if (salvato) {
        // The list is back on the saved lot and the window browsing, even when the list cannot be
        // read again: the lot is saved.
        guarded(this, [&] { RiapriSu(IDCorrente, Modalita == 1); });
        // Must follow RiapriSu, which is told through Modalita whether the lot is new; this call
        // sets it to 0.
        SettaggioInterfaccia(0);
    }
    return salvato;
}

void TLottiPelForm::LottiPelEditFrame2ButtonMemorizzaClick() { Memorizzazione(); }

void TLottiPelForm::LottiPelEditFrame2ButtonAnnullaClick()
{
    m_modulo->CheckLockLottiPel(QString(), false);
    // Only a new lot has a row to take away. The list needs no correction, since the row was not
    // added to it.
    if (Modalita == 1) {
        try {
            Esegui(IstruzioneEliminaLotto(IDCorrente));
            m_servizi->IBTransaction1.commitRetaining();
        } catch (const Error& e) {
            // The row is still in the table at this point, so the message gives its id for
            // removing it by hand.
            messageBox(MessageKind::Error,
                       QStringLiteral("Errore interno:\r") + e.message() + QStringLiteral("\r\r") +
                           QStringLiteral("cancellare manualmente il record con ID ") + IDCorrente,
                       Buttons::Ok, this);
        }
    }
    // Runs after a failed delete too, so that the window does not stay locked in edit mode.
    SettaggioInterfaccia(0);
}

} // namespace lp
