#pragma once
// The lot feature's data module: it completes the services object's parameters, opens the company
// database, holds the fixed codes of the lot feature and owns the transaction that tells whether
// a lot is being changed by someone else.

#include "platform/db/Database.h"

#include <QObject>
#include <QString>

namespace lp {

class TTabXForm;

class TDataModuleQuorventa : public QObject {
    Q_OBJECT
public:
    // Loads "Archivio", "BinDir" and "TabTempDir" into the services object and opens the company
    // database on its main connection; failures are shown to the user.
    TDataModuleQuorventa(QObject* owner, TTabXForm* servizi);
    ~TDataModuleQuorventa() override;

    TTabXForm* TabXForm;
    Transaction TransactionLockLottiPel;

    // Set when the company database is connected at the end of creation.
    qint32 CodiceProgetto = 0;
    qint32 SituazioneFinestra = 0;
    qint32 SituazioneGriglia = 0;
    qint32 SituazioneArticoliForm = 0;
    qint32 SituazioneArticoliGriglia = 0;
    qint32 SituazioneFornitoriForm = 0;
    qint32 SituazioneFornitoriGriglia = 0;

    // Restarts the lock transaction (releasing any lot it held); with prendi, marks the lot as
    // changed by this transaction with a no-change update. False when another transaction holds
    // the lot (or the update fails in any other way). Never raises.
    bool CheckLockLottiPel(const QString& idLotto, bool prendi);

private:
    void caricaParametri();
};

} // namespace lp
