#pragma once
// A Firebird database file in a temporary folder, created for one test and removed after it.
// With a server set (LOTTIPEL_TEST_SERVER, e.g. "localhost" or "localhost/3051") the same file
// is reached through the server on loopback.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lptest {

// The connection parameter lines of the test databases.
QStringList connectionParams();
QString testPassword();
// Server prefix from the environment, empty for the embedded engine.
QString testServer();

class TempDatabase {
public:
    explicit TempDatabase(const QString& fileName = QStringLiteral("test.fdb"), bool viaServer = false);
    QString folder() const { return m_dir.path(); }
    QString path() const;           // file path
    QString databaseName() const;   // path, or server + ":" + path
    // Runs SQL through the client library's isql, as a second, independent client would.
    QString isql(const QString& script) const;

private:
    QTemporaryDir m_dir;
    QString m_fileName;
    bool m_viaServer;
};

} // namespace lptest
