/*
 * Carries out the tools that reshape the query. Some open a dialog that is handed the query's
 * table; the others read its rows, compute a new set and write it back as a whole.
 * ElaborazioniAvanzate shows a dialog that only names a command and then runs that command itself.
 * The state is the window's own, reached by reference, so a change of the side-by-side flag made
 * here is seen there at once.
 */
#include "query/ui/StrumentiAvanzati.h"

#include "platform/Dialogs.h"
#include "query/model/BloccoQuery.h"
#include "platform/HandlerGuard.h"
#include "query/engine/EsecuzioneAffiancata.h"
#include "query/engine/MotoreQuery.h"
#include "query/engine/RiscritturaInterrogazione.h"
#include "query/model/QueryAffiancate.h"
#include "query/model/TabelleCollegate.h"
#include "query/ui/TBloccaQForm.h"
#include "query/ui/TElabAvanzateForm.h"
#include "query/ui/TEliminaTabellaForm.h"
#include "query/ui/TIBAggForm.h"
#include "query/ui/TIBCamVisForm.h"

namespace query {

// Copying parti copies references, not the window's fields; the window is also the QObject parent,
// which ties this object's life to it.
StrumentiAvanzati::StrumentiAvanzati(const PartiStrumentiAvanzati& parti) : QObject(&parti.finestra), m_parti(parti) {}

// True means refused, with the message already shown, and the caller must return at once.
// ElaborazioniAvanzate does not ask it but hands the lock state to its dialog.
bool StrumentiAvanzati::rifiutaSeBloccata()
{
    if (!m_parti.bloccata)
        return false;
    lp::showMessage(MessaggioQueryBloccata(), &m_parti.finestra);
    return true;
}

void StrumentiAvanzati::impostaAffiancata(bool affiancata)
{
    m_parti.affiancata = affiancata;
    MotoreQuery& motore = m_parti.motore;
    // The lambda captures nothing and gets the engine as an argument, so it does not depend on
    // this object's life.
    if (affiancata)
        motore.eseguiAffiancata = [](MotoreQuery& m, bool copiaSql) { return EseguiAffiancata(m, copiaSql); };
    else
        motore.eseguiAffiancata = nullptr;
}

void StrumentiAvanzati::AggiungiTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_parti.finestra, [this] {
        // Declared before the form, so it covers the whole life of the dialog, also when an
        // exception leaves the lambda.
        ModificaInternaInCorso interna(m_parti.interrogazione);
        TIBAggForm form(m_parti.ditta, m_parti.tabellaPrincipale, m_parti.interrogazione, &m_parti.finestra);
        lp::execModal(form);
    });
}

void StrumentiAvanzati::EliminaTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_parti.finestra, [this] {
        TabellaInterrogazione& t = m_parti.interrogazione;
        // The choices come from the join headings in the rows; an empty answer ends the tool
        // without a change.
        const QString scelta = TEliminaTabellaForm::Scegli(IntestazioniJoin(t.Righe()), &m_parti.finestra);
        if (scelta.isEmpty())
            return;
        // Read once, so that the check for links and the removal work on the same set of rows. A
        // table with links is refused before any confirmation is asked.
        const RigheInterrogazione righe = t.Righe();
        if (TabellaConCollegamenti(righe, scelta)) {
            lp::showMessage(MessaggioCancellazioneImpossibile(), &m_parti.finestra);
            return;
        }
        if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino la tabella e gli elementi ad essa collegata?"),
                           lp::Buttons::OkCancel, &m_parti.finestra) != lp::Answer::Ok)
            return;
        // The record number is taken before the call replaces the rows.
        SostituisciRighe(t, EliminaTabellaCollegata(righe, scelta), t.recNo());
    });
}

void StrumentiAvanzati::ElaborazioniAvanzate()
{
    lp::guarded(&m_parti.finestra, [this] {
        m_parti.interrogazione.checkBrowseMode();
        TElabAvanzateForm form(m_parti.ditta, m_parti.bloccata, m_parti.affiancata, &m_parti.finestra);
        if (lp::execModal(form) != QDialog::Accepted)
            return;
        // The command runs once the dialog has closed but inside the same guard. The four tools
        // have no guard of their own, so a direct caller has to deal with their exceptions.
        switch (form.Comando) {
        case ComandoAvanzato::CampiVisibili: CampiVisibili(); break;
        case ComandoAvanzato::BloccaQuery: BloccaQuery(); break;
        case ComandoAvanzato::QueryAffiancata: AggiungiUnioneQuery(); break;
        case ComandoAvanzato::TogliQueryAffiancata: EliminaUltimaQueryAffiancata(); break;
        case ComandoAvanzato::Nessuno: break;
        }
    });
}

void StrumentiAvanzati::CampiVisibili()
{
    ModificaInternaInCorso interna(m_parti.interrogazione);
    TIBCamVisForm form(m_parti.ditta, m_parti.tabellaPrincipale, m_parti.interrogazione, &m_parti.finestra);
    lp::execModal(form);
}

void StrumentiAvanzati::BloccaQuery()
{
    TabellaInterrogazione& t = m_parti.interrogazione;
    {
        // The inner block ends the internal change before the move to the last row below, which
        // therefore happens outside it.
        ModificaInternaInCorso interna(t);
        TBloccaQForm form(m_parti.ditta, m_parti.bloccata, t, &m_parti.finestra);
        lp::execModal(form);
    }
    if (t.recordCount() > 0)
        t.last();
}

void StrumentiAvanzati::AggiungiUnioneQuery()
{
    TabellaInterrogazione& t = m_parti.interrogazione;
    // Without query:: the name would find this method instead of the free function. No result
    // means that there is no field to show, and the rows stay as they are.
    const auto nuove = query::AggiungiUnioneQuery(t.Righe(), m_parti.nomeTabella);
    if (!nuove) {
        lp::messageBox(lp::MessageKind::Warning, MessaggioNessunCampoDaVisualizzare(), lp::Buttons::Ok, &m_parti.finestra);
        return;
    }
    SostituisciRighe(t, *nuove, t.recNo());
    // Done after the rows are in place: if replacing them throws, the flag and the engine's run
    // stay as they were.
    impostaAffiancata(true);
}

void StrumentiAvanzati::EliminaUltimaQueryAffiancata()
{
    if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino l'ultima query affiancata?"), lp::Buttons::OkCancel,
                       &m_parti.finestra) != lp::Answer::Ok)
        return;
    TabellaInterrogazione& t = m_parti.interrogazione;
    // Filled by the call below; false then clears the engine's side-by-side run, true keeps it.
    bool affiancata = false;
    const RigheInterrogazione nuove = query::EliminaUltimaQueryAffiancata(t.Righe(), affiancata);
    SostituisciRighe(t, nuove, t.recNo());
    impostaAffiancata(affiancata);
}

} // namespace query
