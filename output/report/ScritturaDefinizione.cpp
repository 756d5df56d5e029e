/*
 * Stores report definitions on disk and records in StatoReportQuery what was stored.
 * ScriviDefinizione does the work for both kinds of definition: it converts the lines to bytes,
 * resolves the path against the letter case found on disk, creates the folder if needed and
 * replaces the file in one step. The two functions that take a state change it only after that has
 * succeeded, since a failure leaves them by exception.
 */
#include "output/report/ScritturaDefinizione.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/InOutError.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace lp {

QByteArray ByteDefinizione(const QStringList& righe)
{
    QByteArray byte;
    for (const QString& riga : righe) {
        const QByteArray b = toWin1252(riga);
        // Converting back and comparing finds the characters the code page lacks, since they do
        // not survive the round trip.
        if (fromWin1252(b) != riga)
            throw Error(QStringLiteral("La riga \"%1\" del report contiene caratteri che il report non può "
                                       "rappresentare").arg(riga));
        byte += b;
        byte += "\r\n";
    }
    return byte;
}

QString PercorsoSenzaMaiuscole(const QString& percorso)
{
    const QString nativo = toNativeSeparators(percorso);
    const QChar sep = pathSeparator();
    QStringList parti = nativo.split(sep);
    QString risultato;
    qsizetype inizio = 0;
    // A relative path has no root to copy, so its first part is looked up like the others, in the
    // current directory.
    if (QDir::isAbsolutePath(nativo)) {
        // The root ("" before the first "/", or a drive "C:") stays as written.
        risultato = parti.value(0) + sep;
        inizio = 1;
    }
    bool esiste = true;
    for (qsizetype i = inizio; i < parti.size(); ++i) {
        QString parte = parti[i];
        // Empty parts, from doubled or trailing separators, and the dot parts are copied without a
        // lookup.
        if (esiste && !parte.isEmpty() && parte != QLatin1String(".") && parte != QLatin1String("..")) {
            const QDir cartella(risultato.isEmpty() ? QStringLiteral(".") : risultato);
            // A name that exists exactly as written wins, even when another one differs from it
            // only by case. The folder is listed only when this test fails.
            if (!QFileInfo::exists(cartella.filePath(parte))) {
                const QStringList voci = cartella.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
                QString trovata;
                // The first entry that matches without regard to case is taken: with "report" on
                // disk, "Report\KBXTemp.Lst" continues inside "report".
                for (const QString& voce : voci)
                    if (voce.compare(parte, Qt::CaseInsensitive) == 0) {
                        trovata = voce;
                        break;
                    }
                // Once a part is not found nothing below it can exist, so the remaining parts are
                // kept as written without further lookups.
                if (trovata.isEmpty())
                    esiste = false;
                else
                    parte = trovata;
            }
        }
        risultato += parte;
        if (i + 1 < parti.size())
            risultato += sep;
    }
    return risultato;
}

void ScriviDefinizione(const QString& percorso, const QStringList& righe)
{
    // The conversion comes before any change on disk, so a line that cannot be represented raises
    // its error without creating the folder.
    const QByteArray byte = ByteDefinizione(righe);
    const QString file = PercorsoSenzaMaiuscole(percorso);
    const QString cartella = excludeTrailingSeparator(extractFilePath(file));
    // An empty folder means the path is a bare file name, which goes to the current directory.
    // mkdir creates only the last level and fails when the parent is missing.
    if (!cartella.isEmpty() && !directoryExists(cartella) && !QDir().mkdir(cartella))
        throw InOutError(cartella, QStringLiteral("Impossibile creare la cartella dei report \"%1\"").arg(cartella));
    if (QFileInfo(file).isDir())
        throw InOutError(file, QStringLiteral("Impossibile scrivere il report \"%1\": è una cartella").arg(file));
    // Until commitWhole succeeds the data is in a temporary file, which QSaveFile discards when it
    // is destroyed without a commit.
    QSaveFile uscita(file);
    QString perche;
    if (!openForWriting(uscita, &perche) || !writeWhole(uscita, byte, &perche) || !commitWhole(uscita, &perche))
        throw InOutError(file, QStringLiteral("Impossibile scrivere il report \"%1\": %2").arg(file, perche));
}

void CreaFileLSTAvanzato(const QString& percorso, const DatiReportLST& dati, const OpzioniReportLST& opzioni,
                         StatoReportQuery& stato)
{
    // The two-argument overload only computes the lines and CiSonoTotali; this one adds the
    // writing and the state.
    const DefinizioneLST definizione = CreaFileLSTAvanzato(dati, opzioni);
    ScriviDefinizione(percorso, definizione.righe);
    stato.CiSonoTotali = definizione.CiSonoTotali;
    stato.ReportAggiornato = true;
    stato.TipoStampaCorrente = 0;
}

void CreaFileLSTStandard(const QString& percorso, const FontStampa& font, StatoReportQuery& stato)
{
    // CiSonoTotali is not touched here and keeps the value of the last advanced definition, so it
    // has a meaning only while TipoStampaCorrente is 0.
    ScriviDefinizione(percorso, CreaFileLSTStandard(font));
    stato.ReportAggiornato = true;
    stato.TipoStampaCorrente = 1;
}

} // namespace lp
