/*
 * Builds a suite folder that programs can run from, and provides the helpers that open, share and
 * empty one. creaCartellaSuite drives the work in a fixed order: folders, programs and templates,
 * plemora.ini, engine configuration, the dati.ini files, then the users database. The order
 * matters because creaDatabaseSuite reads its password back from the plemora.ini written earlier.
 * Most steps report failure through a false result and the text in errore, while database creation
 * raises DatabaseError, which creaCartellaSuite turns into the same form. A failure leaves what
 * was already made in place.
 */
#include "tools/CartellaSuite.h"

#include "platform/GroupAccess.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/DatabaseError.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/MotoreIncorporato.h"
#include "services/TabScript.h"
#include "tools/SchemaArchivi.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace installazione {

namespace {

QString dentro(const QString& cartella, const QString& relativo) { return lp::joinPath(cartella, relativo); }

// Runs one statement in a transaction of its own and commits it, so rows written by earlier calls
// stay when a later call raises.
void esegui(lp::Database& db, const QStringList& sql, const std::vector<std::pair<QString, QVariant>>& parametri)
{
    lp::Transaction tr(&db);
    tr.start();
    lp::SqlStatement st(&db, &tr);
    st.sql = sql;
    for (const auto& [nome, valore] : parametri)
        st.setParam(nome, valore);
    st.execQuery();
    tr.commit();
}

// dati.ini beside a database: every key present; a database on a server is reached through
// "Nome Server" and "Alias".
bool scriviDatiIni(const QString& cartella, const IndirizzoDatabase& indirizzo)
{
    // An address without a server leaves "Alias" empty too: the path of a local file is not
    // recorded here but in the users' "Archivio" parameter, which creaDatabaseUtenti writes.
    lp::IniFile ini(dentro(cartella, QStringLiteral("dati.ini")));
    const std::pair<const char*, QString> chiavi[] = {
        {"Nome Server", indirizzo.server},
        {"Alias", indirizzo.server.isEmpty() ? QString() : indirizzo.percorso},
        {"PercorsoDatabase", QString()},
        {"Percorso Nel Server", QString()},
        {"Lettera Disco Server", QString()},
    };
    bool ok = true;
    // The write stands before "&& ok", so the remaining keys are still written after one has
    // failed, and the failure is still returned.
    for (const auto& [chiave, valore] : chiavi)
        ok = ini.writeString(QStringLiteral("CONFIG"), QString::fromLatin1(chiave), valore) && ok;
    return ok;
}

// The suite's programs, beside the host: the host, the library and every library the program loads
// by name ("Brenix.dll", "crpe32.dll", "Halvorin.dll", "Plivacon.dll"); then those a build may not
// have made yet ("CM32L6.DLL"), left out when missing as an installation without them is.
const char* const ProgrammiSuite[] = {"lottipel-host", "liblottipel.so", "libBrenix.so",
                                      "libcrpe32.so",  "libHalvorin.so", "libPlivacon.so"};
const char* const ProgrammiFacoltativi[] = {"libCM32L6.so"};

bool copiaFile(const QString& sorgente, const QString& destinazione, QString& errore)
{
    // QFile::copy does not overwrite: it fails when the destination exists. That suits a folder
    // creaCartellaSuite has found missing or empty.
    if (!QFile::copy(sorgente, destinazione)) {
        errore = QStringLiteral("impossibile copiare %1 in %2").arg(sorgente, destinazione);
        return false;
    }
    return true;
}

bool copiaProgrammi(const QString& da, const QString& a, QString& errore)
{
    // The required programs are checked one at a time just before each is copied, so a missing one
    // can leave its predecessors already in the destination.
    for (const char* programma : ProgrammiSuite) {
        const QString sorgente = dentro(da, QString::fromLatin1(programma));
        if (!QFileInfo(sorgente).isFile()) {
            errore = QStringLiteral("manca %1: costruire prima i programmi della suite").arg(sorgente);
            return false;
        }
        if (!copiaFile(sorgente, dentro(a, QString::fromLatin1(programma)), errore))
            return false;
    }
    for (const char* programma : ProgrammiFacoltativi) {
        const QString sorgente = dentro(da, QString::fromLatin1(programma));
        // A missing optional library is passed over, but one that is there and cannot be copied is
        // still a failure.
        if (QFileInfo(sorgente).isFile() && !copiaFile(sorgente, dentro(a, QString::fromLatin1(programma)), errore))
            return false;
    }
    return true;
}

// The print engine's templates ("report\TEXT.rpt", "report\QGr11N.RPT"): every template of the
// "report" folder beside the programs, into the "report" folder of the suite's "Directory bin".
bool copiaModelli(const QString& da, const QString& a, QString& errore)
{
    const QString origine = dentro(da, QStringLiteral("report"));
    QFileInfoList modelli;
    // The extension is compared without regard to case, since both "rpt" and "RPT" occur; the copy
    // keeps each name as it is spelled. Subfolders are not searched.
    for (const QFileInfo& voce : QDir(origine).entryInfoList(QDir::Files))
        if (voce.suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) == 0)
            modelli.append(voce);
    // An empty or missing folder gives an empty list, and that counts as an error and not as
    // nothing to copy.
    if (modelli.isEmpty()) {
        errore = QStringLiteral("mancano i modelli di stampa in %1: costruire prima crpe32_templates").arg(origine);
        return false;
    }
    for (const QFileInfo& modello : modelli)
        if (!copiaFile(modello.filePath(), dentro(a, modello.fileName()), errore))
            return false;
    return true;
}

