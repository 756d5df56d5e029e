/*
 * Runs one query window that switches between two views: the definition grid over TabIntTmp and
 * the result grid over TabRispTmp. Both views exist from construction and are swapped by hiding
 * and showing widgets. The hidden flags of Panel2 and Panel4 are therefore the state that decides
 * which view is current and which buttons are enabled. A run goes from the definition grid through
 * the engine held by m_motore and reaches the result view only on success; RitornaAQuery leads
 * back. Helper objects created once share the window's tables, grids and flags, while output
 * commands receive a fresh DatiUscita and hand changes back through a callback.
 */
#include "query/ui/TIBLQueryForm.h"

#include "platform/Conversions.h"
#include "platform/DBGrid.h"
#include "platform/DataAwareControls.h"
#include "platform/DataSource.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/PopupMenu.h"
#include "platform/db/Table.h"
#include "query/engine/ImpostazioniQuery.h"
#include "query/ui/AspettoRisultato.h"
#include "query/ui/AvvisiQuery.h"
#include "query/ui/ColonneGriglia.h"
#include "query/engine/ComandiUscita.h"
#include "query/ui/FontScelto.h"
#include "query/ui/StrumentiAvanzati.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TastiDefinizione.h"
#include "query/ui/VistaRisultato.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace query {

