/*
 * Turns what callers pass into values the engines can use: C texts of unknown encoding become
 * QString, and paths become ones that exist where letter case counts. The two functions share no
 * state, and neither reports a failure; the input comes back as well read as it can be.
 */
#include "engines/pages/TestiChiamata.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace pagine {

QString testoChiamata(const char* testo, qsizetype massimo)
{
    if (!testo)
        return QString();
    const qsizetype lunghezza = qsizetype(strnlen(testo, size_t(massimo)));
    // ASCII reads the same in UTF-8 and in Windows-1252.
    qsizetype i = 0;
    while (i < lunghezza && uchar(testo[i]) < 0x80)
        ++i;
    if (i == lunghezza)
        return QString::fromLatin1(testo, lunghezza);
    const QByteArray byte(testo, lunghezza);
    const QString utf8 = QString::fromUtf8(byte);
    // A byte that is not valid UTF-8 decodes to U+FFFD, which encodes back to other bytes, so a
    // lone 0xE8 fails this comparison and is read as Windows-1252.
    if (utf8.toUtf8() == byte)
        return utf8;
    return lp::fromWin1252(byte);
}

QString percorsoFile(const QString& percorso)
{
    const QString nativo = lp::toNativeSeparators(percorso);
    if (nativo.isEmpty() || QFileInfo::exists(nativo))
        return nativo;
    const QChar sep = lp::pathSeparator();
    const QStringList parti = nativo.split(sep);
    QString risultato = parti.front();   // empty for an absolute path
    for (qsizetype i = 1; i < parti.size(); ++i) {
        const QString parte = parti[i];
        const QString cartella = risultato.isEmpty() ? QString(sep) : risultato;
        QString scelta = parte;
        if (!parte.isEmpty() && !QFileInfo::exists(cartella + sep + parte)) {
            const QStringList voci = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& voce : voci)
                if (voce.compare(parte, Qt::CaseInsensitive) == 0) {
                    // Without a match the part stays as written, so the path of a file still to be
                    // created passes through.
                    scelta = voce;
                    break;
                }
        }
        risultato += sep + scelta;
    }
    return risultato;
}

} // namespace pagine
