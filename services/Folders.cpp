#include "services/Folders.h"

#include "services/InOutError.h"

#include <QDir>
#include <QFileInfo>

namespace lp {

void CreaCartella(const QString& folder)
{
    // A folder that cannot be created shows up as one that cannot be made current.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    if (folder.isEmpty() || !QDir::setCurrent(folder)) {
        const QFileInfo info(folder);
        QString reason;
        if (folder.isEmpty())
            reason = QStringLiteral("nome della cartella vuoto");
        else if (!info.exists())
            reason = QStringLiteral("la cartella non esiste e non può essere creata");
        else if (!info.isDir())
            reason = QStringLiteral("il percorso non è una cartella");
        else
            reason = QStringLiteral("accesso negato");
        throw InOutError(folder, QStringLiteral("Errore di I/O sulla cartella \"%1\": %2").arg(folder, reason));
    }
}

} // namespace lp
