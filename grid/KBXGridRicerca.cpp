// The search of the grid: F5 on the current column with its dialog, the search as the user types
// (the list's SQL rewritten for a query, a record filter for a table or an in-memory table), the
// search in all fields, and F6.

#include "grid/KBXGrid.h"

#include "grid/ListaQuery.h"

#include "controls/TEditData.h"
#include "grid/ComandoGriglia.h"
#include "grid/model/KBXGridTesti.h"
#include "grid/model/RicercaSql.h"
#include "grid/RadioGroup.h"
#include "grid/TRKBXGridForm.h"
#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

using kbx::ClasseCampo;

void TKBXGrid::InizioRicerca()
{
    // Calling an empty std::function throws, so a host that sets no handler needs this test.
    if (OnInizioRicerca)
        OnInizioRicerca(*this);
}

void TKBXGrid::FineRicerca()
{
    if (OnFineRicerca)
        OnFineRicerca(*this);
}

// --- F5 ----------------------------------------------------------------------------------------

void TKBXGrid::RicercaSuCampoCorrente()
{
    lp::Field* campo = selectedField();
    if (!campo)   // a closed list has no column to search on
        return;
    InizioRicerca();
    const bool riscrive = m_lista && m_lista->RiscriveSQL();
    // The index rule holds only for lists whose SQL is rewritten, and either TabellaPiccola or
    // AbilitaRicF5Sempre lifts it. With CampiIndicizzati "CODICE; NOME" a search on "nome" goes
    // on, since case and spaces don't count, while one on "CITTA" is refused.
    if (riscrive && !TabellaPiccola && !AbilitaRicF5Sempre &&
        !kbx::inLista(CampiIndicizzati, campo->fieldName())) {
        lp::messageBox(lp::MessageKind::Information, kbx::kCampoNonIndicizzato, lp::Buttons::Ok, this);
        // The host has already heard InizioRicerca, so the refusal must report the end too.
        FineRicerca();
        return;
    }
    try {
        if (riscrive)
            SalvaAspetto();
        // The dialog is modal: its searches open the list with the rows just stored.
        m_righeAppenaSalvate = riscrive;
        // The guard lowers the flag also when the dialog throws; left raised, it would describe as
        // fresh rows that later changes have outdated.
        const auto fine = qScopeGuard([this] { m_righeAppenaSalvate = false; });
        ApriFormRicerca(*campo, column(selectedIndex()).title());
    } catch (...) {
        // The host hears the end of the search also when the dialog memory could not be read or
        // written: otherwise it would go on believing a search is in progress.
        TimerRicerca->stop();
        FineRicerca();
        throw;
    }
    FineRicerca();
    // Only a rewritten list forgets the field. For the others FiltroRicerca goes on reading
    // CampoRicerca after the dialog is closed, and an empty name would make it reject every
    // record.
    if (riscrive) {
        CampoRicerca.clear();
        CaricaAspettoGriglia();
    }
}