namespace {
QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter typed in the
    // window could click one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* etichetta(QWidget* parent, const QString& testo, const char* nome = nullptr)
{
    auto* l = new QLabel(testo, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}
} // namespace

// Both tabella and the database it points to are used by reference for the window's whole life.
// The caller must pass a table whose database pointer is set and keep both alive until the window
// is destroyed.
TIBLQueryForm::TIBLQueryForm(const QString& ditta, const QString& directoryLavoro, const QString& directoryBin,
                             lp::Table& tabella, QWidget* parent)
    : QDialog(parent), NomeTabella(tabella.tableName), Ditta(ditta), DirectoryLavoro(directoryLavoro),
      DirectoryBin(directoryBin), TabellaPrincipale(tabella)
{
    setObjectName(QStringLiteral("IBLQueryForm"));
    setWindowTitle(QStringLiteral("Query - Ditta: ") + Ditta);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(800, 560);
    TabRispTmp.setObjectName(QStringLiteral("TabRispTmp"));
    TabAspRTmp.setObjectName(QStringLiteral("TabAspRTmp"));
    TabRecTmp.setObjectName(QStringLiteral("TabRecTmp"));

    // TabRecTmp only receives its field definitions here and is not opened, unlike TabAspRTmp
    // below. The 100 characters of Dato equal the starting value of LunghezzaMassimaDato.
    TabRecTmp.addFieldDef(QStringLiteral("NomeCampo"), lp::FieldKind::String, 40);
    TabRecTmp.addFieldDef(QStringLiteral("Dato"), lp::FieldKind::String, 100);
    TabAspRTmp.addFieldDef(QStringLiteral("NCampo"), lp::FieldKind::SmallInt);
    TabAspRTmp.addFieldDef(QStringLiteral("NomeCampo"), lp::FieldKind::String, 40);
    TabAspRTmp.addFieldDef(QStringLiteral("Dim"), lp::FieldKind::SmallInt);
    TabAspRTmp.addFieldDef(QStringLiteral("Vis"), lp::FieldKind::SmallInt);
    TabAspRTmp.addFieldDef(QStringLiteral("Pos"), lp::FieldKind::SmallInt);
    TabAspRTmp.addFieldDef(QStringLiteral("Raggruppa"), lp::FieldKind::SmallInt);
    TabAspRTmp.open();

    // The engine must exist before creaStrumenti, which takes a reference to its Motore. It has
    // two owners, this window as Qt parent and the unique_ptr; deleting it through the pointer
    // also removes it from the parent's children, so it is not deleted twice.
    m_motore = std::make_unique<TIBFQuerForm>(*tabella.database, TabIntTmp, tabella, TabRispTmp, DirectoryLavoro,
                                              DirectoryBin, Ditta, this);
    // The definition rows come from the main table's field names. This precedes
    // impostaGrigliaDefinizione, which works on the table's fields and on the grid columns made
    // from them.
    TabIntTmp.Riempi(tabella.fieldNames());

    creaControlli();
    creaStrumenti();
    impostaGrigliaDefinizione();

    // The print engine, opened once per window.
    if (ComandiUscita::apriMotoreStampa())
        ComandiUscita::apriMotoreStampa()();
    LabelF3->hide();
    LabelF4->hide();
    LabelF5->hide();
    // The sentinel family name means that no window font has been chosen; SettaFormRisposta tests
    // for it before deciding which font the result grid gets.
    FontFinestra = QFont(FontSentinella());
    Panel1->hide();
    Panel2->hide();
    DBGrid2->hide();
    // Comes after the hides above because it derives the enabled state from the panels' hidden
    // flags: at this point the result buttons go off and the definition buttons on.
    SettaggioControlli();
}

TIBLQueryForm::~TIBLQueryForm()
{
    // The grids are child widgets, deleted by the base class after this class's member tables are
    // already gone. Detaching them first keeps them from reaching a destroyed table.
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
    // TastiDefinizione was given a reference to the engine, so it goes before the engine; the
    // engine in turn refers to both tables, so it goes before they are closed.
    m_tasti.reset();
    m_motore.reset();
    TabIntTmp.close();
    TabRispTmp.close();
}

// Builds the widgets and then connects them. The panel builders must run before the connections,
// since they assign the button pointers used there.
void TIBLQueryForm::creaControlli()
{
    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    Panel2 = creaPanel2();
    principale->addWidget(Panel2);
    auto* centro = new QHBoxLayout;
    centro->setSpacing(0);
    DBGrid1 = new lp::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2 = new lp::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setReadOnly(true);
    MisuraColonneNelFontDellaGriglia(*DBGrid2);
    // The result grid stays bound to TabRispTmp from here until the destructor; changing view only
    // hides or shows it.
    DBGrid2->dataSource()->setDataSet(&TabRispTmp);
    DBMemo1 = new lp::DBMemo(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // The memo is in no layout, so unless hidden it would appear over the window's other controls
    // at its default position.
    DBMemo1->hide();
    centro->addWidget(DBGrid1, 1);
    centro->addWidget(DBGrid2, 1);
    Panel4 = creaPanel4();
    centro->addWidget(Panel4);
    principale->addLayout(centro, 1);
    Panel1 = creaPanel1();
    principale->addWidget(Panel1);

    PopupMenu1 = new lp::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuPrecedente = PopupMenu1->addAction(QStringLiteral("Precedente"));
    MenuPrecedente->setObjectName(QStringLiteral("Precedente1"));
    MenuPrecedente->setShortcut(Qt::Key_F11);
    MenuSuccessiva = PopupMenu1->addAction(QStringLiteral("Successiva"));
    MenuSuccessiva->setObjectName(QStringLiteral("Successiva1"));
    MenuSuccessiva->setShortcut(Qt::Key_F12);
    MenuCopiaSql = PopupMenu1->addAction(QStringLiteral("Copia Sql nel clipboard"));
    MenuCopiaSql->setObjectName(QStringLiteral("CopiaSqlnelclipboard1"));
    MenuInserisciSomma = PopupMenu1->addAction(QStringLiteral("Inserisci somma con raggruppamento corrente"));
    MenuInserisciSomma->setObjectName(QStringLiteral("Inseriscisommaconraggruppamentocorrente1"));
    // The short cuts work wherever the focus is in the window, as the menu's own keys.
    for (QAction* a : {MenuPrecedente, MenuSuccessiva}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    DBGrid1->setPopupMenu(PopupMenu1);

    // The shortcut belongs to the whole window and still fires in the result view, where the popup
    // menu has been taken off DBGrid1. The view test makes F11 and F12 do nothing there.
    connect(MenuPrecedente, &QAction::triggered, this, [this] {
        if (VistaDefinizione())
            close();
    });
    connect(MenuSuccessiva, &QAction::triggered, this, [this] {
        if (VistaDefinizione())
            EseguiQuery();
    });
    connect(MenuCopiaSql, &QAction::triggered, this, [this] { CopiaSqlNelClipboard(); });

    connect(ButtonEseguiQuery, &QPushButton::clicked, this, [this] { EseguiQuery(); });
    connect(ButtonSelezionaTutto, &QPushButton::clicked, this, [this] { SelezionaTutto(); });
    connect(ButtonDeselezTutto, &QPushButton::clicked, this, [this] { DeselezionaTutto(); });
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonChiudi1, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonNRec, &QPushButton::clicked, this, [this] { NumeroRecord(); });
    connect(ButtonRitornaQuery, &QPushButton::clicked, this, [this] { RitornaAQuery(); });
    // The command is looked up at each click rather than when connecting, so one installed after
    // the window was built is still found.
    connect(ButtonStampa, &QPushButton::clicked, this, [this] { eseguiComando(ComandiUscita::stampa()); });
    connect(ButtonEsporta, &QPushButton::clicked, this, [this] { eseguiComando(ComandiUscita::esporta()); });
    connect(ButtonGrafico, &QPushButton::clicked, this, [this] { eseguiComando(ComandiUscita::grafico()); });
}

// Needs the grids, the buttons and m_motore to exist already, because the helpers receive
// references to them and the connections use the button pointers.
void TIBLQueryForm::creaStrumenti()
{
    MotoreQuery& motore = m_motore->Motore;
    m_tasti = std::make_unique<TastiDefinizione>(*this, TabIntTmp, *DBGrid1, motore, Bloccata);
    m_strumenti = new StrumentiAvanzati({.finestra = *this,
                                         .interrogazione = TabIntTmp,
                                         .tabellaPrincipale = TabellaPrincipale,
                                         .motore = motore,
                                         .ditta = Ditta,
                                         .nomeTabella = NomeTabella,
                                         .bloccata = Bloccata,
                                         .affiancata = Affiancata});
    // One set of parts serves both result helpers, so they work on the same grid, tables and
    // fonts. The callback at its end lets them reach ControlliVistaRecord, which is private to the
    // window.
    const PartiRisultato risultato{.finestra = *this,
                                   .griglia = *DBGrid2,
                                   .risultato = TabRispTmp,
                                   .aspetto = TabAspRTmp,
                                   .recordSingolo = TabRecTmp,
                                   .interrogazione = TabIntTmp,
                                   .motore = motore,
                                   .nomeTabella = NomeTabella,
                                   .reportAggiornato = ReportAggiornato,
                                   .vistaRecord = VistaRecord,
                                   .lunghezzaMassimaDato = LunghezzaMassimaDato,
                                   .fontDialogo = FontDialog1,
                                   .fontFinestra = FontFinestra,
                                   .controlliVistaRecord = [this](bool vista) { ControlliVistaRecord(vista); }};
    m_vista = new VistaRisultato(risultato);
    m_aspetto = new AspettoRisultato(risultato);

    // "&Aggiungi tabella", "E&limina tabella " and "Elab. a&vanzate".
    connect(ButtonAggiungiTabella, &QPushButton::clicked, this, [this] { m_strumenti->AggiungiTabella(); });
    connect(ButtonEliminaTabella, &QPushButton::clicked, this, [this] { m_strumenti->EliminaTabella(); });
    connect(ButtonElabAvanzate, &QPushButton::clicked, this, [this] { m_strumenti->ElaborazioniAvanzate(); });
    // The result view's own commands; ButtonCappotta also clears ReportAggiornato.
    connect(ButtonCappotta, &QToolButton::clicked, this, [this] {
        // Cleared outside the guarded call, so the generated print definition counts as out of
        // date even when the change of view fails part way.
        ReportAggiornato = false;
        lp::guarded(this, [this] { m_vista->CambiaVistaRecord(); });
    });
    connect(ButtonFont, &QToolButton::clicked, this, [this] { lp::guarded(this, [this] { m_vista->ScegliFont(); }); });
    connect(ButtonSomma, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { m_vista->Somma(); }); });
    connect(MenuInserisciSomma, &QAction::triggered, this,
            [this] { lp::guarded(this, [this] { m_vista->InserisciSomma(); }); });
    connect(ButtonOrdTot, &QPushButton::clicked, this,
            [this] { lp::guarded(this, [this] { m_aspetto->OrdinamentoETotali(); }); });
}

