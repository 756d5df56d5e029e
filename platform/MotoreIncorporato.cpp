/*
 * Derives, writes and applies the engine configuration of one suite folder. Both the writing and
 * the applying function take their paths from configurazioneMotore, so they agree on where
 * everything lies. Applying passes the paths on through environment variables, and it takes effect
 * only once a firebird.conf exists in the folder.
 */
#include "platform/MotoreIncorporato.h"

#include "platform/Paths.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMotore, "lottipel.engine")

namespace lp {

namespace {
const char* const Contenuto =
    "# Embedded engine of the suite: several programs share one database file.\n"
    "ServerMode = SuperClassic\n";

// True only when every byte was accepted and flushed; an existing file is replaced.
bool scrivi(const QString& file, const QByteArray& righe)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(righe) == righe.size() && f.flush();
}
} // namespace

ConfigurazioneMotore configurazioneMotore(const QString& cartellaSuite)
{
    const QString radice = joinPath(cartellaSuite, QStringLiteral("firebird"));
    return {radice, joinPath(radice, QStringLiteral("lock"))};
}

bool scriviConfigurazioneMotore(const QString& cartellaSuite)
{
    // The lock folder lies inside the configuration folder, so creating it with its parents makes
    // both.
    const ConfigurazioneMotore c = configurazioneMotore(cartellaSuite);
    if (!forceDirectories(c.blocchi))
        return false;
    // Every user of the suite writes lock files there.
    QFile::setPermissions(c.blocchi, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // A folder name is written between single quotes, each of its own quotes as '\''.
    auto quotato = [](QString testo) { return u'\'' + testo.replace(u'\'', QStringLiteral("'\\''")) + u'\''; };
    const QString ambiente = QStringLiteral("# . this file, then isql-fb works on the suite's databases with its programs.\n"
                                            "export FIREBIRD=%1\nexport FIREBIRD_LOCK=%2\n")
                                 .arg(quotato(c.radice), quotato(c.blocchi));
    // Writing stops at the first file that fails. encodeName turns the folder names into the bytes
    // the file system uses for them.
    return scrivi(joinPath(c.radice, QStringLiteral("firebird.conf")), Contenuto)
        && scrivi(joinPath(c.radice, QStringLiteral("databases.conf")), QByteArray())
        && scrivi(joinPath(c.radice, QStringLiteral("ambiente.sh")), QFile::encodeName(ambiente));
}

bool applicaConfigurazioneMotore(const QString& cartellaSuite)
{
    // A variable set to an empty text counts as not set.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return false;
    const ConfigurazioneMotore c = configurazioneMotore(cartellaSuite);
    if (!fileExists(joinPath(c.radice, QStringLiteral("firebird.conf"))))
        return false;
    qputenv("FIREBIRD", QFile::encodeName(toNativeSeparators(c.radice)));
    // A lock folder already chosen in the environment is kept, even though FIREBIRD now points at
    // the suite.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(toNativeSeparators(c.blocchi)));
    qCInfo(lcMotore).noquote() << "motore incorporato della suite:" << c.radice;
    return true;
}

} // namespace lp