// Fixes the field, its expression and its class for the whole life of the dialog, then blocks in
// execModal while the connected signals run the searches. The dialog's last values are stored
// however it was closed, Esc included.
void TKBXGrid::ApriFormRicerca(lp::Field& campo, const QString& titolo)
{
    CampoRicerca = campo.fieldName().toUpper();
    EspressioneRicerca = EspressioneDi(CampoRicerca, campo.origin);
    m_classeRicerca = kbx::classeDi(campo.kind());
    m_tipoRicerca = campo.kind();
    m_ricercaDataOra = campo.kind() == lp::FieldKind::DateTime;

    auto form = std::make_unique<TRKBXGridForm>(this);
    // A QPointer, so it returns to null by itself when the form is destroyed at the end of this
    // method; EseguiRicerca, RicercaGenerica and FiltroRicerca test it for that reason.
    FormRicerca = form.get();
    const bool riscrive = m_lista && m_lista->RiscriveSQL();
    if (riscrive)
        form->EditGenerica->setEnabled(true);
    CaricaMemoriaRicerca(*form);
    // Comes after the remembered values are loaded, so the setup for the field's class has the
    // last word over them. A list that isn't rewritten keeps the plain text form, because
    // FiltroRicerca compares every field as text.
    if (riscrive) {
        switch (m_classeRicerca) {
        case ClasseCampo::Numero: form->ImpostaPerNumero(); break;
        case ClasseCampo::Data: form->ImpostaPerData(); break;
        case ClasseCampo::Blob: form->ImpostaPerBlob(); break;
        case ClasseCampo::Testo: break;
        }
    }
    form->setFont(font());
    form->setWindowTitle(QStringLiteral("Ricerca su ") + titolo);
    // Connected last: filling the boxes above can't start a search through these signals.
    CollegaFormRicerca(*form);

    lp::execModal(*form);
    TimerRicerca->stop();   // a search still waiting for its second never runs

    SalvaMemoriaRicerca(*form);
    // Read while the form still exists; from here on the record filter has only these copies.
    UltimaStringaRicerca = form->EditStringa->text();
    UltimoUpper = form->EditUpper->isChecked();
    UltimoTipoRicerca = form->EditTipoRicerca->ItemIndex();
}

// The form is the context object of its connections, so they end with it. Slots that may fail go
// through kbx::comando, here or inside TastoInvio and TastoEsc, because an exception must not
// travel through Qt's event loop.
void TKBXGrid::CollegaFormRicerca(TRKBXGridForm& form)
{
    TRKBXGridForm* f = &form;
    auto avvia = [this, f] { kbx::comando(f, [this] { AvviaRicerca(); }); };
    connect(f, &TRKBXGridForm::CambioStringa, f, avvia);
    connect(f->ButtonAggRete, &QPushButton::clicked, f, avvia);
    connect(f, &TRKBXGridForm::Invio, f, [this, f] { TastoInvio(*f); });
    connect(f, &TRKBXGridForm::Esc, f, [this, f] { TastoEsc(*f); });
    connect(f->ButtonEsegui, &QPushButton::clicked, f, [this, f] { kbx::comando(f, [this] { RicercaGenerica(); }); });
    connect(f->EditGenerica, &QCheckBox::toggled, f, &TRKBXGridForm::ImpostaGenerica);
    connect(f, &QDialog::finished, TimerRicerca, &QTimer::stop);
}

// --- the dialog memory, in the window position table --------------------------------------------

void TKBXGrid::CaricaMemoriaRicerca(TRKBXGridForm& form)
{
    std::optional<kbx::MemoriaGriglia::MemoriaRicerca> m;
    if (lp::Database* db = DatabaseSettaggi())
        m = kbx::MemoriaGriglia::LeggiMemoriaRicerca(*db, TabellaPosizioneFinestre, Chiave());
    // Without a settings database or a stored row the form keeps its own choices and is only
    // centred on the screen.
    if (m) {
        form.move(m->posX, m->posY);
        form.EditTipoRicerca->setItemIndex(m->tipoRicerca);
        form.EditUpper->setChecked(m->upper == 1);
        form.EditOrdinamento->setItemIndex(m->ordinamento);
        return;
    }
    QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    if (schermo) {
        // The screen's origin is added because a second monitor doesn't start at 0: on one 1920
        // wide starting at x 1920, a form 400 wide goes to 1920 + 760 = 2680.
        const QRect area = schermo->geometry();
        form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
    }
}

void TKBXGrid::SalvaMemoriaRicerca(TRKBXGridForm& form)
{
    // The upper-case choice is stored as 1 or 0, and CaricaMemoriaRicerca ticks the box only for
    // exactly 1.
    if (lp::Database* db = DatabaseSettaggi())
        kbx::MemoriaGriglia::SalvaMemoriaRicerca(*db, TabellaPosizioneFinestre, Chiave(),
                                            {form.x(), form.y(), form.EditTipoRicerca->ItemIndex(),
                                             form.EditUpper->isChecked() ? 1 : 0, form.EditOrdinamento->ItemIndex()});
}