// Handed to the result helpers as a callback. The F3, F4 and F5 labels are shown only with the
// grid of many records, not with the one-record view.
void TIBLQueryForm::ControlliVistaRecord(bool vistaRecord)
{
    Panel2->DisponiVistaRecord(vistaRecord);
    for (QLabel* l : {LabelF3, LabelF4, LabelF5})
        l->setVisible(!vistaRecord);
    Panel1->show();
    Panel2->show();
    SettaggioControlli();
    // Must follow SettaggioControlli, which enables ButtonChiudi1 whenever Panel2 is shown and
    // would overwrite this value.
    ButtonChiudi1->setEnabled(vistaRecord);
}

// Collects what an output command needs at the moment of the click. The two tables are passed as
// pointers to the window's own, while the column codes, names and fonts are copies. Since the
// pointers and the callback refer to this window, the result must not be used after the window is
// gone.
DatiUscita TIBLQueryForm::DatiPerUscita()
{
    DatiUscita d;
    d.finestra = this;
    d.risultato = &TabRispTmp;
    d.recordSingolo = &TabRecTmp;
    d.vistaRecord = VistaRecord;
    const auto& codici = m_motore->Motore.CodiciColonna;
    d.codiciColonna.assign(codici.begin(), codici.end());
    d.nomeTabella = NomeTabella;
    d.ditta = Ditta;
    d.directoryLavoro = DirectoryLavoro;
    // Without a font chosen in the dialog, fontGriglia keeps its default, so the sentinel name is
    // not passed on as if it were a real font.
    if (FontScelto(FontDialog1))
        d.fontGriglia = FontDialog1;
    d.fontFinestra = font();
    d.stato = {StatoStampa, DirectoryBin, LunghezzaMassimaDato, EsportazioneInCorso};
    // This is the way back for the state sent out just above: a command calls it with a changed
    // StatoUscita and the same four values are stored in the window.
    d.applica = [this](const StatoUscita& stato) { ApplicaStatoUscita(stato); };
    return d;
}

