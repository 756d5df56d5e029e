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

StrumentiAvanzati::StrumentiAvanzati(const PartiStrumentiAvanzati& parti) : QObject(&parti.finestra), m_f(parti) {}

bool StrumentiAvanzati::rifiutaSeBloccata()
{
    if (!m_f.bloccata)
        return false;
    lp::showMessage(MessaggioQueryBloccata(), &m_f.finestra);
    return true;
}

void StrumentiAvanzati::impostaAffiancata(bool affiancata)
{
    m_f.affiancata = affiancata;
    MotoreQuery& motore = m_f.motore;
    if (affiancata)
        motore.eseguiAffiancata = [](MotoreQuery& m, bool copiaSql) { return EseguiAffiancata(m, copiaSql); };
    else
        motore.eseguiAffiancata = nullptr;
}

void StrumentiAvanzati::AggiungiTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_f.finestra, [this] {
        ModificaInternaInCorso interna(m_f.interrogazione);
        TIBAggForm form(m_f.ditta, m_f.tabellaPrincipale, m_f.interrogazione, &m_f.finestra);
        lp::execModal(form);
    });
}

void StrumentiAvanzati::EliminaTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_f.finestra, [this] {
        TabellaInterrogazione& t = m_f.interrogazione;
        const QString scelta = TEliminaTabellaForm::Scegli(IntestazioniJoin(t.Righe()), &m_f.finestra);
        if (scelta.isEmpty())
            return;
        const RigheInterrogazione righe = t.Righe();
        if (TabellaConCollegamenti(righe, scelta)) {
            lp::showMessage(MessaggioCancellazioneImpossibile(), &m_f.finestra);
            return;
        }
        if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino la tabella e gli elementi ad essa collegata?"),
                           lp::Buttons::OkCancel, &m_f.finestra) != lp::Answer::Ok)
            return;
        SostituisciRighe(t, EliminaTabellaCollegata(righe, scelta), t.recNo());
    });
}

void StrumentiAvanzati::ElaborazioniAvanzate()
{
    lp::guarded(&m_f.finestra, [this] {
        m_f.interrogazione.checkBrowseMode();
        TElabAvanzateForm form(m_f.ditta, m_f.bloccata, m_f.affiancata, &m_f.finestra);
        if (lp::execModal(form) != QDialog::Accepted)
            return;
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
    ModificaInternaInCorso interna(m_f.interrogazione);
    TIBCamVisForm form(m_f.ditta, m_f.tabellaPrincipale, m_f.interrogazione, &m_f.finestra);
    lp::execModal(form);
}

void StrumentiAvanzati::BloccaQuery()
{
    TabellaInterrogazione& t = m_f.interrogazione;
    {
        ModificaInternaInCorso interna(t);
        TBloccaQForm form(m_f.ditta, m_f.bloccata, t, &m_f.finestra);
        lp::execModal(form);
    }
    if (t.recordCount() > 0)
        t.last();
}

void StrumentiAvanzati::AggiungiUnioneQuery()
{
    TabellaInterrogazione& t = m_f.interrogazione;
    const auto nuove = query::AggiungiUnioneQuery(t.Righe(), m_f.nomeTabella);
    if (!nuove) {
        lp::messageBox(lp::MessageKind::Warning, MessaggioNessunCampoDaVisualizzare(), lp::Buttons::Ok, &m_f.finestra);
        return;
    }
    SostituisciRighe(t, *nuove, t.recNo());
    impostaAffiancata(true);
}

void StrumentiAvanzati::EliminaUltimaQueryAffiancata()
{
    if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino l'ultima query affiancata?"), lp::Buttons::OkCancel,
                       &m_f.finestra) != lp::Answer::Ok)
        return;
    TabellaInterrogazione& t = m_f.interrogazione;
    bool affiancata = false;
    const RigheInterrogazione nuove = query::EliminaUltimaQueryAffiancata(t.Righe(), affiancata);
    SostituisciRighe(t, nuove, t.recNo());
    impostaAffiancata(affiancata);
}

} // namespace query
