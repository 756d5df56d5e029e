/*
 * Ties a data grid to a dataset, its context menu and the user's settings. Loaded builds the menu
 * entries once; function keys and menu clicks then run the same QActions, under the same enabling
 * rules. setSorgenteDati creates the list object for the dataset and wraps the dataset's open
 * handlers, so that each opening first runs the host's handler, then applies the ordering before
 * the data is read and lets the list finish its work afterwards. Searching, ordering and layout
 * are left to m_ricerca, m_ordinamento and m_aspetto, which work on this grid.
 */
#include "grid/KBXGrid.h"

#include "grid/ApriFinestraQuery.h"
#include "grid/ComandoGriglia.h"
#include "grid/ListaGriglia.h"
#include "grid/model/KBXGridTesti.h"
#include "platform/PopupMenu.h"

#include <QAction>
#include <QKeyEvent>

#include <cstdlib>

TKBXGrid::TKBXGrid(QWidget* parent) : lp::DBGrid(parent), m_ricerca(*this), m_ordinamento(*this), m_aspetto(*this)
{
    m_menuProprio = new lp::PopupMenu(this);
    m_menuProprio->setObjectName(QStringLiteral("PopupMenuKBXGrid"));
}

TKBXGrid::~TKBXGrid() = default;

// The sign of m_situazione is a mark set by DopoApertura, not part of the number: after 3 has
// become -3 callers still get 3.
int TKBXGrid::Situazione() const { return std::abs(m_situazione); }

void TKBXGrid::setSituazione(int situazione) { m_situazione = situazione; }

// --- loading and the context menu --------------------------------------------------------------

void TKBXGrid::Loaded()
{
    // A second run would add the entries again and take the grid's own onPopup wrapper for the
    // host's handler, which would then call itself without end.
    if (m_caricata)
        return;
    m_caricata = true;
    CreaVociMenu();
    lp::PopupMenu* menu = popupMenu();
    if (menu) {
        menu->addSeparator();
        for (QAction* a : m_voci)
            menu->addAction(a);
    } else {
        menu = m_menuProprio;
        setPopupMenu(menu);
    }
    // The host's handler is kept and called from PreparaMenu, so a menu supplied by the host goes
    // on working as before.
    m_primaPopup = menu->onPopup;
    menu->onPopup = [this](lp::PopupMenu& m) { PreparaMenu(m); };

    m_ordinamento.Azzera();
    setReadOnly(true);
}

void TKBXGrid::CreaVociMenu()
{
    struct Voce {
        const char* titolo;
        int tasto;
        std::function<void()> azione;
    };
    // m_voci is filled in this order and read through the Menu constants, so an entry moved or
    // inserted here needs the constants changed with it.
    const Voce voci[] = {
        {"Ricerca su campo Corrente", Qt::Key_F5, [this] { RicercaSuCampoCorrente(); }},
        {"Annulla ricerca", Qt::Key_F6, [this] { AnnullaRicerca(); }},
        {"Ricerca su chiave ", Qt::Key_F7, {}},
        {"Query", Qt::Key_F8, [this] { ApriQuery(); }},
        {"Dimezza larghezza colonna", Qt::Key_F9, [this] { DimezzaColonna(); }},
        {"Personalizza Griglia", 0, [this] { PersonalizzaGriglia(); }},
    };
    for (size_t i = 0; i < std::size(voci); ++i) {
        auto* a = new QAction(QString::fromUtf8(voci[i].titolo), m_menuProprio);
        if (voci[i].tasto)
            a->setShortcut(QKeySequence(voci[i].tasto));
        // The grid's own key handling runs the entries; the shortcut is shown in the menu.
        a->setShortcutContext(Qt::WidgetShortcut);
        // An entry without an action, such as F7, is left unconnected: calling an empty
        // std::function would throw.
        if (voci[i].azione)
            connect(a, &QAction::triggered, this, [this, azione = voci[i].azione] { kbx::comando(this, azione); });
        m_menuProprio->addAction(a);
        m_voci[i] = a;
    }
    m_voci[MenuRicercaChiave]->setVisible(false);
    m_voci[MenuRicercaChiave]->setEnabled(false);
}

