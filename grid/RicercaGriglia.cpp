/*
 * Runs the searches of a grid: F5 opens a modal dialog on the current column, typing in it starts
 * a search at once or after a pause, and F6 cancels the search. The dialog's signals lead to
 * EseguiRicerca, which leaves the work to the grid's list; the condition, ordering and record
 * filter methods turn the dialog's boxes into what a list needs. The field searched and its class
 * are set before the dialog is shown, and the other methods rely on them. The last values of the
 * boxes are kept, so that the record filter still works once the dialog is gone. Host handlers are
 * told when a search begins and ends.
 */
#include "grid/RicercaGriglia.h"

#include "grid/ComandoGriglia.h"
#include "grid/KBXGrid.h"
#include "grid/ListaQuery.h"
#include "grid/model/KBXGridTesti.h"
#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

namespace kbx {

RicercaGriglia::RicercaGriglia(TKBXGrid& griglia) : m_griglia(griglia)
{
    // The grid owns the timer and is also the context of the connection. FormRicerca is read when
    // the timer fires, not now, so the error parent is the dialog open at that moment, or null.
    TimerRicerca = new QTimer(&griglia);
    TimerRicerca->setObjectName(QStringLiteral("TimerRicerca"));
    TimerRicerca->setInterval(1000);
    TimerRicerca->setSingleShot(true);
    QObject::connect(TimerRicerca, &QTimer::timeout, &griglia,
                     [this] { comando(FormRicerca, [this] { EseguiRicerca(); }); });
}

void RicercaGriglia::InizioRicerca()
{
    if (m_griglia.OnInizioRicerca)
        m_griglia.OnInizioRicerca(m_griglia);
}

void RicercaGriglia::FineRicerca()
{
    if (m_griglia.OnFineRicerca)
        m_griglia.OnFineRicerca(m_griglia);
}

// --- F5 ----------------------------------------------------------------------------------------

void RicercaGriglia::RicercaSuCampoCorrente()
{
    lp::Field* campo = m_griglia.selectedField();
    if (!campo)   // a closed list has no column to search on
        return;
    // From here on each way out, whether refusal, exception or normal close, must call
    // FineRicerca.
    InizioRicerca();
    const bool riscrive = m_griglia.m_lista && m_griglia.m_lista->RiscriveSQL();
    // Only a list that rewrites its SQL is refused a column that is not indexed; for the others
    // the dialog opens on any column.
    if (riscrive && !m_griglia.TabellaPiccola && !m_griglia.AbilitaRicF5Sempre &&
        !inLista(m_griglia.CampiIndicizzati, campo->fieldName())) {
        lp::messageBox(lp::MessageKind::Information, kCampoNonIndicizzato, lp::Buttons::Ok, &m_griglia);
        FineRicerca();
        return;
    }
    try {
        if (riscrive)
            m_griglia.m_aspetto.Salva();
        // The dialog is modal: its searches open the list with the rows just stored.
        m_griglia.m_aspetto.UsaRigheSalvate(riscrive);
        // The guard ends with the try block, so the saved rows are already switched off when
        // FineRicerca is called, on the normal path and in the handler alike.
        const auto fine = qScopeGuard([this] { m_griglia.m_aspetto.UsaRigheSalvate(false); });
        ApriFormRicerca(*campo, m_griglia.column(m_griglia.selectedIndex()).title());
    } catch (...) {
        // The host hears the end of the search also when the dialog memory could not be read or
        // written: otherwise it would go on believing a search is in progress.
        TimerRicerca->stop();
        FineRicerca();
        throw;
    }
    FineRicerca();
    // The field name is dropped just for lists that rewrite their SQL. For the others it must
    // stay, because FiltroRicerca refuses every record when CampoRicerca is empty.
    if (riscrive) {
        CampoRicerca.clear();
        m_griglia.CaricaAspettoGriglia();
    }
}

void RicercaGriglia::ApriFormRicerca(lp::Field& campo, const QString& titolo)
{
    // The state of the search is filled before the form exists, since the class decides how the
    // form is set up below and the condition is built from these members.
    CampoRicerca = campo.fieldName().toUpper();
    EspressioneRicerca = m_griglia.EspressioneDi(CampoRicerca, campo.origin);
    m_classeRicerca = classeDi(campo.kind());
    m_tipoRicerca = campo.kind();
    m_ricercaDataOra = campo.kind() == lp::FieldKind::DateTime;

    auto form = std::make_unique<TRKBXGridForm>(&m_griglia);
    // FormRicerca is a QPointer: it becomes null by itself when the form is destroyed at the end
    // of this method, also after an exception.
    FormRicerca = form.get();
    const bool riscrive = m_griglia.m_lista && m_griglia.m_lista->RiscriveSQL();
    if (riscrive)
        form->EditGenerica->setEnabled(true);
    CaricaMemoriaRicerca(*form);
    if (riscrive) {
        switch (m_classeRicerca) {
        case ClasseCampo::Numero: form->ImpostaPerNumero(); break;
        case ClasseCampo::Data: form->ImpostaPerData(); break;
        case ClasseCampo::Blob: form->ImpostaPerBlob(); break;
        case ClasseCampo::Testo: break;
        }
    }
    form->setFont(m_griglia.font());
    form->setWindowTitle(QStringLiteral("Ricerca su ") + titolo);
    // Connected after the boxes have been filled, so that loading the remembered choices cannot
    // start a search through these connections.
    CollegaFormRicerca(*form);

    lp::execModal(*form);
    TimerRicerca->stop();   // a search still waiting for its second never runs

    // The form is closed but still alive here, so its position and boxes can be read.
    SalvaMemoriaRicerca(*form);
    UltimaStringaRicerca = form->EditStringa->text();
    UltimoUpper = form->EditUpper->isChecked();
    UltimoTipoRicerca = form->EditTipoRicerca->ItemIndex();
}

void RicercaGriglia::CollegaFormRicerca(TRKBXGridForm& form)
{
    // The form is both sender and context of these connections, except the last, whose receiver is
    // the timer; all of them vanish with the form.
    TRKBXGridForm* f = &form;
    auto avvia = [this, f] { comando(f, [this] { AvviaRicerca(); }); };
    QObject::connect(f, &TRKBXGridForm::CambioStringa, f, avvia);
    QObject::connect(f->ButtonAggRete, &QPushButton::clicked, f, avvia);
    QObject::connect(f, &TRKBXGridForm::Invio, f, [this, f] { TastoInvio(*f); });
    QObject::connect(f, &TRKBXGridForm::Esc, f, [this, f] { TastoEsc(*f); });
    QObject::connect(f->ButtonEsegui, &QPushButton::clicked, f, [this, f] { comando(f, [this] { RicercaGenerica(); }); });
    QObject::connect(f->EditGenerica, &QCheckBox::toggled, f, &TRKBXGridForm::ImpostaGenerica);
    // However the dialog is closed, a search still waiting is dropped before execModal returns.
    QObject::connect(f, &QDialog::finished, TimerRicerca, &QTimer::stop);
}

// --- the dialog memory, in the window position table --------------------------------------------

void RicercaGriglia::CaricaMemoriaRicerca(TRKBXGridForm& form)
{
    // Stays empty both without a settings database and when no row is found; the dialog is then
    // centred instead.
    std::optional<MemoriaGriglia::MemoriaRicerca> m;
    if (lp::Database* db = m_griglia.DatabaseSettaggi())
        m = MemoriaGriglia::LeggiMemoriaRicerca(*db, m_griglia.TabellaPosizioneFinestre, m_griglia.Chiave());
    if (m) {
        form.move(m->posX, m->posY);
        form.EditTipoRicerca->setItemIndex(m->tipoRicerca);
        form.EditUpper->setChecked(m->upper == 1);
        form.EditOrdinamento->setItemIndex(m->ordinamento);
        return;
    }
    QScreen* schermo = m_griglia.screen() ? m_griglia.screen() : QGuiApplication::primaryScreen();
    if (schermo) {
        const QRect area = schermo->geometry();
        // The screen's own origin is added so that the dialog lands on the grid's screen: with a
        // screen starting at x 1920, 1920 wide, and a form 600 wide, x is 1920 + 660 = 2580.
        form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
    }
}

void RicercaGriglia::SalvaMemoriaRicerca(TRKBXGridForm& form)
{
    // Without a settings database the choices are not stored, and the next dialog opens centred.
    if (lp::Database* db = m_griglia.DatabaseSettaggi())
        MemoriaGriglia::SalvaMemoriaRicerca(*db, m_griglia.TabellaPosizioneFinestre, m_griglia.Chiave(),
                                            {form.x(), form.y(), form.EditTipoRicerca->ItemIndex(),
                                             form.EditUpper->isChecked() ? 1 : 0, form.EditOrdinamento->ItemIndex()});
}

// --- the keys of the search boxes ---------------------------------------------------------------

void RicercaGriglia::TastoInvio(TRKBXGridForm& form)
{
    // A search that fails keeps the dialog open, with the error shown over it.
    if (!comando(&form, [this] { EseguiRicerca(); }))
        return;
    // Enter does not wait for the timer: EseguiRicerca has already stopped it and run the search,
    // so closing the dialog loses nothing.
    form.accept();
    FineRicerca();
}

void RicercaGriglia::TastoEsc(TRKBXGridForm& form)
{
    // The dialog is closed first, so an error raised by the list's Esc is shown over the grid and
    // not over a hidden form.
    form.reject();
    comando(&m_griglia, [this] {
        if (m_griglia.m_lista)
            m_griglia.m_lista->Esc();
    });
}

// --- running the search -------------------------------------------------------------------------

void RicercaGriglia::AvviaRicerca()
{
    if (m_griglia.AbilitaTimerRic) {
        // Restarting puts the search off again at each change: with changes at 0, 0.4 and 0.9
        // seconds, it runs once, at 1.9.
        TimerRicerca->stop();
        TimerRicerca->start();
    } else {
        EseguiRicerca();
    }
}

void RicercaGriglia::EseguiRicerca()
{
    // Reached from the timer but also directly from Enter; stopping it here keeps a pending
    // timeout from repeating the same search.
    TimerRicerca->stop();
    TRKBXGridForm* form = FormRicerca;
    if (!form || !form->isVisible() || !m_griglia.m_lista)
        return;
    m_griglia.m_lista->EseguiRicerca(*form);
}

bool RicercaGriglia::AttendeDataCompleta(const TRKBXGridForm& form) const
{
    // Fields that hold a date without time never wait here, nor do those of the other classes.
    return m_classeRicerca == ClasseCampo::Data && m_ricercaDataOra && !DataOraCompleta(form.EditData1->text());
}

QString RicercaGriglia::CondizioneRicerca(TRKBXGridForm& form)
{
    // The boxes are copied into a plain request, so the SQL is built without touching the form.
    // The search type is read before the date rule below changes its box, so that change does not
    // reach r.
    RichiestaRicerca r;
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
    // The namespace is needed: inside the class the bare name means this method, which hides the
    // free function.
    return kbx::CondizioneRicerca(r);
}

QStringList RicercaGriglia::OrdinamentoRicerca(const TRKBXGridForm& form)
{
    RichiestaOrdinamentoRicerca r;
    r.tipoOrdinamento = form.EditOrdinamento->ItemIndex();
    r.espressione = EspressioneRicerca;
    // Upper case matters to text alone: for a number or a date the box may be checked, but it is
    // ignored.
    r.upper = form.EditUpper->isChecked() && m_classeRicerca == ClasseCampo::Testo;
    r.ordinamento = m_griglia.m_ordinamento.Stato;
    r.orderBy = m_griglia.OrderBy;
    // The origins serve only the "No" ordering of the grid's own columns.
    const StatoOrdinamento& s = r.ordinamento;
    // Reading the origins may prepare a statement, so it is done just when they are used. In list
    // mode that also takes OrderBy and at least one entry; otherwise r.origini stays empty.
    if (r.tipoOrdinamento == 0 &&
        ((s.modo == 1 && !s.espressione.isEmpty()) || (s.modo == 2 && r.orderBy && !s.lista.empty())))
        r.origini = m_griglia.m_ordinamento.OriginiSQLIniziale();
    return kbx::OrdinamentoRicerca(r);
}

bool RicercaGriglia::FiltroRicerca(lp::DataSet& dataSet)
{
    // While the dialog is open the filter follows its boxes; afterwards it goes on with the values
    // last copied.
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
    if (UltimoUpper) {
        valore = maiuscoleAZ(valore);
        modello = maiuscoleAZ(modello);
    }
    // The comparison is made on Windows-1252 bytes, so the order is that of the byte codes and not
    // of the user's language.
    const QByteArray byteValore = lp::toWin1252(valore);
    const QByteArray byteModello = lp::toWin1252(modello);
    // With the text "RO", "TORO" passes types 0 and 1 but not 2, and "MARO" passes type 1 alone.
    // An empty text passes all three, while an index of -1, no type chosen, refuses each record.
    switch (UltimoTipoRicerca) {
    case 0: return byteValore >= byteModello;
    case 1: return byteValore.contains(byteModello);
    case 2: return byteValore.startsWith(byteModello);
    default: return false;
    }
}

// --- "Esegui": the text in every field ----------------------------------------------------------

namespace {

std::vector<CampoGenerico> CampiDi(const lp::DataSet& dataSet)
{
    std::vector<CampoGenerico> campi;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        campi.push_back({dataSet.field(i)->fieldName(), dataSet.field(i)->kind()});
    return campi;
}

} // namespace

void RicercaGriglia::RicercaGenerica()
{
    TRKBXGridForm* form = FormRicerca;
    // Searching every field means rewriting the SQL, so lists of another kind are left as they
    // are.
    auto* lista = dynamic_cast<ListaQuery*>(m_griglia.m_lista.get());
    if (!form || !lista)
        return;
    // No end is announced here: the dialog is still open, and RicercaSuCampoCorrente calls
    // FineRicerca once it closes.
    InizioRicerca();
    m_griglia.m_aspetto.Salva();
    lp::Query& q = lista->Query();
    const std::vector<CampoGenerico> campi = q.active() ? CampiDi(q) : CampiSQLIniziale();
    const QStringList righe = kbx::RicercaGenerica(m_griglia.SQLIniziale, campi, form->EditStringa->text());
    UltimaCondizione.clear();
    // The search lines are added to the base SQL, not to the SQL in force, so they replace an
    // earlier search and do not pile up on it.
    lista->Riapri(m_griglia.SQLIniziale + righe);
}

// The fields of the base statement, for a list that a refused search left closed.
std::vector<CampoGenerico> RicercaGriglia::CampiSQLIniziale() const
{
    lp::Database* db = m_griglia.m_lista && m_griglia.m_lista->RiscriveSQL() ? m_griglia.m_lista->Database() : nullptr;
    if (!db)
        return {};
    lp::Transaction tr(db);
    lp::Query base;
    base.database = db;
    base.transaction = &tr;
    base.sql = m_griglia.SQLIniziale;
    base.open();
    // Names and kinds are copied out before the query is closed, so the result does not depend on
    // its fields.
    const std::vector<CampoGenerico> campi = CampiDi(base);
    base.close();
    if (tr.inTransaction())
        tr.commit();
    return campi;
}

// --- F6 ----------------------------------------------------------------------------------------

void RicercaGriglia::AnnullaRicerca()
{
    InizioRicerca();
    try {
        // The layout is stored before the list is touched. If this or the cancelling throws, the
        // host still hears the end of the search and the error goes on to the caller.
        m_griglia.m_aspetto.Salva();
        if (m_griglia.m_lista)
            m_griglia.m_lista->AnnullaRicerca();
    } catch (...) {
        FineRicerca();
        throw;
    }
    FineRicerca();
}

} // namespace kbx