void TIBLQueryForm::ApplicaStatoUscita(const StatoUscita& stato)
{
    // ReportAggiornato is a reference into StatoStampa, so this assignment also replaces the value
    // seen through it, including by code that holds that reference.
    StatoStampa = stato.Stampa;
    DirectoryBin = stato.DirectoryBin;
    LunghezzaMassimaDato = stato.LunghezzaMassimaDato;
    EsportazioneInCorso = stato.EsportazioneInCorso;
}

void TIBLQueryForm::eseguiComando(const std::function<void(const DatiUscita&)>& comando)
{
    if (comando)
        comando(DatiPerUscita());
}
QWidget* TIBLQueryForm::creaPanel4()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("Panel4"));
    p->setFixedWidth(150);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(4);
    ButtonEseguiQuery = bottone(p, "ButtonEseguiQuery", QStringLiteral("&Esegui Query"));
    ButtonSelezionaTutto = bottone(p, "ButtonSelezionaTutto", QStringLiteral("&Seleziona Tutto"));
    ButtonDeselezTutto = bottone(p, "ButtonDeselezTutto", QStringLiteral("&Deselez. Tutto"));
    ButtonAggiungiTabella = bottone(p, "ButtonAggiungiTabella", QStringLiteral("&Aggiungi tabella"));
    ButtonEliminaTabella = bottone(p, "ButtonEliminaTabella", QStringLiteral("E&limina tabella "));
    ButtonElabAvanzate = bottone(p, "ButtonElabAvanzate", QStringLiteral("Elab. a&vanzate"));
    ButtonChiudi = bottone(p, "ButtonChiudi", QStringLiteral("&Chiudi"));
    // ButtonChiudi is left out of this loop because it is added after the stretch, which keeps it
    // at the bottom of the panel.
    for (QPushButton* b : {ButtonEseguiQuery, ButtonSelezionaTutto, ButtonDeselezTutto, ButtonAggiungiTabella,
                           ButtonEliminaTabella, ButtonElabAvanzate})
        l->addWidget(b);
    l->addSpacing(8);
    for (const char* testo : {"F3 Selez/Deselez", "F4 ins.parentesi", "F5 ins.nome campo", "F6 ins. range",
                              "F7 ins. formule", "F8 Estr.Anni/Mesi", "F9 Editor condiz.", "F10 Ins. valore"})
        l->addWidget(etichetta(p, QString::fromUtf8(testo)));
    l->addSpacing(8);
    for (const char* testo : {"OPERATORI:", "like, IS NULL", "<, >, =, <>", "AND, OR, NOT", "+,-,*,/"})
        l->addWidget(etichetta(p, QString::fromUtf8(testo)));
    l->addSpacing(8);
    l->addWidget(etichetta(p, QStringLiteral("FORMATO DATE:")));
    l->addWidget(etichetta(p, QStringLiteral("'gg/mm/aaaa'")));
    l->addStretch();
    l->addWidget(ButtonChiudi);
    return p;
}

