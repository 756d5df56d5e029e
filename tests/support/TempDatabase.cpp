/*
 * Supplies the names, login and command-line access through which a test reaches its own Firebird
 * file. The server prefix is used only if the object was built for it and the environment names a
 * server; otherwise the bare path is the database name. The connection parameters and isql log in
 * with the same user and password.
 */
#include "tests/support/TempDatabase.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace lptest {

QString testServer() { return qEnvironmentVariable("LOTTIPEL_TEST_SERVER"); }

QString testPassword()
{
    const QString p = qEnvironmentVariable("LOTTIPEL_TEST_PASSWORD");
    return p.isEmpty() ? QStringLiteral("masterkey") : p;
}

QStringList connectionParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + testPassword()};
}

TempDatabase::TempDatabase(const QString& fileName, bool viaServer)
    : m_fileName(fileName), m_viaServer(viaServer)
{
    // Other accounts get access too, because a server process under its own user must be able to
    // create and write the file here.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QString TempDatabase::path() const { return QDir(m_dir.path()).filePath(m_fileName); }

QString TempDatabase::databaseName() const
{
    if (m_viaServer && !testServer().isEmpty())
        return testServer() + QLatin1Char(':') + path();
    return path();
}

QString TempDatabase::isql(const QString& script) const
{
    QProcess p;
    QStringList args{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                     QStringLiteral("-password"), testPassword(), databaseName()};
    p.start(QStringLiteral("isql-fb"), args);
    p.write(script.toLatin1());
    // End of input tells isql that the script is complete; without it the process would wait for
    // more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace lptest