// --- the keys of the search boxes ---------------------------------------------------------------

void TKBXGrid::TastoInvio(TRKBXGridForm& form)
{
    // A search that fails keeps the dialog open, with the error shown over it.
    if (!kbx::comando(&form, [this] { EseguiRicerca(); }))
        return;
    // Ends the execModal that ApriFormRicerca is waiting in; the dialog's values are stored after
    // that.
    form.accept();
    FineRicerca();
}

void TKBXGrid::TastoEsc(TRKBXGridForm& form)
{
    // The dialog is dismissed first, so a failure of the list's Esc is shown over the grid and not
    // over a form that is closing.
    form.reject();
    kbx::comando(this, [this] {
        if (m_lista)
            m_lista->Esc();
    });
}

// --- running the search -------------------------------------------------------------------------

void TKBXGrid::AvviaRicerca()
{
    if (AbilitaTimerRic) {
        // Each change starts the wait afresh: changes at 0, 0.4 and 0.8 seconds give one search,
        // at 1.8.
        TimerRicerca->stop();
        TimerRicerca->start();
    } else {
        EseguiRicerca();
    }
}

void TKBXGrid::EseguiRicerca()
{
    // A search started directly, as by Enter, takes the place of the one still waiting, which
    // would otherwise repeat it.
    TimerRicerca->stop();
    TRKBXGridForm* form = FormRicerca;
    if (!form || !form->isVisible() || !m_lista)
        return;
    m_lista->EseguiRicerca(*form);
}

QString TKBXGrid::CondizioneRicerca(TRKBXGridForm& form)
{
    kbx::RichiestaRicerca r;
    r.connettore = ConnettoreRicerca;
    r.espressione = EspressioneRicerca;
    r.classe = m_classeRicerca;
    r.tipo = m_tipoRicerca;
    r.testo = form.EditStringa->text();
    r.dataDal = form.EditData1->text();
    r.dataAl = form.EditData2->text();
    r.tipoRicerca = form.EditTipoRicerca->ItemIndex();
    r.upper = form.EditUpper->isChecked();
    // A date search is a search from the first date on.
    if (r.classe == ClasseCampo::Data && !(r.testo.isEmpty() && r.dataDal.isEmpty()) && lp::strToDate(r.dataDal))
        form.EditTipoRicerca->setItemIndex(0);
    return kbx::CondizioneRicerca(r);
}

QStringList TKBXGrid::OrdinamentoRicerca(const TRKBXGridForm& form)
{
    kbx::RichiestaOrdinamentoRicerca r;
    r.tipoOrdinamento = form.EditOrdinamento->ItemIndex();
    r.espressione = EspressioneRicerca;
    // Upper case counts only for text fields; on a number or a date the tick is ignored.
    r.upper = form.EditUpper->isChecked() && m_classeRicerca == ClasseCampo::Testo;
    r.ordinamento = StatoOrdinamentoAttuale();
    r.orderBy = OrderBy;
    // The origins serve only the "No" ordering of the grid's own columns.
    if (r.tipoOrdinamento == 0 && ((ModoOrdinamento == 1 && !EspressioneOrdinamento.isEmpty()) ||
                                   (ModoOrdinamento == 2 && OrderBy && !ListaOrdinamento.empty())))
        r.origini = OriginiSQLIniziale();
    return kbx::OrdinamentoRicerca(r);
}