PannelloRisultato* TIBLQueryForm::creaPanel2()
{
    auto* p = new PannelloRisultato(this);
    // These are second pointers to buttons that PannelloRisultato holds. They let the rest of the
    // window treat all its buttons alike, and they are unset until this method has run.
    ButtonFont = p->ButtonFont;
    ButtonCappotta = p->ButtonCappotta;
    ButtonNRec = p->ButtonNRec;
    ButtonSomma = p->ButtonSomma;
    ButtonOrdTot = p->ButtonOrdTot;
    ButtonGrafico = p->ButtonGrafico;
    ButtonStampa = p->ButtonStampa;
    ButtonEsporta = p->ButtonEsporta;
    ButtonRitornaQuery = p->ButtonRitornaQuery;
    ButtonChiudi1 = p->ButtonChiudi1;
    return p;
}

QWidget* TIBLQueryForm::creaPanel1()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("Panel1"));
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(6, 2, 6, 2);
    LabelF3 = etichetta(p, QStringLiteral("F3: elimina campo"), "LabelF3");
    LabelF4 = etichetta(p, QStringLiteral("F4: aspetto base"), "LabelF4");
    LabelF5 = etichetta(p, QStringLiteral("F5: raggruppa cifre"), "LabelF5");
    l->addWidget(LabelF3);
    l->addSpacing(20);
    l->addWidget(LabelF4);
    l->addSpacing(20);
    l->addWidget(LabelF5);
    l->addStretch();
    return p;
}

// Binds the definition grid and sets its columns. Field widths and labels are set before
// restoreDefaultColumns so that the rebuilt columns can take them up.
void TIBLQueryForm::impostaGrigliaDefinizione()
{
    DBGrid1->dataSource()->setDataSet(&TabIntTmp);
    TabIntTmp.Nome()->setDisplayWidth(21);
    TabIntTmp.Mostra()->setDisplayLabel(QStringLiteral("M"));
    TabIntTmp.Mostra()->setDisplayWidth(1);
    DBGrid1->restoreDefaultColumns();
    TabIntTmp.Numero()->setVisible(false);
    // The filters go in last, when both grids and m_vista exist, because eventFilter uses them
    // without checking. DBGrid2 is watched through its viewport, the area its columns have to
    // fill.
    DBGrid1->installEventFilter(this);
    DBGrid2->viewport()->installEventFilter(this);
    AggiornaLarghezzaCondizione();
}