// Creates the database first and then adds, for each user, one UTENTI row and three TABPLEMORA
// rows under the user's code and company. Each insert is committed by itself through esegui.
// DatabaseError passes to the caller.
void creaDatabaseUtenti(const OpzioniCartella& o, const QString& cartella)
{
    lp::Database db;
    std::vector<QStringList> tabelle = schema::usersDatabase();
    tabelle.push_back(lp::creazioneTabScript());
    creaDatabaseSuite(db, dentro(cartella, QStringLiteral("user/user.fdb")), cartella, tabelle);

    const QString programmi = lp::includeTrailingSeparator(cartella);
    for (const UtenteSuite& u : o.utenti) {
        esegui(db, {"INSERT INTO UTENTI (CODICE, NOMEUTENTE, DITTA) VALUES (:CODICE, :NOME, :DITTA)"},
               {{"CODICE", u.codice}, {"NOME", u.nome}, {"DITTA", u.ditta}});
        // Stays empty when no company in the options bears the user's company name; the match is
        // exact, letter case included.
        QString archivio;
        for (const DittaSuite& d : o.ditte)
            if (d.nome == u.ditta)
                archivio = archivioDitta(cartella, d);
        const std::pair<const char*, QString> parametri[] = {
            {"Archivio", archivio},
            {"Directory bin", programmi},
            {"Directory tabelle temporanee", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("temp")))},
        };
        for (const auto& [parametro, valore] : parametri)
            esegui(db,
                   {"INSERT INTO TABPLEMORA (UTENTE, INTESTAZIONE, PARAMETRO, VALORE)",
                    "VALUES (:UTENTE, :DITTA, :PARAMETRO, :VALORE)"},
                   {{"UTENTE", u.codice}, {"DITTA", u.ditta}, {"PARAMETRO", QString::fromLatin1(parametro)}, {"VALORE", valore}});
    }
}

