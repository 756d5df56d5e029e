/*
 * Builds the surroundings of an export test in the constructor and undoes them in the destructor.
 */
#include "tests/exportui/CartellaEsportazione.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace exportuitest {

CartellaEsportazione::CartellaEsportazione() : m_precedente(QDir::currentPath())
{
    if (!m_cartella.isValid())
        return;
    m_uscita = m_cartella.path() + QStringLiteral("/out/");
    m_impostazioni = m_cartella.path() + QStringLiteral("/plemora.ini");
    m_file.use(m_impostazioni);
    // The order counts: a step that fails stops the rest, so the current folder changes last, once
    // the output folder and settings exist.
    m_pronta = QDir().mkpath(m_uscita) && imposta() && QDir::setCurrent(m_cartella.path());
}

CartellaEsportazione::~CartellaEsportazione()
{
    // Runs before the members are destroyed, so the process has left the temporary folder when
    // QTemporaryDir deletes it.
    QDir::setCurrent(m_precedente);
    // A test may have taken the write permission of the output folder away.
    QFile(m_uscita).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool CartellaEsportazione::imposta(const std::map<QString, QString>& chiavi)
{
    // writeString sets single keys; without the removal, those of an earlier call would remain.
    QFile::remove(m_impostazioni);
    lp::IniFile ini(m_impostazioni);
    bool scritto = ini.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory di lavoro"), m_cartella.path() + u'/') &&
                   ini.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory tabelle temporanee"), m_uscita);
    for (const auto& [chiave, valore] : chiavi)
        scritto = scritto && ini.writeString(QStringLiteral("ALFA"), chiave, valore);
    return scritto;
}

} // namespace exportuitest
