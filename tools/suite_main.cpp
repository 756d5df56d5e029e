// lottipel-suite: the suites of an installation.
//   create DIR --company NAME --database DB --user N:NAME [--user N:NAME]... [--group GROUP]
//       a suite folder for a company whose database exists (a file, or server:path / server:alias)
//   upgrade DB [--suite DIR]
//       adds to a company database the tables, indexes and generators the program needs
//   check DIR
//       says what is wrong with a suite
// The databases' password is the shipped one, or LOTTIPEL_DB_PASSWORD when set (create writes it
// into the new suite's plemora.ini).

#include "platform/GroupAccess.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/MotoreIncorporato.h"
#include "tools/AggiornamentoSchema.h"
#include "tools/CartellaSuite.h"
#include "tools/ControlloSuite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace {

// Turns a command line into one of three jobs on a suite and reports the outcome through the exit
// code: 0 for success, 1 when the job fails or leaves problems open, 2 for wrong usage. main picks
// the job from the first word and hands the remaining arguments to crea, aggiorna or controlla.
// Creating and upgrading both open the company database and ask the schema code what it lacks, but
// creating only reports the gaps, while upgrading fills those it can. Results go to stdout and
// errors to stderr, in Italian.
void scrivi(FILE* dove, const QString& testo)
{
    // The messages hold accented letters, so the bytes are always UTF-8, whatever the locale.
    std::fputs(testo.toUtf8().constData(), dove);
    std::fputc('\n', dove);
}

// Returns the exit code as well as printing, so that callers can leave with "return uso()".
int uso()
{
    scrivi(stderr, QStringLiteral(
                       "uso: lottipel-suite create CARTELLA --company DITTA --database ARCHIVIO --user N:NOME "
                       "[--user N:NOME]... [--group GRUPPO]\n"
                       "     lottipel-suite upgrade ARCHIVIO [--suite CARTELLA]\n"
                       "     lottipel-suite check CARTELLA"));
    return 2;
}

// The password of the databases: LOTTIPEL_DB_PASSWORD, else the settings file given, else the
// installation's shipped settings.
QString passwordDa(const QString& impostazioni)
{
    // A variable that is set but empty counts as not set, and the search goes on to the settings.
    if (!qEnvironmentVariableIsEmpty("LOTTIPEL_DB_PASSWORD"))
        return qEnvironmentVariable("LOTTIPEL_DB_PASSWORD");
    if (!impostazioni.isEmpty())
        return lp::passwordDatabase(impostazioni);
    const QString spedite = installazione::impostazioniSpediteInstallate();
    // With no installed settings file, the copy built into the program as a Qt resource is read.
    return lp::passwordDatabase(spedite.isEmpty() ? QStringLiteral(":/shipped/plemora.ini") : spedite);
}

// The suite folder that holds a database file: the nearest folder above it with the engine's
// configuration of a suite.
QString suiteDelFile(const QString& file)
{
    // The search starts in the file's own folder and climbs until cdUp fails at the root. For
    // /s/dati/a.fdb with /s/firebird/firebird.conf present, it tries /s/dati, then returns /s. An
    // empty result means that no folder above qualifies.
    QDir dir = QFileInfo(file).absoluteDir();
    do {
        if (QFileInfo(dir.filePath(QStringLiteral("firebird/firebird.conf"))).isFile())
            return dir.path();
    } while (dir.cdUp());
    return QString();
}

QString elenco(const schema::Mancanze& m)
{
    QStringList cosa;
    for (const schema::Oggetto& o : m.oggetti)
        cosa.append(o.nome);
    return cosa.join(QStringLiteral(", "));
}

