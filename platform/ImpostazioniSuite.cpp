/*
 * Finds the suite's settings file and database password, a non-empty environment variable winning
 * over the default in both cases; without an argument, passwordDatabase uses the file that
 * fileImpostazioniSuite picks.
 */
#include "platform/ImpostazioniSuite.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/CartellaProgramma.h"

namespace lp {

QString fileImpostazioniSuite()
{
    const QString indicato = qEnvironmentVariable("PLEMORA_INI");
    if (!indicato.isEmpty())
        return indicato;
    return joinPath(cartellaProgramma(), QStringLiteral("plemora.ini"));
}

QString passwordDatabase(const QString& fileImpostazioni)
{
    // When this variable is set, the settings file is not read.
    const QString indicata = qEnvironmentVariable("LOTTIPEL_DB_PASSWORD");
    if (!indicata.isEmpty())
        return indicata;
    return IniFile(fileImpostazioni).readString(QStringLiteral("Database"), QStringLiteral("Password"));
}

QString passwordDatabase() { return passwordDatabase(fileImpostazioniSuite()); }

} // namespace lp
