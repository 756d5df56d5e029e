#include "services/CreaCartella.h"

#include "platform/Paths.h"
#include "platform/InOutError.h"

namespace lp {

void CreaCartella(const QString& folder)
{
    // A folder that cannot be created shows up as one that cannot be made current.
    forceDirectories(folder);
    if (setCurrentDirectory(folder))
        return;
    QString reason;
    if (folder.isEmpty())
        reason = QStringLiteral("nome della cartella vuoto");
    else if (fileExists(folder))
        reason = QStringLiteral("il percorso è un file, non una cartella");
    else if (!directoryExists(folder))
        reason = QStringLiteral("la cartella non esiste e non può essere creata");
    else
        reason = QStringLiteral("accesso negato");
    throw InOutError(folder, QStringLiteral("Errore di I/O sulla cartella \"%1\": %2").arg(folder, reason));
}

} // namespace lp
