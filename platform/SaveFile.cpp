/*
 * Wraps the opening, writing and committing of a QSaveFile so that a failure comes back as false
 * with a short Italian reason. A caller goes through openForWriting, then writeWhole for the data,
 * then commitWhole, which alone puts the new content under the file's name. Each step clears errno
 * before its Qt call and passes what it finds afterwards to reasonOf, so a number left by earlier
 * work is not reported.
 */
#include "platform/SaveFile.h"

#include <QSaveFile>

#include <cerrno>

namespace lp {

namespace {

QString reasonOf(const QFileDevice& file, int error)
{
    switch (error) {
    case ENOSPC: case EDQUOT: return QStringLiteral("Spazio su disco esaurito");
    case EACCES: case EPERM: return QStringLiteral("Accesso negato");
    case EROFS: return QStringLiteral("Disco di sola lettura");
    case ENOENT: return QStringLiteral("Cartella inesistente");
    case ENOTDIR: return QStringLiteral("Percorso non valido: una sua parte non è una cartella");
    case EISDIR: return QStringLiteral("Al posto del file c'è una cartella");
    case ENAMETOOLONG: return QStringLiteral("Nome del file troppo lungo");
    case EFBIG: return QStringLiteral("File troppo grande");
    case EIO: return QStringLiteral("Errore di lettura o scrittura sul disco");
    default: break;
    }
    // Zero and numbers outside the list end here and give Qt's own text, unless that is empty or
    // just "Unknown error".
    const QString testo = file.errorString();
    return testo.isEmpty() || testo == QLatin1String("Unknown error") ? QStringLiteral("Scrittura non riuscita") : testo;
}

} // namespace

QString writeFailureReason(const QFileDevice& file, int error) { return reasonOf(file, error); }

bool openForWriting(QSaveFile& file, QString* why)
{
    errno = 0;
    if (file.open(QIODevice::WriteOnly))
        return true;
    if (why)
        *why = reasonOf(file, errno);
    return false;
}

bool commitWhole(QSaveFile& file, QString* why)
{
    if (!file.isOpen()) {
        if (why)
            *why = reasonOf(file, 0);
        return false;
    }
    // commit() closes the file and renames it even when the last bytes could not be written.
    errno = 0;
    // A write that failed earlier leaves error() set: flush is then skipped, errno stays 0 and the
    // reason comes from Qt's error text.
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        const int error = errno;
        if (why)
            *why = reasonOf(file, error);
        file.cancelWriting();
        file.commit();   // removes the temporary file
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        if (why)
            *why = reasonOf(file, errno);
        return false;
    }
    return true;
}

bool writeWhole(QSaveFile& file, const QByteArray& bytes, QString* why)
{
    errno = 0;
    if (file.write(bytes) == bytes.size())
        return true;
    if (why)
        *why = reasonOf(file, errno);
    return false;
}

} // namespace lp
