#include "entry/AvvioLottiPel.h"

#include "entry/FinestraLotti.h"
#include "lots/DMQuorventa.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Error.h"
#include "platform/Language.h"
#include "platform/db/DatabaseError.h"
#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/ButtonGraficoClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "query/ui/FinestraQuery.h"
#include "platform/CartellaProgramma.h"
#include "platform/MotoreIncorporato.h"
#include "services/TabX.h"

#include <QApplication>
#include <QLoggingCategory>
#include <exception>
#include <memory>

Q_LOGGING_CATEGORY(lcEntrata, "lottipel.entry")

namespace lp {

void AvviaLottiPel(qint32 utente, qint32 idFinestra)
{
    // A host that did not apply the suite's engine configuration gets it here, before the first
    // connection.
    applicaConfigurazioneMotore(cartellaProgramma());
    fixLibraryConventions();
    installQtTranslations();
    ensureSuiteFonts();
    query::RegistraFinestraQuery();
    RegistraStampaQuery();
    RegistraEsportaQuery();
    RegistraGraficoQuery();

    auto servizi = std::make_unique<TTabXForm>();
    // Without the users database neither the user nor his parameters can be read; its creation
    // has told the user why.
    if (!servizi->utentiAperto())
        return;
    servizi->SetUserPerNum(utente);

    auto modulo = std::make_unique<TDataModuleQuorventa>(nullptr, servizi.get());
    if (servizi->IBDatabase1.connected() && ApriFinestraLotti(servizi, modulo, idFinestra))
        return;
    qCInfo(lcEntrata) << "nessuna finestra aperta per l'utente" << utente;
    modulo.reset();
    servizi.reset();
}

namespace {
void mostraErroreImprevisto(const QString& dettaglio)
{
    qCCritical(lcEntrata).noquote() << "errore imprevisto:" << dettaglio;
    try {
        messageBox(MessageKind::Error, QStringLiteral("Errore imprevisto nell'apertura di LottiPel:\r\n") + dettaglio);
    } catch (...) {
        // Nothing more can be told; the host must not see the error.
    }
}
} // namespace

qint32 EseguiShowLottiPelFormX(qint32 utente, qint32 idFinestra) noexcept
{
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qCCritical(lcEntrata) << "ShowLottiPelFormX needs the host's QApplication";
            return 0;
        }
        AvviaLottiPel(utente, idFinestra);
    } catch (const Error& e) {
        mostraErroreImprevisto(e.message());
    } catch (const std::exception& e) {
        mostraErroreImprevisto(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        mostraErroreImprevisto(QStringLiteral("errore sconosciuto"));
    }
    return 0;
}

} // namespace lp
