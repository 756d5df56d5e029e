/*
 * Prepares the services object for the lot windows and answers whether a lot can be changed right
 * now. Construction fills in the missing parameters first, because the archive path among them
 * decides whether the database can be opened; only with a connection does it start the lock
 * transaction and set the codes. Each lock check then ends the previous transaction before
 * starting its own, so one lot at most is held at a time.
 */
#include "lots/DMQuorventa.h"

#include "lots/model/IstruzioniLotto.h"
#include "platform/Dialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "services/AperturaDatabase.h"
#include "services/TabX.h"

namespace lp {

namespace {
// With nowait, updating a row that another transaction has changed and not yet committed fails at
// once, so the check answers without making the window wait.
const QStringList ParametriLock{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
}

TDataModuleQuorventa::TDataModuleQuorventa(QObject* owner, TTabXForm* servizi)
    : QObject(owner), TabXForm(servizi)
{
    setObjectName(QStringLiteral("DataModuleQuorventa"));
    caricaParametri();

    if (!TabXForm->IBDatabase1.connected()) {
        if (ArchivioPresente(TabXForm->GetV(QStringLiteral("Archivio"))))
            TabXForm->ConnettiDatabase1(QStringLiteral("Archivio"));
        else
            messageBox(MessageKind::Warning,
                       QStringLiteral("Attenzione: l'archivio non è stato trovato.\r\nImpossibile procedere"));
    }

    if (TabXForm->IBDatabase1.connected()) {
        if (TransactionLockLottiPel.inTransaction())
            TransactionLockLottiPel.rollback();
        TransactionLockLottiPel.setDatabase(&TabXForm->IBDatabase1);
        TransactionLockLottiPel.params = ParametriLock;
        TransactionLockLottiPel.start();
        CodiceProgetto = 527;
        SituazioneFinestra = 1;
        SituazioneGriglia = 2;
        SituazioneArticoliForm = 3;
        SituazioneArticoliGriglia = 4;
        SituazioneFornitoriForm = 3;
        SituazioneFornitoriGriglia = 4;
    }
}

TDataModuleQuorventa::~TDataModuleQuorventa() = default;

void TDataModuleQuorventa::caricaParametri()
{
    const std::pair<QString, QString> coppie[] = {
        {QStringLiteral("Archivio"), QStringLiteral("Archivio")},
        {QStringLiteral("BinDir"), QStringLiteral("Directory bin")},
        {QStringLiteral("TabTempDir"), QStringLiteral("Directory tabelle temporanee")},
    };
    for (const auto& [nomeMemoria, nomeParametro] : coppie) {
        // A value already in memory wins; the stored parameter is read just for names still empty.
        if (!TabXForm->GetV(nomeMemoria).isEmpty())
            continue;
        const QString valore = TabXForm->CaricaParametro(nomeParametro);
        TabXForm->Inserisci(QStringLiteral("SFT"), nomeMemoria, QString(), valore, QString(), QString(), QString(),
                            QString(), QString::number(TabXForm->NumeroUtente));
    }
}

bool TDataModuleQuorventa::CheckLockLottiPel(const QString& idLotto, bool prendi)
{
    try {
        if (TransactionLockLottiPel.inTransaction())
            TransactionLockLottiPel.rollback();
        TransactionLockLottiPel.start();
        if (!prendi)
            return true;
        SqlStatement statement(TransactionLockLottiPel.database(), &TransactionLockLottiPel);
        statement.sql = IstruzioneLockLotto(idLotto);
        // The update stays uncommitted, so after a true answer the lot remains held until the next
        // call rolls it back.
        statement.execQuery();
        return true;
    } catch (const DatabaseError&) {
        // A transaction still open here is rolled back by the next call.
        return false;
    }
}

} // namespace lp