int aggiorna(const QStringList& args)
{
    if (args.isEmpty())
        return uso();
    const QString database = args.at(0);
    QString suite;
    // Options start at 1, after the database. A final --suite without its value fails the first
    // test and ends in the usage message.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--suite") && i + 1 < args.size())
            suite = args.at(++i);
        else
            return uso();
    }
    // A database reached through a server has no local path to climb from, so its suite is known
    // only when --suite names it.
    const bool inServer = !installazione::indirizzoDatabase(database).server.isEmpty();
    if (suite.isEmpty() && !inServer)
        suite = suiteDelFile(database);
    // This has to come before the database is opened below, so that the engine works with the
    // suite's configuration.
    if (!suite.isEmpty())
        lp::applicaConfigurazioneMotore(QDir(suite).absolutePath());
    if (!inServer && !QFileInfo(database).isFile()) {
        scrivi(stderr, QStringLiteral("lottipel-suite: l'archivio %1 non esiste").arg(database));
        return 1;
    }
    lp::Database db;
    QString errore;
    // Without a suite the path stays empty, which makes passwordDa fall back to the shipped
    // settings.
    const QString impostazioni = suite.isEmpty() ? QString() : lp::joinPath(suite, QStringLiteral("plemora.ini"));
    if (!installazione::apriDatabaseSuite(db, database, passwordDa(impostazioni), errore)) {
        scrivi(stderr, QStringLiteral("lottipel-suite: l'archivio %1 non si apre: %2").arg(database, errore));
        return 1;
    }
    try {
        const schema::Mancanze m = schema::mancanzeAzienda(db);
        const QStringList fatto = schema::aggiungiMancanze(db, m);
        for (const QString& riga : fatto)
            scrivi(stdout, riga);
        for (const QString& colonna : m.colonne)
            scrivi(stdout, QStringLiteral("manca la colonna %1: aggiungerla a mano (il programma non cambia le tabelle esistenti)")
                               .arg(colonna));
        for (const QString& indice : m.nonCreabili)
            scrivi(stdout, QStringLiteral("l'indice %1 non si può creare: manca la colonna").arg(indice));
        if (fatto.isEmpty())
            scrivi(stdout, QStringLiteral("niente da aggiungere: l'archivio %1 ha tutto ciò che serve al programma").arg(database));
        // m was read before the additions, but missing columns and the indexes that depend on them
        // are never added here, so these lists still hold afterwards. With two tables added and
        // one column missing, the result is 1: work remains to be done by hand.
        return m.colonne.isEmpty() && m.nonCreabili.isEmpty() ? 0 : 1;
    } catch (const lp::DatabaseError& e) {
        scrivi(stderr, QStringLiteral("lottipel-suite: aggiornamento di %1 non riuscito: %2").arg(database, e.message().simplified()));
        return 1;
    }
}

bool leggiUtente(const QString& testo, installazione::UtenteSuite& utente)
{
    // Only the first colon separates: "3:VERDI" gives 3 and VERDI, "2:A:B" gives the name A:B.
    // Without a colon the index is -1, which the test on duepunti below rejects. The fields of
    // utente are written even when the result is false.
    const qsizetype duepunti = testo.indexOf(u':');
    bool ok = false;
    utente.codice = testo.left(duepunti).toInt(&ok);
    utente.nome = testo.mid(duepunti + 1).trimmed();
    return duepunti > 0 && ok && utente.codice > 0 && !utente.nome.isEmpty() && utente.nome.size() <= 15;
}