void TIBLQueryForm::AggiornaLarghezzaCondizione()
{
    // Resize events can arrive whatever the state of the table, so a closed one is skipped before
    // its fields are touched.
    if (!TabIntTmp.active())
        return;
    // Integer arithmetic: a grid 630 pixels wide gives 400 / 8 + 1 = 51 characters. A grid of 100
    // pixels gives -130 / 8 + 1 = -15, which the lower bound turns into 1, so the width stays
    // positive.
    const int caratteri = std::max(1, (DBGrid1->width() - 230) / 8 + 1);
    lp::Field* c = TabIntTmp.Condizione();
    c->setDisplayWidth(caratteri);
    // Changing the field's display width is followed by an explicit resize of its column, with the
    // pixel width worked out by the grid from that field.
    DBGrid1->column(c->index()).setWidth(DBGrid1->defaultColumnWidth(*c));
}

// Reacts to the two resizes and still passes the event to the base class, so the grids handle it
// as usual. The result columns are refitted only in the one-record view.
bool TIBLQueryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::Resize)
        AggiornaLarghezzaCondizione();
    if (watched == DBGrid2->viewport() && event->type() == QEvent::Resize && VistaRecord)
        m_vista->AdattaColonneVistaRecord();
    return QDialog::eventFilter(watched, event);
}

// The view is read from Panel4 instead of a separate flag. isHidden reports an explicit hide, so
// the answer is right even before the window itself is on screen, when isVisible would be false.
bool TIBLQueryForm::VistaDefinizione() const { return !Panel4->isHidden(); }

QString TIBLQueryForm::CaricaParametro(const QString& chiave) const
{
    // The namespace is needed: inside the class, the plain name finds this one-argument member and
    // hides the free function.
    return query::CaricaParametro(lp::fileImpostazioniSuite(), Ditta, chiave);
}

// Derives the enabled state of the buttons from the panels, so callers must show or hide Panel2
// and Panel4 first. ButtonNRec and ButtonFont are not touched here.
void TIBLQueryForm::SettaggioControlli()
{
    const bool risultato = !Panel2->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonSomma, ButtonOrdTot, ButtonGrafico, ButtonStampa, ButtonEsporta,
                                                      ButtonCappotta, ButtonChiudi1, ButtonRitornaQuery})
        w->setEnabled(risultato);
    const bool definizione = !Panel4->isHidden();
    for (QPushButton* b : {ButtonEseguiQuery, ButtonSelezionaTutto, ButtonDeselezTutto, ButtonAggiungiTabella,
                           ButtonEliminaTabella, ButtonElabAvanzate, ButtonChiudi})
        b->setEnabled(definizione);
}

// Moves from the definition view to the result view after a successful run. It starts the layout
// afresh each time: print definition marked out of date, dialog font reset, columns rebuilt.
void TIBLQueryForm::SettaFormRisposta()
{
    Panel4->hide();
    Panel1->show();
    Panel2->show();
    SettaggioControlli();
    LabelF3->show();
    LabelF4->show();
    LabelF5->show();
    DBGrid1->hide();
    DBGrid1->setPopupMenu(nullptr);
    DBGrid2->show();
    ReportAggiornato = false;
    // Resetting to the sentinel name drops a font chosen for an earlier result. If the window font
    // has been chosen it wins on the next line; otherwise this 9 point bold font is used.
    FontDialog1 = QFont(FontSentinella(), 9, QFont::Bold);
    const QFont griglia = FontScelto(FontFinestra) ? FontFinestra : FontDialog1;
    DBGrid2->setFont(griglia);
    // The columns are as wide as their fields in the grid's own font.
    DBGrid2->horizontalHeader()->setFont(griglia);
    // Row height follows the font in use with 6 pixels to spare: a font 15 pixels high gives rows
    // of 21.
    DBGrid2->verticalHeader()->setDefaultSectionSize(QFontMetrics(griglia).height() + 6);
    VistaRisultato::TitoliTagliati(TabRispTmp);
    DBGrid2->restoreDefaultColumns();
    DBGrid2->setFocus();
}