// The suite's settings file: the shipped one, then the password when one is given, then one
// section per company.
bool scriviImpostazioni(const OpzioniCartella& o, const QString& cartella)
{
    const QString file = dentro(cartella, QStringLiteral("plemora.ini"));
    // The ":/" path is a Qt resource, read from the program itself when no settings file is given.
    QFile spedito(o.impostazioni.isEmpty() ? QStringLiteral(":/shipped/plemora.ini") : o.impostazioni);
    if (!spedito.open(QIODevice::ReadOnly))
        return false;
    // The shipped settings are copied as bytes, so their comments and layout reach the new file
    // before IniFile changes single keys.
    const QByteArray righe = spedito.readAll();
    QFile impostazioni(file);
    // Created for its owner alone: the group gets it once the suite is shared.
    if (!impostazioni.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || impostazioni.write(righe) != righe.size() || !impostazioni.flush())
        return false;
    // Closed before IniFile works on the same path, so that two open handles do not write one
    // file.
    impostazioni.close();
    lp::IniFile ini(file);
    bool ok = true;
    // Without a password the shipped value stays, and the databases are then created with that
    // one.
    if (!o.password.isEmpty())
        ok = ini.writeString(QStringLiteral("Database"), QStringLiteral("Password"), o.password);
    // The section bears the company's name. Its folder values end with a separator.
    for (const DittaSuite& d : o.ditte) {
        const std::pair<const char*, QString> chiavi[] = {
            {"Directory bin", lp::includeTrailingSeparator(cartella)},
            {"Directory di lavoro", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("lavoro")))},
            {"Directory tabelle temporanee", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("temp")))},
            {"RigheStampaQuery", QStringLiteral("50")},
            {"StampaMemoEstesi", QStringLiteral("No")},
        };
        for (const auto& [chiave, valore] : chiavi)
            ok = ini.writeString(d.nome, QString::fromLatin1(chiave), valore) && ok;
    }
    return ok;
}

// The lot feature's icon: a tanned hide on a light square, at the sizes a window uses.
bool scriviIcona(const QString& file)
{
    QImage icona(32, 32, QImage::Format_ARGB32);
    icona.fill(Qt::transparent);
    QPainter p(&icona);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF2, 0xE6, 0xD0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    // Four curves run from (8, 6) round the hide and back to the same point, so the outline is
    // closed without a further call.
    QPainterPath pelle;
    pelle.moveTo(8, 6);
    pelle.cubicTo(12, 9, 20, 9, 24, 6);
    pelle.cubicTo(27, 12, 25, 20, 27, 26);
    pelle.cubicTo(20, 23, 12, 23, 5, 26);
    pelle.cubicTo(7, 20, 5, 12, 8, 6);
    p.setBrush(QColor(0x8B, 0x5A, 0x2B));
    p.setPen(QPen(QColor(0x5C, 0x3A, 0x1A), 1.2));
    p.drawPath(pelle);
    // Painting must have ended before the image is saved.
    p.end();
    return icona.save(file, "ICO");
}

} // namespace

QStringList programmiSuite()
{
    QStringList programmi;
    for (const char* programma : ProgrammiSuite)
        programmi.append(QString::fromLatin1(programma));
    return programmi;
}

// The host's presence beside the running program decides. Otherwise the path is worked out from
// the program's folder: a program in /usr/bin gives /usr/lib/lottipel. cleanPath only resolves the
// ".." in the text, so the result is not checked for existence.
QString cartellaProgrammiInstallati()
{
    const QString propria = lp::executableFolder();
    if (lp::fileExists(dentro(propria, QStringLiteral("lottipel-host"))))
        return propria;
    return QDir::cleanPath(dentro(propria, QStringLiteral("../lib/lottipel")));
}

QString impostazioniSpediteInstallate()
{
    const QString file = QDir::cleanPath(dentro(lp::executableFolder(), QStringLiteral("../share/lottipel/plemora.ini")));
    // An empty result, passed on as the impostazioni option, makes scriviImpostazioni take the
    // built-in copy.
    return lp::fileExists(file) ? file : QString();
}