int crea(const QStringList& args)
{
    if (args.isEmpty())
        return uso();
    installazione::OpzioniCartella o;
    o.cartella = QDir(args.at(0)).absolutePath();
    o.cartellaProgrammi = installazione::cartellaProgrammiInstallati();
    o.impostazioni = installazione::impostazioniSpediteInstallate();
    o.password = qEnvironmentVariable("LOTTIPEL_DB_PASSWORD");
    installazione::DittaSuite ditta;
    QString gruppo;
    QSet<int> codici;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Each option takes a value, so one left alone at the end is a usage error.
        if (i + 1 >= args.size())
            return uso();
        const QString valore = args.at(++i);
        if (a == QLatin1String("--company")) {
            ditta.nome = valore.trimmed();
        } else if (a == QLatin1String("--database")) {
            ditta.database = valore;
        } else if (a == QLatin1String("--group")) {
            gruppo = valore;
        } else if (a == QLatin1String("--user")) {
            installazione::UtenteSuite u;
            // Codes must differ within the suite: a second --user 1:... is refused like a
            // malformed one.
            if (!leggiUtente(valore, u) || codici.contains(u.codice)) {
                scrivi(stderr, QStringLiteral("lottipel-suite: utente %1 non valido: N:NOME, N un numero diverso per "
                                              "ogni utente, NOME di al massimo 15 caratteri")
                                   .arg(valore));
                return 2;
            }
            codici.insert(u.codice);
            o.utenti.push_back(u);
        } else {
            return uso();
        }
    }
    if (ditta.nome.isEmpty() || ditta.nome.size() > 30 || ditta.nome.contains(u'/') || ditta.nome.contains(u']')
        || ditta.database.isEmpty() || o.utenti.empty())
        return uso();
    // Done after the loop because --company may follow the --user options on the command line.
    for (installazione::UtenteSuite& u : o.utenti)
        u.ditta = ditta.nome;
    o.ditte = {ditta};
    // The default group is lottipel where it exists, otherwise the caller's primary group. The
    // check below covers a group given by hand too.
    if (gruppo.isEmpty())
        gruppo = lp::groupExists(QStringLiteral("lottipel")) ? QStringLiteral("lottipel") : lp::primaryGroup();
    if (!lp::groupExists(gruppo)) {
        scrivi(stderr, QStringLiteral("lottipel-suite: il gruppo %1 non esiste").arg(gruppo));
        return 1;
    }
    const bool inServer = !installazione::indirizzoDatabase(ditta.database).server.isEmpty();
    // Checked before anything is written, so this return leaves no folder to undo.
    if (!inServer && !QFileInfo(ditta.database).isFile()) {
        scrivi(stderr, QStringLiteral("lottipel-suite: l'archivio %1 non esiste").arg(ditta.database));
        return 1;
    }

    QString errore;
    // Must be read before creaCartellaSuite fills the folder. It decides whether a failure may
    // empty it; hidden files count as content, so a folder holding only those is not emptied.
    const bool vuota = !QDir(o.cartella).exists()
                    || QDir(o.cartella).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    bool ok = installazione::creaCartellaSuite(o, errore);
    lp::Database db;
    if (ok) {
        // A relative path is made absolute, so it no longer depends on the current directory.
        const QString connessione = inServer ? ditta.database : QFileInfo(ditta.database).absoluteFilePath();
        QString motivo;
        // The password is read back from the new plemora.ini, so this opening also tries out the
        // settings just written.
        if (!installazione::apriDatabaseSuite(db, connessione, lp::passwordDatabase(lp::joinPath(o.cartella, QStringLiteral("plemora.ini"))), motivo)) {
            errore = QStringLiteral("l'archivio %1 non si apre: %2").arg(connessione, motivo);
            ok = false;
        }
    }
    // The folder is shared with the group only once its database has opened.
    if (ok)
        ok = installazione::condividiCartellaSuite(o.cartella, gruppo, errore);
    if (!ok) {
        if (vuota)
            installazione::svuotaCartella(o.cartella);
        scrivi(stderr, QStringLiteral("lottipel-suite: %1").arg(errore));
        return 1;
    }
    scrivi(stdout, QStringLiteral("Suite creata in %1 per la ditta %2 (gruppo %3).").arg(o.cartella, ditta.nome, gruppo));
    // The suite is complete by now, so gaps or a failed reading are only reported and the exit
    // code stays 0.
    try {
        const schema::Mancanze m = schema::mancanzeAzienda(db);
        if (!m.oggetti.empty())
            scrivi(stdout, QStringLiteral("All'archivio mancano: %1. Eseguire: lottipel-suite upgrade %2 --suite %3")
                               .arg(elenco(m), ditta.database, o.cartella));
    } catch (const lp::DatabaseError& e) {
        scrivi(stdout, QStringLiteral("Lettura dell'archivio non riuscita: %1").arg(e.message().simplified()));
    }
    // The code fills both places marked %1. All values are replaced in one pass, so a name
    // containing "%3" is printed as it is.
    for (const installazione::UtenteSuite& u : o.utenti)
        scrivi(stdout, QStringLiteral("  utente %1 %2: cd %3; ./lottipel-host --user %1").arg(QString::number(u.codice), u.nome, o.cartella));
    return 0;
}

int controlla(const QStringList& args)
{
    if (args.size() != 1)
        return uso();
    const installazione::EsitoControllo esito = installazione::controllaSuite(args.at(0));
    for (const QString& nota : esito.note)
        scrivi(stdout, QStringLiteral("ok: ") + nota);
    for (const QString& problema : esito.problemi)
        scrivi(stdout, QStringLiteral("PROBLEMA: ") + problema);
    // Only problems decide the exit code; the notes printed above do not affect it.
    if (esito.problemi.isEmpty()) {
        scrivi(stdout, QStringLiteral("La suite in %1 è pronta.").arg(QDir(args.at(0)).absolutePath()));
        return 0;
    }
    scrivi(stdout, QStringLiteral("Problemi trovati: %1.").arg(esito.problemi.size()));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name. Each job then loses its own word too, so in "upgrade a.fdb --suite
    // s" aggiorna finds a.fdb at index 0.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return uso();
    const QString comando = args.at(0);
    if (comando == QLatin1String("create"))
        return crea(args.mid(1));
    if (comando == QLatin1String("upgrade"))
        return aggiorna(args.mid(1));
    if (comando == QLatin1String("check"))
        return controlla(args.mid(1));
    return uso();
}
