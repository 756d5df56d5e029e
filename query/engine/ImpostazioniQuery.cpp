/*
 * Reads folders and single values from one section of a settings file, which is opened anew at
 * each call, so nothing is kept in between.
 */
#include "query/engine/ImpostazioniQuery.h"

#include "platform/IniFile.h"

namespace query {

CartelleQuery LeggiCartelle(const QString& fileIni, const QString& sezione, const QString& directoryLavoro,
                            const QString& directoryBin)
{
    const lp::IniFile ini(fileIni);
    CartelleQuery c{directoryLavoro, directoryBin};
    // Each folder is decided on its own: with "D:\Lavoro" and an empty bin folder, the first is
    // kept and only the second is looked up.
    if (c.directoryLavoro.isEmpty())
        c.directoryLavoro = ini.readString(sezione, QStringLiteral("Directory di lavoro"), QStringLiteral("C:\\WINDOWS"));
    if (c.directoryBin.isEmpty())
        c.directoryBin = ini.readString(sezione, QStringLiteral("Directory bin"), QStringLiteral("C:\\WINDOWS"));
    return c;
}

QString CaricaParametro(const QString& fileIni, const QString& sezione, const QString& chiave)
{
    return lp::IniFile(fileIni).readString(sezione, chiave);
}

} // namespace query
