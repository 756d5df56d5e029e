// The per-user column layout: storing it, applying it, the personalization form and the reset to
// the default layout.

#include "grid/KBXGrid.h"

#include "grid/AvKBXGr.h"
#include "grid/ComandoGriglia.h"
#include "grid/ControlliSospesi.h"
#include "grid/ListaGriglia.h"
#include "grid/model/KBXGridTesti.h"
#include "grid/PKBXGrid.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/Table.h"

#include <QFontInfo>

namespace {

// Sets RipristinoInCorso for the length of a reset, also when the reset fails.
class RipristinoAttivo {
public:
    // The destructor writes false, not the value found at construction, so two of these on one
    // flag must not overlap: the inner one would clear it for the outer.
    explicit RipristinoAttivo(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RipristinoAttivo() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

// Pairs fields and columns by index and stores that index as the row's position;
// CaricaAspettoGriglia counts on it to put each field back and to find its column.
std::vector<kbx::RigaAspetto> TKBXGrid::AspettoAttuale()
{
    std::vector<kbx::RigaAspetto> righe;
    lp::DataSet* ds = dataSource()->dataSet();
    if (!ds)
        return righe;
    const kbx::StatoOrdinamento stato = StatoOrdinamentoAttuale();
    // The shorter side sets the limit: 5 fields and 3 columns give rows 0 to 2.
    const int campi = std::min(ds->fieldCount(), columnCount());
    for (int c = 0; c < campi; ++c) {
        lp::DBGridColumn colonna = column(c);
        const QString nome = ds->field(c)->fieldName().toUpper();
        righe.push_back({nome, colonna.width(), c, colonna.title(), int(colonna.color()), colonna.visible() ? 1 : 0,
                         kbx::ValoreOrdinamento(stato, nome), ds->field(c)->origin.toUpper()});
    }
    return righe;
}

void TKBXGrid::SalvaAspettoGriglia() noexcept
{
    // An exception leaving a noexcept function ends the program, so the try covers the visible
    // branch as well.
    try {
        if (isVisible()) {
            kbx::comando(this, [this] { SalvaAspetto(); });
            return;
        }
        SalvaAspetto();
    } catch (const std::exception& e) {
        // The window is going away (its connection may be gone): nowhere to show the failure.
        qWarning("SalvaAspettoGriglia: %s", e.what());
    } catch (...) {
    }
}

void TKBXGrid::SalvaAspetto()
{
    // With the dataset closed or no settings database nothing is written, and the rows already
    // stored stay as they are.
    lp::DataSet* ds = dataSource()->dataSet();
    lp::Database* db = DatabaseSettaggi();
    if (!ds || !ds->active() || !db)
        return;
    m_memoria.Salva(*db, TabellaAspettoGriglia, Chiave(), AspettoAttuale(), StatoOrdinamentoAttuale());
}

void TKBXGrid::CaricaAspettoGriglia()
{
    lp::DataSet* ds = dataSource()->dataSet();
    if (!ds)
        return;
    if (!ds->active()) {
        if (m_lista)
            m_lista->CaricaAspettoChiusa();
        return;
    }
    // In column-list mode CampoOrdinamento is the single column of before: it orders nothing.
    const bool ordinamentoSingolo = ModoOrdinamento != 2 && !CampoOrdinamento.isEmpty();
    if (m_lista && m_lista->PrimaDellAspetto(ordinamentoSingolo))
        return;
    // Without a settings database this stays empty: the loops below change nothing, while the
    // title colour and DopoAspetto still have their turn.
    std::vector<kbx::RigaAspetto> righe;
    if (lp::Database* db = DatabaseSettaggi())
        righe = m_memoria.Righe(*db, TabellaAspettoGriglia, Chiave());
    {
        kbx::ControlliSospesi sospesi(*ds);
        // Fields are moved in a pass of their own because the next one addresses columns by
        // position. A row for NOME with position 2 first brings that field to 2, then column 2
        // takes its width and title; in a single loop a later move could change what stands at a
        // column already set.
        for (const kbx::RigaAspetto& r : righe) {
            lp::Field* f = ds->findField(r.nomeCampo);
            if (f && r.posizione >= 0 && r.posizione < ds->fieldCount())
                f->setIndex(r.posizione);
        }
        for (const kbx::RigaAspetto& r : righe) {
            if (r.posizione < 0 || r.posizione >= columnCount())
                continue;
            lp::DBGridColumn colonna = column(r.posizione);
            colonna.setWidth(r.larghezza);
            colonna.setTitle(r.nomeColonna);
            // A stored colour of 0 stands for no colour of its own, and the column takes the
            // grid's.
            colonna.setColor(r.coloreColonna != 0 ? r.coloreColonna : color());
            colonna.setVisible(r.visibile != 0);
        }
    }
    const int n = columnCount();
    if (ordinamentoSingolo && ColonnaOrdinamento >= 0 && ColonnaOrdinamento < n)
        column(ColonnaOrdinamento).setTitleColor(ColoreCampoOrd);
    if (m_lista)
        m_lista->DopoAspetto(ordinamentoSingolo);
}

void TKBXGrid::PersonalizzaGriglia()
{
    // The form works on the stored rows, so what is on screen is written first; if this fails the
    // exception leaves before the form opens.
    SalvaAspetto();
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    {
        TPKBXGridForm form(TabellaAspettoGriglia, CodiceProgetto, Utente, m_situazione, db, this);
        QFont carattere = font();
        const qreal punti = QFontInfo(carattere).pointSizeF();
        // QFontInfo gives the size in points also for a font set in pixels, where QFont would
        // answer -1. A 14 point grid font becomes 10 here, a 9 point one stays 9.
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

void TKBXGrid::RipristinaAspettoBase(TPKBXGridForm& form)
{
    {
        TAvKBXGrForm avviso(&form);
        if (lp::execModal(avviso) != TAvKBXGrForm::RisultatoOK)
            return;
    }
    // Made only after the confirmation, so a refused reset never raises the flag.
    RipristinoAttivo ripristino(RipristinoInCorso);
    form.RilasciaGriglia();
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    // The order matters: the stored rows go first, then the list returns to its default, and only
    // then does SalvaAspetto write the resulting columns as the new rows that the form reloads.
    m_memoria.Cancella(*db, TabellaAspettoGriglia, Chiave());
    if (m_lista)
        m_lista->RipristinaAspettoBase();
    SalvaAspetto();
    form.CaricaGriglia();
}
