#pragma once
// A file written whole or not at all: the bytes still held in the file's buffer are written and
// checked before the temporary file takes the file's name, so a disk that fills up while the last
// bytes go out leaves the file as it was instead of a shorter one reported as written.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace lp {

// Writes what is buffered, then renames the temporary file onto the file's name. On any failure
// the temporary file is removed, the file keeps its previous content, why (when given) says what
// went wrong ("Spazio su disco esaurito" for a full disk or quota, the other usual reasons in
// Italian, otherwise the file's error text), and the result is false.
bool commitWhole(QSaveFile& file, QString* why = nullptr);

// Opens the file for writing (into its temporary file); false, with why as for commitWhole
// (the system's reason in Italian for the usual ones: a missing folder, no permission, a disk
// that is read-only or full), when it cannot be created.
bool openForWriting(QSaveFile& file, QString* why = nullptr);

// The reason, as the functions here give it, of a write into file that failed with the system's
// error number error (errno as the failed write left it), for writers that write on their own.
QString writeFailureReason(const QFileDevice& file, int error);

// Writes bytes into the file; false, with why as for commitWhole, when not all of them went out.
// The file is left open: the caller abandons it (cancelWriting) or its destructor does.
bool writeWhole(QSaveFile& file, const QByteArray& bytes, QString* why = nullptr);

} // namespace lp