void TKBXGrid::PreparaMenu(lp::PopupMenu& menu)
{
    // The guard keeps a failing host handler from stopping the rules below, which come last and so
    // have the final word on the grid's entries.
    if (m_primaPopup)
        lp::guarded(this, [&] { m_primaPopup(menu); });
    ApplicaRegoleMenu();
}

void TKBXGrid::ApplicaRegoleMenu()
{
    // The entries do not exist until Loaded has run.
    if (!m_voci[0])
        return;
    const bool aperto = DataSetAperto();
    for (size_t i = MenuAnnullaRicerca; i < m_voci.size(); ++i)
        m_voci[i]->setEnabled(aperto);
    // The search entry follows RicercaAbilitata alone, whether or not the dataset is open.
    m_voci[MenuRicerca]->setEnabled(RicercaAbilitata);
    // The list can take the query entry away but not give it back: on a closed dataset it stays
    // disabled.
    if (m_lista && !m_lista->QueryPossibile())
        m_voci[MenuQuery]->setEnabled(false);
}

void TKBXGrid::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored, while a key with Shift, Ctrl or Alt goes to the base grid.
    if (m_voci[0] && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        for (QAction* a : m_voci) {
            // The empty test must come first, since an entry without a key has no element 0 to
            // read.
            if (a->shortcut().isEmpty() || a->shortcut()[0].key() != Qt::Key(event->key()))
                continue;
            // The menu may not have been opened since the dataset last changed, so the enabled
            // states are brought up to date before they are trusted. A hidden or disabled entry
            // leaves its key to the base grid.
            ApplicaRegoleMenu();
            if (!a->isVisible() || !a->isEnabled())
                break;
            // Stored before the trigger because the action can open a window and return after it
            // closes, and the key may be released meanwhile.
            m_tastoScorciatoia = event->key();
            event->accept();
            a->trigger();
            return;
        }
    }
    lp::DBGrid::keyPressEvent(event);
}

void TKBXGrid::keyReleaseEvent(QKeyEvent* event)
{
    // The release of a key that ran a menu entry is not a key of its own for the host.
    if (event->key() == m_tastoScorciatoia && m_tastoScorciatoia != 0) {
        // Releases made by auto-repeat are swallowed too, but the key is forgotten at the real
        // one.
        if (!event->isAutoRepeat())
            m_tastoScorciatoia = 0;
        event->accept();
        return;
    }
    lp::DBGrid::keyReleaseEvent(event);
}

QString TKBXGrid::TabellaDaSQLIniziale() const { return kbx::nomeTabellaDaSQL(SQLIniziale); }

// --- binding -----------------------------------------------------------------------------------

void TKBXGrid::RipristinaGestoriDataSet()
{
    if (m_lista)
        if (lp::DataSet* ds = m_lista->DataSet()) {
            // The old dataset is reached through m_lista, so its handlers are put back before the
            // list is destroyed.
            ds->afterOpen = m_primaAfterOpen;
            ds->beforeOpen = m_primaBeforeOpen;
        }
    m_lista.reset();
}

void TKBXGrid::setSorgenteDati(lp::DataSet* dataSet)
{
    // A null argument keeps the dataset of before and binds it again.
    if (dataSet)
        m_sorgenteDati = dataSet;
    // Must precede the clearing of the saved handlers below. It also keeps a rebinding of the same
    // dataset from wrapping the grid's own wrapper.
    RipristinaGestoriDataSet();
    lp::DataSet* ds = m_sorgenteDati;
    dataSource()->setDataSet(ds);
    m_primaAfterOpen = {};
    m_primaBeforeOpen = {};
    if (ds)
        m_lista = kbx::ListaGriglia::Per(*this, *ds);
    if (m_lista) {
        TipoTabella = m_lista->Tipo();
        // The grid may go before its dataset: then the host's own handlers run alone.
        QPointer<TKBXGrid> griglia(this);
        m_primaAfterOpen = ds->afterOpen;
        // The host's handler is captured by copy as well, because m_primaAfterOpen disappears with
        // the grid.
        ds->afterOpen = [griglia, prima = m_primaAfterOpen](lp::DataSet& d) {
            if (griglia)
                griglia->DopoApertura(d);
            else if (prima)
                prima(d);
        };
        m_primaBeforeOpen = ds->beforeOpen;
        ds->beforeOpen = [griglia, prima = m_primaBeforeOpen](lp::DataSet& d) {
            if (griglia)
                griglia->ApplicaOrdinamento(d);
            else if (prima)
                prima(d);
        };
    }
    // Names set by the host are kept; the defaults must be in place before CaricaImpostazioni,
    // which reads from one of these tables.
    if (TabellaAspettoGriglia.isEmpty())
        TabellaAspettoGriglia = QStringLiteral("STOASP1");
    if (TabellaPosizioneFinestre.isEmpty())
        TabellaPosizioneFinestre = QStringLiteral("STOPOS1");
    if (TabellaAspettoGriglie.isEmpty())
        TabellaAspettoGriglie = QStringLiteral("SETGRID");
    CaricaImpostazioni();
}

