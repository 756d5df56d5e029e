// The suite's lookup library: ShowKBXRicercheFormY opens the search form that a request document
// describes, on the company database of the user, and hands back the code the user picks.

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/WideString.h"
#include "platform/db/DatabaseError.h"
#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/ButtonGraficoClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "query/ui/FinestraQuery.h"
#include "platform/CartellaProgramma.h"
#include "platform/MotoreIncorporato.h"
#include "services/TabX.h"
#include "suite/brenix/RichiestaKBX.h"
#include "suite/brenix/TKBXRicercheForm.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstdint>

Q_LOGGING_CATEGORY(lcBrenix, "lottipel.brenix")

namespace {

QString cerca(std::int32_t utente, const char* documento)
{
    const auto richiesta = brenix::leggiRichiesta(QByteArray(documento ? documento : ""));
    if (!richiesta) {
        qCWarning(lcBrenix) << "richiesta non valida";
        return QString();
    }
    lp::applicaConfigurazioneMotore(lp::cartellaProgramma());
    query::RegistraFinestraQuery();
    lp::RegistraStampaQuery();
    lp::RegistraEsportaQuery();
    lp::RegistraGraficoQuery();
    lp::TTabXForm servizi;
    if (!servizi.utentiAperto())
        return QString();
    servizi.SetUserPerNum(utente);
    servizi.Inserisci(QStringLiteral("SFT"), QStringLiteral("Archivio"), QString(),
                      servizi.CaricaParametro(QStringLiteral("Archivio")), QString(), QString(), QString(), QString(),
                      QString::number(utente));
    if (!servizi.ConnettiDatabase1(QStringLiteral("Archivio")))
        return QString();
    brenix::TKBXRicercheForm form(*richiesta, servizi, QApplication::activeWindow());
    form.apri();
    if (lp::execModal(form) != QDialog::Accepted)
        return QString();
    return form.valoreScelto();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
ShowKBXRicercheFormY(std::int32_t utente, void* finestraApplicazione, const char* richiesta,
                     LpWideString* codiceScelto) noexcept
{
    (void)finestraApplicazione;   // the form is parented to the host's active window
    if (!codiceScelto)
        return;
    *codiceScelto = nullptr;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A failure reaches the user as its message; nothing crosses into the caller.
    lp::guarded(QApplication::activeWindow(), [&] {
        const QString codice = cerca(utente, richiesta);
        if (!codice.isEmpty())
            *codiceScelto = lp::allocWideString(codice);
    });
}
