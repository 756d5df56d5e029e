/*
 * Builds a demo suite on disk, swaps its company database for a copy of the benchmark's lot table,
 * and points the process at the suite through environment variables. lotSuite must have returned a
 * suite before prepareHost runs, because prepareHost opens the users database inside it.
 */
#include "bench/support/LotSuite.h"

#include "bench/support/BenchSupport.h"
#include "platform/db/Database.h"
#include "tests/support/CompanyFixture.h"
#include "tools/SuiteDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace bench {

QString usersDatabase(const QString& suite) { return QDir(suite).filePath(QStringLiteral("user/user.fdb")); }

QString lotSuite(const QString& folder, long rows, const QString& lotTable)
{
    const QString suite = QDir(folder).filePath(QStringLiteral("suite-%1").arg(rows));
    const QString company = QDir(suite).filePath(QStringLiteral("dati/ALFA/archivio.fdb"));
    // A suite counts as ready when both databases exist; lotTable is not compared with the copy
    // made earlier.
    if (QFile::exists(company) && QFile::exists(usersDatabase(suite)))
        return suite;
    std::printf("creating the suite %s on %ld lots...\n", qPrintable(suite), rows);
    std::fflush(stdout);
    const bool made = inChild<bool>([&] {
        const auto app = offscreenApplication("suite");
        demo::OpzioniSuite options;
        options.cartella = suite;
        // The 30 demo lots go away with the company's database, which lotTable replaces below.
        options.lotti = 30;
        options.cartellaProgrammi = QCoreApplication::applicationDirPath();
        QString error;
        if (!demo::creaSuiteDemo(options, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        // The company's database becomes the benchmark's lot table, with its permissions.
        const QFile::Permissions permissions = QFile(company).permissions();
        // The permissions were read before the remove, because the copy would otherwise carry
        // those of lotTable.
        return QFile::remove(company) && QFile::copy(lotTable, company) && QFile(company).setPermissions(permissions);
    });
    return made ? suite : QString();
}

void prepareHost(const QString& suite, int user, int windowId)
{
    qputenv("LOTTIPEL_HOST_DIR", suite.toLocal8Bit());
    qputenv("PLEMORA_INI", QDir(suite).filePath(QStringLiteral("plemora.ini")).toLocal8Bit());
    lp::Database db;
    db.databaseName = usersDatabase(suite);
    db.params = connectionParams();
    db.open();
    // Without a MATCHING clause Firebird looks for the row by primary key, so a row already there
    // is updated instead of refused.
    lptest::execCommitted(db, {QStringLiteral("UPDATE OR INSERT INTO VELCALOGFUNZ (IDFINESTRA, FUNZIONE, UTENTE)"),
                               QStringLiteral("VALUES (%1, 'LottiPel', %2)").arg(windowId).arg(user)});
}

} // namespace bench
