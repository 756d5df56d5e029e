/*
 * Builds a demo suite once per number of lots, copies it for each SuiteLotti and loads the lot
 * library for that copy. The constructor corrects the paths in the copied user database, sets the
 * environment and settings, then resolves the entry; a failed template, copy or load ends it early
 * with m_show null and a text in m_errore. apri calls the entry and finds the new window among the
 * visible ones. After suServer, statements on the company database go through the server.
 */
#include "tests/lotwindow/SuiteLotti.h"

#include "tests/support/TempDatabase.h"
#include "platform/db/SqlStatement.h"
#include "suite/LibreriaPerNome.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/entry/SuiteFolder.h"
#include "tools/SuiteDemo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <map>
#include <memory>

namespace lptest {

namespace {
// Runs statements on a database, on a connection of the test's own, and commits them.
void eseguiSu(const QString& database, const QStringList& sql, const QStringList& parametri = connectionParams())
{
    lp::Database db;
    db.databaseName = database;
    db.params = parametri;
    db.open();
    execCommitted(db, sql);
}
} // namespace

namespace {
bool copiaCartella(const QString& da, const QString& a)
{
    if (!QDir().mkpath(a))
        return false;
    for (const QFileInfo& voce : QDir(da).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString destinazione = QDir(a).filePath(voce.fileName());
        // A folder is copied by recursion, a file by QFile::copy, which refuses to overwrite; the
        // first failure stops the copy and leaves what was already made.
        if (voce.isDir() ? !copiaCartella(voce.filePath(), destinazione) : !QFile::copy(voce.filePath(), destinazione))
            return false;
    }
    return true;
}

// One demo suite per number of lots and per test process; every test works on a copy of it.
QString modello(int lotti, QString& errore)
{
    // Static, so the templates last until the process ends and later tests pay for a copy alone.
    static std::map<int, std::unique_ptr<QTemporaryDir>> modelli;
    auto& dir = modelli[lotti];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        demo::OpzioniSuite opzioni;
        opzioni.cartella = dir->filePath(QStringLiteral("suite"));
        opzioni.lotti = lotti;
        opzioni.cartellaProgrammi = QCoreApplication::applicationDirPath();
        if (!demo::creaSuiteDemo(opzioni, errore)) {
            // Back to null, so the next call with this number tries again instead of returning a
            // half-made suite.
            dir.reset();
            return QString();
        }
    }
    return dir->filePath(QStringLiteral("suite"));
}
} // namespace

SuiteLotti::SuiteLotti(int lotti)
{
    const QString suite = m_dir.filePath(QStringLiteral("suite"));
    const QString origine = modello(lotti, m_errore);
    if (origine.isEmpty())
        return;
    if (!copiaCartella(origine, suite)) {
        m_errore = QStringLiteral("cannot copy the demo suite");
        return;
    }
    // The users' parameters name the files of the suite they were made in.
    eseguiSu(QDir(suite).filePath(QStringLiteral("user/user.fdb")),
             {QStringLiteral("UPDATE TABPLEMORA SET VALORE = REPLACE(VALORE, '%1', '%2')").arg(origine, suite)});
    m_hostDir.set(suite.toLocal8Bit());
    m_settings.use(QDir(suite).filePath(QStringLiteral("plemora.ini")));
    if (!lp::caricaLibreriaPerNome(m_library, QStringLiteral("LottiPel.dll"), suite)) {
        m_errore = m_library.errorString();
        return;
    }
    // pronta() looks at this pointer alone.
    m_show = m_library.resolveAs<Show>("ShowLottiPelFormX");
}

SuiteLotti::~SuiteLotti()
{
    // The windows go first, while the library is still loaded and the environment they were opened
    // in still holds.
    chiudiTutte();
    m_password.restore();
    m_settings.restore();
    m_hostDir.restore();
}

bool SuiteLotti::suServer() { return suServer(testServer(), testPassword()); }

bool SuiteLotti::suServer(const QString& server, const QString& password)
{
    if (server.isEmpty())
        return false;
    QFile ini(QFileInfo(archivio()).dir().filePath(QStringLiteral("dati.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // For server "localhost/PORT" the first setting reads "Nome Server=localhost/PORT"; Alias is
    // the full path of the copied database.
    ini.write(QStringLiteral("[CONFIG]\r\nNome Server=%1\r\nAlias=%2\r\n").arg(server, archivio()).toLocal8Bit());
    ini.close();
    m_password.set(password.toUtf8());
    // Set after the file is written: a failed open above leaves the statements on the local
    // database.
    m_server = server;
    m_parametri = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password};
    return true;
}

void SuiteLotti::cambiaPasswordServer(const QString& nuova)
{
    // Runs with the old password, so m_parametri may change only after it.
    esegui({QStringLiteral("ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp").arg(nuova)});
    m_parametri = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + nuova};
}

QString SuiteLotti::nomeArchivio() const
{
    // Gives "server:path" behind a server, the bare path otherwise.
    return m_server.isEmpty() ? archivio() : m_server + QLatin1Char(':') + archivio();
}

QString SuiteLotti::archivio() const { return m_dir.filePath(QStringLiteral("suite/dati/ALFA/archivio.fdb")); }

QList<QWidget*> SuiteLotti::finestre()
{
    QList<QWidget*> aperte;
    // Hidden windows do not count, so one that is closed but not yet deleted is left out.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("LottiPelForm"))
            aperte << w;
    return aperte;
}

void SuiteLotti::chiudiTutte()
{
    // A window left inserting or editing refuses to close: its user cancels first.
    ModalScript watcher(ModalScript::Watching);
    for (QWidget* w : finestre()) {
        if (w->close())
            continue;
        if (auto* annulla = w->findChild<QPushButton*>(QStringLiteral("ButtonAnnulla")); annulla && annulla->isVisible())
            annulla->click();
        w->close();
    }
    // Runs the pending deletions now, without waiting for a return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* SuiteLotti::apri(int utente, int idFinestra)
{
    // UPDATE OR INSERT lets the same window be opened again without a duplicate key.
    eseguiSu(m_dir.filePath(QStringLiteral("suite/user/user.fdb")),
            {QStringLiteral("UPDATE OR INSERT INTO VELCALOGFUNZ (IDFINESTRA, FUNZIONE, UTENTE)"),
             QStringLiteral("VALUES (%1, 'LottiPel', %2)").arg(idFinestra).arg(utente)});
    // The new window is known by its absence from this list; null comes back when the entry
    // returns nonzero or no further window shows.
    const QList<QWidget*> prima = finestre();
    if (m_show(utente, idFinestra) != 0)
        return nullptr;
    for (QWidget* w : finestre())
        if (!prima.contains(w))
            return w;
    return nullptr;
}

QStringList SuiteLotti::righe(const QStringList& sql)
{
    return queryRows(nomeArchivio(), sql, m_server.isEmpty() ? connectionParams() : m_parametri);
}
void SuiteLotti::esegui(const QStringList& sql) { eseguiSu(nomeArchivio(), sql, m_server.isEmpty() ? connectionParams() : m_parametri); }
QStringList SuiteLotti::righeUtenti(const QStringList& sql)
{
    // The user database is read by its path even after suServer.
    return queryRows(m_dir.filePath(QStringLiteral("suite/user/user.fdb")), sql);
}

} // namespace lptest
