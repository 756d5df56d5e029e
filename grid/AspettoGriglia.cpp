/*
 * Moves a grid's column layout between the screen and the settings database. AspettoAttuale turns
 * the columns into rows, Salva hands them with the ordering to m_memoria, and CaricaAspettoGriglia
 * takes rows from m_memoria and applies them to fields and columns. The personalization form edits
 * the stored rows rather than the grid, so the layout is stored before it opens and loaded again
 * after it closes. The reset deletes the rows, restores the list's defaults and stores those.
 */
#include "grid/AspettoGriglia.h"

#include "grid/AvKBXGr.h"
#include "grid/ComandoGriglia.h"
#include "grid/KBXGrid.h"
#include "grid/ListaGriglia.h"
#include "grid/PKBXGrid.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/SuspendedViews.h"

#include <QFontInfo>

#include <algorithm>

namespace kbx {

namespace {

// Sets RipristinoInCorso for the length of a reset, also when the reset fails.
class RipristinoAttivo {
public:
    explicit RipristinoAttivo(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RipristinoAttivo() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

std::vector<RigaAspetto> AspettoGriglia::AspettoAttuale()
{
    std::vector<RigaAspetto> righe;
    lp::DataSet* ds = m_griglia.dataSource()->dataSet();
    if (!ds)
        return righe;
    const StatoOrdinamento& stato = m_griglia.m_ordinamento.Stato;
    // Field c and column c are read as a pair, so the loop stops at the shorter of the two: 12
    // fields and 10 columns give 10 rows.
    const int campi = std::min(ds->fieldCount(), m_griglia.columnCount());
    for (int c = 0; c < campi; ++c) {
        lp::DBGridColumn colonna = m_griglia.column(c);
        const QString nome = ds->field(c)->fieldName().toUpper();
        righe.push_back({nome, colonna.width(), c, colonna.title(), int(colonna.color()), colonna.visible() ? 1 : 0,
                         ValoreOrdinamento(stato, nome), ds->field(c)->origin.toUpper()});
    }
    return righe;
}

void AspettoGriglia::SalvaAspettoGriglia() noexcept
{
    try {
        if (m_griglia.isVisible()) {
            // comando shows the error itself and throws nothing, so the handlers below serve the
            // store made while the grid is not visible.
            comando(&m_griglia, [this] { Salva(); });
            return;
        }
        Salva();
    } catch (const std::exception& e) {
        // The window is going away (its connection may be gone): nowhere to show the failure.
        qWarning("SalvaAspettoGriglia: %s", e.what());
    } catch (...) {
    }
}

void AspettoGriglia::Salva()
{
    lp::DataSet* ds = m_griglia.dataSource()->dataSet();
    lp::Database* db = m_griglia.DatabaseSettaggi();
    if (!ds || !ds->active() || !db)
        return;
    m_memoria.Salva(*db, m_griglia.TabellaAspettoGriglia, m_griglia.Chiave(), AspettoAttuale(),
                    m_griglia.m_ordinamento.Stato);
}

const std::vector<RigaAspetto>& AspettoGriglia::RigheDellApertura(lp::Database& db, lp::Transaction& lettura)
{
    // Read once, kept for the layout and the next store.
    return m_righeAppenaSalvate ? m_memoria.Righe(db, m_griglia.TabellaAspettoGriglia, m_griglia.Chiave(), &lettura)
                                : m_memoria.Rileggi(db, m_griglia.TabellaAspettoGriglia, m_griglia.Chiave(), &lettura);
}

void AspettoGriglia::CaricaAspettoGriglia()
{
    TKBXGrid& g = m_griglia;
    lp::DataSet* ds = g.dataSource()->dataSet();
    if (!ds)
        return;
    if (!ds->active()) {
        // Without an open dataset there are no fields to place, so the list does what it can for a
        // closed one.
        if (g.m_lista)
            g.m_lista->CaricaAspettoChiusa();
        return;
    }
    const StatoOrdinamento& ordinamento = g.m_ordinamento.Stato;
    // In column-list mode CampoOrdinamento is the single column of before: it orders nothing.
    const bool ordinamentoSingolo = ordinamento.modo != 2 && !ordinamento.campo.isEmpty();
    // A true answer ends the loading here: neither the stored rows nor the title colour are
    // applied.
    if (g.m_lista && g.m_lista->PrimaDellAspetto(ordinamentoSingolo))
        return;
    std::vector<RigaAspetto> righe;
    if (lp::Database* db = g.DatabaseSettaggi())
        righe = m_memoria.Righe(*db, g.TabellaAspettoGriglia, g.Chiave());
    {
        lp::SuspendedViews sospesi(*ds, lp::SuspendedViews::Place::AsLeft);
        // Fields are moved before any column is touched, because the second loop finds a column by
        // its stored position, and that position holds the right field once the moves are done.
        // Rows whose field is gone or whose position is out of range are skipped.
        for (const RigaAspetto& r : righe) {
            lp::Field* f = ds->findField(r.nomeCampo);
            if (f && r.posizione >= 0 && r.posizione < ds->fieldCount())
                f->setIndex(r.posizione);
        }
        for (const RigaAspetto& r : righe) {
            if (r.posizione < 0 || r.posizione >= g.columnCount())
                continue;
            lp::DBGridColumn colonna = g.column(r.posizione);
            colonna.setWidth(r.larghezza);
            colonna.setTitle(r.nomeColonna);
            // A stored colour of 0 means no colour of its own, so the column takes the grid's.
            colonna.setColor(r.coloreColonna != 0 ? r.coloreColonna : g.color());
            colonna.setVisible(r.visibile != 0);
        }
    }
    const int n = g.columnCount();
    if (ordinamentoSingolo && ordinamento.colonna >= 0 && ordinamento.colonna < n)
        g.column(ordinamento.colonna).setTitleColor(g.ColoreCampoOrd);
    if (g.m_lista)
        g.m_lista->DopoAspetto(ordinamentoSingolo);
}

void AspettoGriglia::PersonalizzaGriglia()
{
    // The form works on the stored rows, so the columns as they are now on screen must be there
    // first, or the reload at the end would undo the user's latest changes.
    Salva();
    lp::Database* db = m_griglia.DatabaseSettaggi();
    if (!db)
        return;
    {
        TPKBXGridForm form(m_griglia.TabellaAspettoGriglia, m_griglia.CodiceProgetto, m_griglia.Utente,
                           m_griglia.CodiceSituazione(), db, &m_griglia);
        QFont carattere = m_griglia.font();
        // QFontInfo gives the size in points even for a font set in pixels, for which QFont itself
        // answers -1. A 12 point font is cut to 10; a smaller one is kept.
        const qreal punti = QFontInfo(carattere).pointSizeF();
        if (punti > 10)
            carattere.setPointSizeF(10);
        form.setFont(carattere);
        form.setWindowTitle(QStringLiteral("Personalizzazione Griglia"));
        form.onAspettoBase = [this](TPKBXGridForm& f) { RipristinaAspettoBase(f); };
        lp::execModal(form);
    }
    m_memoria.Dimentica();   // the form wrote the rows
    CaricaAspettoGriglia();
}

void AspettoGriglia::RipristinaAspettoBase(TPKBXGridForm& form)
{
    {
        TAvKBXGrForm avviso(&form);
        if (lp::execModal(avviso) != TAvKBXGrForm::RisultatoOK)
            return;
    }
    // Set after the user's confirmation and cleared on every way out, early returns and exceptions
    // included.
    RipristinoAttivo ripristino(m_griglia.RipristinoInCorso);
    form.RilasciaGriglia();
    lp::Database* db = m_griglia.DatabaseSettaggi();
    if (!db)
        return;
    // The order matters: the old rows go first, the list then returns to its defaults, Salva
    // stores the layout that results, and the form reads it back last.
    m_memoria.Cancella(*db, m_griglia.TabellaAspettoGriglia, m_griglia.Chiave());
    if (m_griglia.m_lista)
        m_griglia.m_lista->RipristinaAspettoBase();
    Salva();
    form.CaricaGriglia();
}

} // namespace kbx
