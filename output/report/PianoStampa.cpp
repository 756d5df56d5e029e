/*
 * Works out the paths and title of a print and moves the six print settings between the settings
 * file and ImpostazioniStampa. The path functions only join text to P, so the result of
 * DirectoryProgrammaStampa is meant to be passed to them. Reading fills a default for a missing
 * key; writing first tests the texts against the code page, then stores the keys in the same
 * company section.
 */
#include "output/report/PianoStampa.h"

#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/InOutError.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace lp {

QString DirectoryProgrammaStampa(const QString& directoryBin, const QString& directoryCorrente)
{
    // With the current directory "D:\Dati" an empty directoryBin gives "D:\Dati\". Another text is
    // returned as it stands, with no separator added, so it must already end in one: "C:\LP" would
    // lead to "C:\LPReport".
    if (directoryBin.isEmpty() || directoryBin == QLatin1String("C:\\WINDOWS"))
        return directoryCorrente + QLatin1Char('\\');
    return directoryBin;
}

int LimitaLunghezzaMassimaDato(int lunghezza) { return std::clamp(lunghezza, 45, 100); }

QString TitoloStampa(const QString& ditta, const QString& tabella, const QDate& oggi)
{
    return QStringLiteral("Ditta: ") + ditta + QStringLiteral(" Tabella: ") + tabella + QStringLiteral("  Data: ")
           + dateToStr(oggi);
}

QString CartellaReport(const QString& p) { return p + QStringLiteral("Report"); }
QString ReportLSTNominato(const QString& p, const QString& nome) { return p + QStringLiteral("Report\\") + nome + QStringLiteral(".lst"); }
// This name and the next differ only in the case of the extension. On a file system that tells
// case apart, a definition stored through ScriviDefinizione goes to whichever spelling already
// exists.
QString KBXTempDaGenerare(const QString& p) { return p + QStringLiteral("Report\\KBXTemp.Lst"); }
QString KBXTempDaStampare(const QString& p) { return p + QStringLiteral("Report\\KBXTemp.lst"); }
QString ModelloCrystal(const QString& p, const QString& nome) { return p + QStringLiteral("report\\") + nome + QStringLiteral(".rpt"); }

ImpostazioniStampa LeggiImpostazioniStampa(const QString& fileImpostazioni, const QString& ditta)
{
    const IniFile ini(fileImpostazioni);
    ImpostazioniStampa i;
    // The number of lines stays text here and is not checked to be a number, so whoever uses it
    // has to convert it and deal with a bad value.
    i.RigheStampaQuery = ini.readString(ditta, QStringLiteral("RigheStampaQuery"), QStringLiteral("50"));
    i.ReportQuery = ini.readString(ditta, QStringLiteral("ReportQuery"));
    i.NoteStampaDefault = ini.readString(ditta, QStringLiteral("NoteStampaDefault"));
    i.StampaMemoEstesi = ini.readString(ditta, QStringLiteral("StampaMemoEstesi"), QStringLiteral("No"));
    i.TipoStampa = ini.readInteger(ditta, QStringLiteral("TipoStampa"), 0);
    i.OrientamentoStampa = ini.readInteger(ditta, QStringLiteral("OrientamentoStampa"), 0);
    return i;
}

void ScriviImpostazioniStampa(const QString& fileImpostazioni, const QString& ditta, const ImpostazioniStampa& i)
{
    // Every text is checked first: a refused one leaves the section as it was.
    for (const QString& testo : {i.RigheStampaQuery, i.ReportQuery, i.NoteStampaDefault, i.StampaMemoEstesi})
        if (fromWin1252(toWin1252(testo)) != testo)
            throw InOutError(fileImpostazioni,
                             QStringLiteral("Il testo \"%1\" contiene caratteri che il file delle impostazioni \"%2\" "
                                            "non può contenere")
                                 .arg(testo, fileImpostazioni));
    IniFile ini(fileImpostazioni);
    // The chain stops at the first key that cannot be written, and the keys after it are not
    // attempted; a single failure is enough to raise the error below.
    const bool scritte = ini.writeString(ditta, QStringLiteral("RigheStampaQuery"), i.RigheStampaQuery)
                         && ini.writeString(ditta, QStringLiteral("ReportQuery"), i.ReportQuery)
                         && ini.writeString(ditta, QStringLiteral("NoteStampaDefault"), i.NoteStampaDefault)
                         && ini.writeString(ditta, QStringLiteral("StampaMemoEstesi"), i.StampaMemoEstesi)
                         && ini.writeInteger(ditta, QStringLiteral("TipoStampa"), i.TipoStampa)
                         && ini.writeInteger(ditta, QStringLiteral("OrientamentoStampa"), i.OrientamentoStampa);
    if (!scritte)
        throw InOutError(fileImpostazioni, QStringLiteral("Impossibile salvare le impostazioni di stampa nel file \"%1\"")
                                               .arg(fileImpostazioni));
}

} // namespace lp
