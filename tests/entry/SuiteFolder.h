#pragma once
// A suite installed in a temporary folder for one test: the program folder (LOTTIPEL_HOST_DIR
// points at it while the object lives) with its "user" folder and users database, and company
// databases under "dati".

#include "tests/support/EnvironmentScope.h"
#include "tests/support/SettingsFileScope.h"
#include "tests/support/TempDatabase.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lptest {

class SuiteFolder {
public:
    SuiteFolder();
    ~SuiteFolder();
    SuiteFolder(const SuiteFolder&) = delete;
    SuiteFolder& operator=(const SuiteFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString usersDatabase() const;

    // user/user.fdb with the suite's users tables.
    void createUsersDatabase();
    void execUsers(const QStringList& sql) const;
    void addUser(int code, const QString& name, const QString& company) const;
    void addParameter(int user, const QString& company, const QString& name, const QString& value) const;
    // Rows of a query on the users database, their columns joined by blanks.
    QStringList usersRows(const QStringList& sql) const;

    // dati/<folder>/archivio.fdb with the company tables and a dati.ini; returns the file's path.
    QString createCompany(const QString& folder) const;

private:
    QTemporaryDir m_dir;
    EnvironmentScope m_hostDir{"LOTTIPEL_HOST_DIR"};
    SettingsFileScope m_settings;
};

// Rows of a query on any database (connected with those parameters), their columns joined by
// blanks.
QStringList queryRows(const QString& databaseName, const QStringList& sql,
                      const QStringList& params = connectionParams());

} // namespace lptest