// Undoes the switch made by SettaFormRisposta, including the popup menu. Neither table is closed
// or refilled here, so the definition comes back as it was left.
void TIBLQueryForm::RitornaAQuery()
{
    LabelF3->hide();
    LabelF4->hide();
    LabelF5->hide();
    Panel1->hide();
    Panel2->hide();
    Panel4->show();
    SettaggioControlli();
    DBGrid1->show();
    DBGrid1->setPopupMenu(PopupMenu1);
    // Recomputed because the window may have been resized while the definition grid was hidden.
    AggiornaLarghezzaCondizione();
    DBGrid2->hide();
    DBGrid1->setFocus();
}

void TIBLQueryForm::EseguiQuery()
{
    lp::guarded(this, [this] {
        // Settles an edit still open in the grid, so that the engine reads the row as the user
        // sees it.
        TabIntTmp.checkBrowseMode();
        // With false the query is run; CopiaSqlNelClipboard passes true to build the statement for
        // the clipboard instead.
        const EsitoQuery esito = m_motore->Motore.EseguiInterrogazione(false);
        MostraAvvisiQuery(esito, this);
        // Notices are shown for either outcome, but a failed run leaves the definition view in
        // place so the conditions can be corrected.
        if (esito.riuscita)
            SettaFormRisposta();
    });
}

void TIBLQueryForm::NumeroRecord()
{
    lp::guarded(this, [this] {
        const int n = m_motore->Motore.ContaRecord();
        // The comma in the pattern asks for thousands separators.
        lp::showMessage(QStringLiteral("Numero record presenti: ") + lp::formatFloat(QStringLiteral(",#"), n), this);
    });
}

void TIBLQueryForm::CopiaSqlNelClipboard()
{
    lp::guarded(this, [this] {
        TabIntTmp.checkBrowseMode();
        const EsitoQuery esito = m_motore->Motore.EseguiInterrogazione(true);
        MostraAvvisiQuery(esito, this);
        if (!esito.riuscita)
            return;
        // True only when the text was copied with "Ok"; closing the form in another way gives no
        // confirmation message.
        if (m_motore->MostraPerClipboard())
            lp::showMessage(QStringLiteral("Script SQL copiato!"), this);
    });
}

// Returns true when the caller must stop, after telling the user why. Both commands that change
// the whole selection ask it before touching a row.
bool TIBLQueryForm::rifiutaSeBloccata()
{
    if (!Bloccata)
        return false;
    lp::showMessage(QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"), this);
    return true;
}

void TIBLQueryForm::SelezionaTutto()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(this, [this] { m_tasti->CambiaTutti(NonMostrato, Mostrato, false); });
}

void TIBLQueryForm::DeselezionaTutto()
{
    if (rifiutaSeBloccata())
        return;
    // Passes the same two codes as SelezionaTutto in the opposite order, and the opposite last
    // flag.
    lp::guarded(this, [this] { m_tasti->CambiaTutti(Mostrato, NonMostrato, true); });
}

void TIBLQueryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window opens over the grid's window with the keys going to its definition list.
    activateWindow();
    DBGrid1->setFocus();
}

void TIBLQueryForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would treat these keys as a cancel and close the window. Accepting the event also
    // stops it from travelling further, while other keys keep their dialog behaviour.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TIBLQueryForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        attivata();
}

void TIBLQueryForm::attivata()
{
    // While an export is running, activation changes must neither alter the buttons nor start the
    // opening query.
    if (EsportazioneInCorso)
        return;
    SettaggioControlli();
    // The flag is cleared only when the query is really scheduled, so EseguiAllApertura may be set
    // after construction. Clearing it before the run keeps later activations, such as the return
    // from a message box, from starting it again.
    if (EseguiAllApertura && m_primaAttivazione) {
        m_primaAttivazione = false;
        // Queued so that the query and its dialogs run after the activation event has been
        // handled. With this window as context, the call is dropped if the window is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { EseguiQuery(); }, Qt::QueuedConnection);
    }
}

} // namespace query