IndirizzoDatabase indirizzoDatabase(const QString& database)
{
    // Only the first colon divides. Positions -1 (none), 0 and 1 (a drive letter) leave the text
    // whole as a local path. "srv:/db/a.fdb" has it at 3 and gives "srv" and "/db/a.fdb";
    // "srv:C:\a.fdb" gives "srv" and "C:\a.fdb".
    const qsizetype duepunti = database.indexOf(u':');
    if (duepunti <= 1)
        return {QString(), database};
    return {database.left(duepunti), database.mid(duepunti + 1)};
}

QString cartellaDatiDitta(const QString& cartella, const QString& ditta)
{
    return lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("dati/") + ditta));
}

QString archivioDitta(const QString& cartella, const DittaSuite& ditta)
{
    const IndirizzoDatabase indirizzo = indirizzoDatabase(ditta.database);
    // A company on a server still gets a path inside its data folder: the dati.ini beside it
    // carries the server and the alias. A local file given by relative path is resolved against
    // the process's current folder, so the stored value no longer depends on it.
    if (ditta.database.isEmpty() || !indirizzo.server.isEmpty())
        return dentro(cartellaDatiDitta(cartella, ditta.nome), QStringLiteral("archivio.fdb"));
    return QFileInfo(ditta.database).absoluteFilePath();
}

// Replaces the name and parameters db had before. Only DatabaseError becomes a false result; other
// exceptions pass through.
bool apriDatabaseSuite(lp::Database& db, const QString& nome, const QString& password, QString& errore)
{
    db.databaseName = nome;
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password};
    try {
        db.open();
        return true;
    } catch (const lp::DatabaseError& e) {
        // simplified() turns line breaks and runs of blanks into single spaces, so the message
        // fits on one line.
        errore = e.message().simplified();
        return false;
    }
}

void creaDatabaseSuite(lp::Database& db, const QString& file, const QString& cartella,
                       const std::vector<QStringList>& tabelle)
{
    // The password comes from the folder's plemora.ini, so that file must be written before this
    // is called. DatabaseError is left to the caller.
    const QString password = lp::passwordDatabase(dentro(cartella, QStringLiteral("plemora.ini")));
    db.databaseName = file;
    db.params = lp::sql::creationParams(QStringLiteral("SYSDBA"), password);
    db.createDatabase();
    schema::create(db, tabelle);
}

bool creaCartellaSuite(const OpzioniCartella& o, QString& errore)
{
    // Made absolute at the start, because these paths are also stored in plemora.ini and in the
    // users database, where they must hold whatever the current folder is.
    const QString cartella = QDir(o.cartella).absolutePath();
    // Hidden entries count as content too. A folder that passes held nothing beforehand, which is
    // what lets svuotaCartella delete all it finds after a failure.
    if (QDir(cartella).exists() && !QDir(cartella).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        errore = QStringLiteral("la cartella %1 esiste e non è vuota").arg(cartella);
        return false;
    }
    // "Report" holds the report definitions, "report" the print engine's templates: two folders
    // here, where the letter case of a name counts.
    QStringList cartelle{QString(), QStringLiteral("user"), QStringLiteral("temp"), QStringLiteral("lavoro"),
                         QStringLiteral("Grafica"), QStringLiteral("Report"), QStringLiteral("report")};
    for (const DittaSuite& d : o.ditte)
        cartelle.append(QStringLiteral("dati/") + d.nome);
    for (const QString& sotto : cartelle)
        if (!lp::forceDirectories(dentro(cartella, sotto))) {
            errore = QStringLiteral("impossibile creare %1").arg(dentro(cartella, sotto));
            return false;
        }
    // "Directory bin" of every company and user is the suite folder.
    if (!copiaProgrammi(o.cartellaProgrammi, cartella, errore)
        || !copiaModelli(o.cartellaProgrammi, dentro(cartella, QStringLiteral("report")), errore))
        return false;

    // The settings and the engine's configuration come first: the databases are made with them.
    if (!scriviImpostazioni(o, cartella)) {
        errore = QStringLiteral("impossibile scrivere plemora.ini");
        return false;
    }
    if (!lp::scriviConfigurazioneMotore(cartella)) {
        errore = QStringLiteral("impossibile scrivere la configurazione del motore in %1").arg(cartella);
        return false;
    }
    // Applied after the configuration has been written and before the first database is created,
    // since that creation runs in this process.
    lp::applicaConfigurazioneMotore(cartella);
    // The empty address writes the keys with empty values: the users database is a local file.
    if (!scriviDatiIni(dentro(cartella, QStringLiteral("user")), {})) {
        errore = QStringLiteral("impossibile scrivere dati.ini in user");
        return false;
    }
    for (const DittaSuite& d : o.ditte)
        if (!scriviDatiIni(cartellaDatiDitta(cartella, d.nome), indirizzoDatabase(d.database))) {
            errore = QStringLiteral("impossibile scrivere dati.ini in dati/%1").arg(d.nome);
            return false;
        }
    try {
        creaDatabaseUtenti(o, cartella);
    } catch (const lp::DatabaseError& e) {
        errore = e.message();
        return false;
    }
    // Without the image plugin the suite keeps the default icon, as a suite without the file does.
    scriviIcona(dentro(cartella, QStringLiteral("Grafica/QUORVENTA.ICO")));
    return true;
}