// Decides for one record of a list that isn't rewritten: true keeps it. While the dialog exists
// its boxes are copied to the last-used values first, so the same test goes on working once it is
// closed.
bool TKBXGrid::FiltroRicerca(lp::DataSet& dataSet)
{
    if (TRKBXGridForm* form = FormRicerca) {
        UltimaStringaRicerca = form->EditStringa->text();
        UltimoUpper = form->EditUpper->isChecked();
        UltimoTipoRicerca = form->EditTipoRicerca->ItemIndex();
    }
    if (CampoRicerca.isEmpty())
        return false;
    const lp::Field* campo = dataSet.findField(CampoRicerca);
    if (!campo)
        return false;
    QString valore = campo->asString();
    QString modello = UltimaStringaRicerca;
    // Both sides are raised alike, or the comparison would miss: "Rossi" and "ros" become "ROSSI"
    // and "ROS". Accented letters stay as typed.
    if (UltimoUpper) {
        valore = kbx::maiuscoleAZ(valore);
        modello = kbx::maiuscoleAZ(modello);
    }
    // Compared as Windows-1252 bytes, so the order is that of the codes and not of the alphabet:
    // an accented "é" comes after "z".
    const QByteArray byteValore = lp::toWin1252(valore);
    const QByteArray byteModello = lp::toWin1252(modello);
    // With "ROS", type 0 keeps "ROSSI" and also "VERDI", being from that text on, but not
    // "BIANCHI"; type 1 keeps "GROSSI" too, type 2 only what begins with it. An empty text passes
    // every record in these three; any other type passes none.
    switch (UltimoTipoRicerca) {
    case 0: return byteValore >= byteModello;
    case 1: return byteValore.contains(byteModello);
    case 2: return byteValore.startsWith(byteModello);
    default: return false;
    }
}

// --- "Esegui": the text in every field ----------------------------------------------------------

namespace {

std::vector<kbx::CampoGenerico> CampiDi(const lp::DataSet& dataSet)
{
    std::vector<kbx::CampoGenerico> campi;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        campi.push_back({dataSet.field(i)->fieldName(), dataSet.field(i)->kind()});
    return campi;
}

} // namespace

void TKBXGrid::RicercaGenerica()
{
    TRKBXGridForm* form = FormRicerca;
    // Only a query has a statement to extend; for a table or an in-memory table the method ends
    // here, before the host is told of a start.
    auto* lista = dynamic_cast<kbx::ListaQuery*>(m_lista.get());
    if (!form || !lista)
        return;
    InizioRicerca();
    SalvaAspetto();
    lp::Query& q = lista->Query();
    const std::vector<kbx::CampoGenerico> campi = q.active() ? CampiDi(q) : CampiSQLIniziale();
    const QStringList righe = kbx::RicercaGenerica(SQLIniziale, campi, form->EditStringa->text());
    UltimaCondizione.clear();
    // Built on SQLIniziale and not on the statement now open, so the conditions of earlier
    // searches don't pile up.
    lista->Riapri(SQLIniziale + righe);
}

// The fields of the base statement, for a list that a refused search left closed.
std::vector<kbx::CampoGenerico> TKBXGrid::CampiSQLIniziale() const
{
    lp::Database* db = m_lista && m_lista->RiscriveSQL() ? m_lista->Database() : nullptr;
    if (!db)
        return {};
    // Declared before the query that uses it, so on an exception the query is destroyed first.
    lp::Transaction tr(db);
    lp::Query base;
    base.database = db;
    base.transaction = &tr;
    base.sql = SQLIniziale;
    base.open();
    // Names and kinds are copied out while the query is open, since the list must outlive it.
    const std::vector<kbx::CampoGenerico> campi = CampiDi(base);
    base.close();
    if (tr.inTransaction())
        tr.commit();
    return campi;
}

// --- F6 ----------------------------------------------------------------------------------------

void TKBXGrid::AnnullaRicerca()
{
    InizioRicerca();
    try {
        // The layout is stored while the searched list is still open; afterwards the list's own
        // AnnullaRicerca changes it.
        SalvaAspetto();
        if (m_lista)
            m_lista->AnnullaRicerca();
    } catch (...) {
        // One call on each way out: the failing path reports the end here and rethrows, never
        // reaching the call below.
        FineRicerca();
        throw;
    }
    FineRicerca();
}
