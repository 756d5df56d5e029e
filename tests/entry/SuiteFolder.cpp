/*
 * Builds a throwaway program folder and fills it with Firebird databases a test can seed and
 * query. The constructor points the environment at the folder, so it comes before any call under
 * test. The users database file must exist before addUser, addParameter or usersRows run, whether
 * createUsersDatabase or the tested code made it. Each helper opens a connection of its own, so
 * queryRows sees only what others have committed.
 */
#include "tests/entry/SuiteFolder.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/TempDatabase.h"
#include "tools/SchemaArchivi.h"

#include <QDir>
#include <QFile>

namespace lptest {

namespace {
// Makes an SQL string literal: inner apostrophes are doubled, so L'ARTE becomes 'L''ARTE' and does
// not end the literal early.
QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'\'', QLatin1String("''"));
    return u'\'' + doubled + u'\'';
}
} // namespace

SuiteFolder::SuiteFolder()
{
    // QTemporaryDir gives rights to the owner alone; a database server running under another
    // account must also enter and write here.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    m_hostDir.set(QFile::encodeName(m_dir.path()));
    m_settings.use(QDir(m_dir.path()).filePath(QStringLiteral("plemora.ini")));
    // The suite's databases are opened with the suite's password; this run's server has its own.
    qputenv("LOTTIPEL_DB_PASSWORD", testPassword().toUtf8());
}

SuiteFolder::~SuiteFolder() = default;

QString SuiteFolder::usersDatabase() const { return QDir(path()).filePath(QStringLiteral("user/user.fdb")); }

void SuiteFolder::createUsersDatabase()
{
    QDir(path()).mkpath(QStringLiteral("user"));
    createDatabaseFile(usersDatabase(), schema::usersDatabase());
}

void SuiteFolder::execUsers(const QStringList& sql) const
{
    lp::Database db;
    db.databaseName = usersDatabase();
    db.params = connectionParams();
    db.open();
    execCommitted(db, sql);
}

void SuiteFolder::addUser(int code, const QString& name, const QString& company) const
{
    // The two texts go in through one arg call, so a "%3" inside a name stays as it is instead of
    // being filled with the company.
    execUsers({QStringLiteral("INSERT INTO UTENTI (CODICE, NOMEUTENTE, DITTA) VALUES (%1, %2, %3)")
                   .arg(code)
                   .arg(quoted(name), quoted(company))});
}

void SuiteFolder::addParameter(int user, const QString& company, const QString& name, const QString& value) const
{
    execUsers({QStringLiteral("INSERT INTO TABPLEMORA (UTENTE, INTESTAZIONE, PARAMETRO, VALORE) VALUES (%1, %2, %3, %4)")
                   .arg(user)
                   .arg(quoted(company), quoted(name), quoted(value))});
}

QStringList queryRows(const QString& databaseName, const QStringList& sql, const QStringList& params)
{
    lp::Database db;
    db.databaseName = databaseName;
    db.params = params;
    db.open();
    // Declared after the connection, the transaction and then the statement are destroyed before
    // it.
    lp::Transaction tr(&db);
    lp::SqlStatement st(&db, &tr);
    st.sql = sql;
    st.execQuery();
    QStringList out;
    for (; !st.eof(); st.next()) {
        QStringList values;
        for (int i = 0; i < st.fieldCount(); ++i)
            values << st.value(i).toString();
        // A row holding 1 and ALFA becomes "1 ALFA"; a query without rows gives an empty list.
        out << values.join(u' ');
    }
    return out;
}

QStringList SuiteFolder::usersRows(const QStringList& sql) const { return queryRows(usersDatabase(), sql); }

QString SuiteFolder::createCompany(const QString& folder) const
{
    QDir(path()).mkpath(QStringLiteral("dati/") + folder);
    const QString file = QDir(path()).filePath(QStringLiteral("dati/") + folder + QStringLiteral("/archivio.fdb"));
    createDatabaseFile(file, schema::companyDatabase());
    QFile ini(QDir(path()).filePath(QStringLiteral("dati/") + folder + QStringLiteral("/dati.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[CONFIG]\r\nNome Server=\r\nAlias=\r\nPercorsoDatabase=\r\n");
    return file;
}

} // namespace lptest