// Sets the root first and then visits everything below it, giving each entry read or read-write
// access. It stops at the first refusal, with the entries already visited left as changed.
bool condividiCartellaSuite(const QString& cartella, const QString& gruppo, QString& errore)
{
    const QString radice = QDir(cartella).absolutePath();
    // What the users only read: the programs beside the host, the templates, the icons and the
    // engine's configuration (the query window keeps its settings in plemora.ini). Everything else is written by them, the suite's own
    // folder too (the program's current folder, where a refused table copy leaves its statement).
    auto soloLettura = [&](const QFileInfo& voce) {
        const QString relativo = QDir(radice).relativeFilePath(voce.absoluteFilePath());
        const QString primo = relativo.section(u'/', 0, 0);
        // Folders have their own rule. Only the "firebird" folder itself is read-only; folders
        // inside it stay writable, as the engine's lock files need.
        if (voce.isDir())
            return primo == QLatin1String("report") || primo == QLatin1String("Grafica")
                || relativo == QLatin1String("firebird");
        if (!relativo.contains(u'/'))
            return relativo != QLatin1String("plemora.ini");
        return primo == QLatin1String("report") || primo == QLatin1String("Grafica")
            || (primo == QLatin1String("firebird") && !relativo.startsWith(QLatin1String("firebird/lock/")));
    };
    QString motivo;
    if (!lp::shareWithGroup(radice, gruppo, lp::GroupAccess::ReadWrite, &motivo)) {
        errore = motivo;
        return false;
    }
    // Hidden and system entries are included, so that files whose names begin with a dot get their
    // access as well.
    QDirIterator it(radice, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo voce(it.next());
        // Links are passed over, so a target outside the suite is not opened to the group through
        // them.
        if (voce.isSymLink())
            continue;
        const lp::GroupAccess accesso = soloLettura(voce) ? lp::GroupAccess::Read : lp::GroupAccess::ReadWrite;
        if (!lp::shareWithGroup(voce.absoluteFilePath(), gruppo, accesso, &motivo)) {
            errore = motivo;
            return false;
        }
    }
    return true;
}

// Empties the folder but leaves the folder itself. Everything in it goes, hidden entries included,
// so it suits only a folder that held nothing before the creation began.
void svuotaCartella(const QString& cartella)
{
    QDir dir(cartella);
    for (const QFileInfo& voce : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link to a folder is removed as a link by the other branch; descending through it would
        // delete the files it points to.
        if (voce.isDir() && !voce.isSymLink())
            QDir(voce.filePath()).removeRecursively();
        else
            QFile::remove(voce.filePath());
    }
}

} // namespace installazione
