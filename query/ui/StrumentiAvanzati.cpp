/*
 * Carries out the query window's tools on its working table TabIntTmp: joining and removing
 * tables, visible fields, the lock and side-by-side copies. The add and remove buttons refuse a
 * locked query here, while the third button opens a menu dialog that applies its own refusals, so
 * the methods it leads to do not check again. Dialogs that receive the table run under
 * ModificaInternaInCorso; changes computed here as a whole new set of rows go through
 * SostituisciRighe.
 */
#include "query/ui/StrumentiAvanzati.h"

#include "platform/Dialogs.h"
#include "query/model/BloccoQuery.h"
#include "platform/HandlerGuard.h"
#include "query/engine/EsecuzioneAffiancata.h"
#include "query/engine/RiscritturaInterrogazione.h"
#include "query/model/QueryAffiancate.h"
#include "query/model/TabelleCollegate.h"
#include "query/ui/TBloccaQForm.h"
#include "query/ui/TElabAvanzateForm.h"
#include "query/ui/TEliminaTabellaForm.h"
#include "query/ui/TIBAggForm.h"
#include "query/ui/TIBCamVisForm.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QPushButton>

namespace query {

StrumentiAvanzati::StrumentiAvanzati(TIBLQueryForm& finestra) : QObject(&finestra), m_finestra(finestra)
{
    connect(finestra.ButtonAggiungiTabella, &QPushButton::clicked, this, [this] { AggiungiTabella(); });
    connect(finestra.ButtonEliminaTabella, &QPushButton::clicked, this, [this] { EliminaTabella(); });
    connect(finestra.ButtonElabAvanzate, &QPushButton::clicked, this, [this] { ElaborazioniAvanzate(); });
}

// Shows the message itself when it returns true, so a caller only has to leave.
bool StrumentiAvanzati::rifiutaSeBloccata()
{
    if (!m_finestra.Bloccata)
        return false;
    lp::showMessage(MessaggioQueryBloccata(), &m_finestra);
    return true;
}

void StrumentiAvanzati::impostaAffiancata(bool affiancata)
{
    m_finestra.Affiancata = affiancata;
    MotoreQuery& motore = m_finestra.Motore()->Motore;
    if (affiancata)
        motore.eseguiAffiancata = [](MotoreQuery& m) { return EseguiAffiancata(m); };
    else
        motore.eseguiAffiancata = nullptr;
}

void StrumentiAvanzati::AggiungiTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_finestra, [this] {
        // Declared before the form and so destroyed after it, this covers the form's whole life.
        ModificaInternaInCorso interna(m_finestra.TabIntTmp);
        TIBAggForm form(m_finestra.Ditta, m_finestra.TabellaPrincipale, m_finestra.TabIntTmp, &m_finestra);
        lp::execModal(form);
    });
}

void StrumentiAvanzati::EliminaTabella()
{
    if (rifiutaSeBloccata())
        return;
    lp::guarded(&m_finestra, [this] {
        TabellaInterrogazione& t = m_finestra.TabIntTmp;
        const QString scelta = TEliminaTabellaForm::Scegli(IntestazioniJoin(t.Righe()), &m_finestra);
        if (scelta.isEmpty())
            return;
        // One copy of the rows serves both the link test and the removal, so the two judge the
        // same state.
        const RigheInterrogazione righe = t.Righe();
        // Tested before the confirmation, so the user is not asked to approve a removal that would
        // then be refused.
        if (TabellaConCollegamenti(righe, scelta)) {
            lp::showMessage(MessaggioCancellazioneImpossibile(), &m_finestra);
            return;
        }
        if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino la tabella e gli elementi ad essa collegata?"),
                           lp::Buttons::OkCancel, &m_finestra) != lp::Answer::Ok)
            return;
        // The record number is evaluated before the rows are replaced, so it is the position held
        // before the change.
        SostituisciRighe(t, EliminaTabellaCollegata(righe, scelta), t.recNo());
    });
}

void StrumentiAvanzati::ElaborazioniAvanzate()
{
    lp::guarded(&m_finestra, [this] {
        m_finestra.TabIntTmp.checkBrowseMode();
        TElabAvanzateForm form(m_finestra.Ditta, m_finestra.Bloccata, m_finestra.Affiancata, &m_finestra);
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
    ModificaInternaInCorso interna(m_finestra.TabIntTmp);
    TIBCamVisForm form(m_finestra.Ditta, m_finestra.TabellaPrincipale, m_finestra.TabIntTmp, &m_finestra);
    lp::execModal(form);
}

void StrumentiAvanzati::BloccaQuery()
{
    // The inner block ends the internal-edit scope before the cursor moves to the last row; an
    // empty table is left where it is.
    TabellaInterrogazione& t = m_finestra.TabIntTmp;
    {
        ModificaInternaInCorso interna(t);
        TBloccaQForm form(m_finestra.Ditta, m_finestra.Bloccata, t, &m_finestra);
        lp::execModal(form);
    }
    if (t.recordCount() > 0)
        t.last();
}

void StrumentiAvanzati::AggiungiUnioneQuery()
{
    TabellaInterrogazione& t = m_finestra.TabIntTmp;
    // The query:: prefix reaches the free function, since the bare name would find this method. No
    // result means there is no field to show, and both the rows and the side-by-side state stay as
    // they were.
    const auto nuove = query::AggiungiUnioneQuery(t.Righe(), m_finestra.NomeTabella);
    if (!nuove) {
        lp::messageBox(lp::MessageKind::Warning, MessaggioNessunCampoDaVisualizzare(), lp::Buttons::Ok, &m_finestra);
        return;
    }
    SostituisciRighe(t, *nuove, t.recNo());
    impostaAffiancata(true);
}

void StrumentiAvanzati::EliminaUltimaQueryAffiancata()
{
    if (lp::messageBox(lp::MessageKind::Confirmation, QStringLiteral("Elimino l'ultima query affiancata?"), lp::Buttons::OkCancel,
                       &m_finestra) != lp::Answer::Ok)
        return;
    TabellaInterrogazione& t = m_finestra.TabIntTmp;
    // Filled in by the call below through a reference: it tells whether the query is still side by
    // side after the removal, and so whether the engine keeps its side-by-side run.
    bool affiancata = false;
    const RigheInterrogazione nuove = query::EliminaUltimaQueryAffiancata(t.Righe(), affiancata);
    SostituisciRighe(t, nuove, t.recNo());
    impostaAffiancata(affiancata);
}

} // namespace query