bool TKBXGrid::DataSetAperto() const
{
    lp::DataSet* ds = dataSource()->dataSet();
    return ds && ds->active();
}

lp::Database* TKBXGrid::DatabaseSettaggi() const
{
    // A settings database given by the host wins over the list's own connection.
    if (DatabaseImpostazioni)
        return DatabaseImpostazioni;
    return m_lista ? m_lista->Database() : nullptr;
}

void TKBXGrid::CaricaImpostazioni()
{
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    const kbx::MemoriaGriglia::Impostazioni imp =
        kbx::MemoriaGriglia::LeggiImpostazioni(*db, TabellaAspettoGriglie, Utente, CodiceProgetto);
    m_coloreRecordSelez = imp.coloreRecordSelez;
    ColoreCampiIndic = imp.coloreCampiIndic;
    ColoreCampoOrd = imp.coloreCampoOrd;
    AbilitaTimerRic = imp.abilitaTimerRic;
    AbilitaRicF5Sempre = imp.abilitaRicF5Sempre;
    MemoriaDisabilitata = imp.memoriaDisabilitata;
}

// --- around the openings of the dataset --------------------------------------------------------

void TKBXGrid::ApplicaOrdinamento(lp::DataSet& dataSet)
{
    if (m_primaBeforeOpen)
        m_primaBeforeOpen(dataSet);
    // Runs after the host's handler, so the ordering works on the dataset as that handler left it.
    m_ordinamento.ApplicaOrdinamento(dataSet);
}

void TKBXGrid::DopoApertura(lp::DataSet& dataSet)
{
    if (m_primaAfterOpen)
        m_primaAfterOpen(dataSet);
    if (!m_lista)
        return;
    m_lista->DopoApertura();
    if (m_lista->UsaIndici())
        m_ordinamento.ColoraTitoli(false);
    // With the memory disabled the layout is stored at one opening only: a situation of 3 becomes
    // -3 and later openings fail this test, until setSituazione gives a positive number again.
    if (MemoriaDisabilitata && m_situazione > 0) {
        m_situazione = -m_situazione;
        m_aspetto.Salva();
    }
}

void TKBXGrid::DblClick()
{
    // A double click that the ordering takes as one on a title does not reach the base grid.
    if (!m_ordinamento.DoppioClicSuTitolo())
        lp::DBGrid::DblClick();
}

void TKBXGrid::SelezionaColonnaDi(const QString& nomeCampo)
{
    // The first match wins, and without one the selection stays where it was.
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).field()->fieldName().compare(nomeCampo, Qt::CaseInsensitive) == 0) {
            setSelectedIndex(i);
            return;
        }
}

QString TKBXGrid::EspressioneDi(const QString& nomeCampo, const QString& origine) const
{
    return kbx::EspressioneDi(CampiPersonalizzati, CampiPersonalizzatiDecodifica, nomeCampo, origine);
}

// --- F8 and F9 ---------------------------------------------------------------------------------

void TKBXGrid::DimezzaColonna()
{
    const int i = selectedIndex();
    if (i < 0)
        return;
    // Each call halves the present width, so 80 goes to 40 and then 20; nothing is stored here.
    column(i).setWidth(column(i).width() / 2);
}

void TKBXGrid::ApriQuery()
{
    if (kbx::finestraQueryDisponibile() && m_lista)
        m_lista->ApriQuery();
}
