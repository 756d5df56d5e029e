// lottipel-suite as the person who installs the program uses it, with the programs and clients of
// the machine: a company database gets what the program needs (once), a suite is made for it
// (embedded, or through the server on loopback), its host opens the lot window for its user, and
// the check says in Italian what is wrong with a suite. The Debian package, unpacked, makes such
// a suite too.

#include "platform/GroupAccess.h"
#include "platform/IniFile.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlLiteral.h"
#include "tests/support/ProcessoSuite.h"
#include "tests/support/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using lptest::ambienteUtente;
using lptest::esegui;
using lptest::EsitoProcesso;

namespace {

// Searched with contains() in the host's output by the tests that open a window. The text ends
// before the value that follows it, so it matches whatever handle the window gets, while the 0 is
// part of the match: a host that returns another result fails the test.
const QString FinestraAperta = QStringLiteral("ShowLottiPelFormX ha reso 0 - handle della finestra");

// Looks beside the running test program, not along PATH, so an installed copy of the tool cannot
// be tested by mistake. The package test does not use this and builds the path of the unpacked
// tool itself.
QString strumento() { return QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-suite"); }

// An empty company database made by isql-fb, as a company that starts with the program has it.
void creaDatabaseVuoto(const QString& nome, const QProcessEnvironment& ambiente, const QString& password = {})
{
    // Without a password the statement names no user at all, which is what the tests with a
    // database file use; with one, the database is created as SYSDBA, as the test on the server
    // needs.
    const QString credenziali = password.isEmpty() ? QString() : QStringLiteral(" USER 'SYSDBA' PASSWORD '%1'").arg(password);
    // The script goes to isql-fb on its standard input, and -q leaves out the greeting, so a run
    // without errors prints nothing. The two-argument arg() fills %1 and %2 in one pass: a percent
    // sign in the path is not taken for a placeholder.
    const EsitoProcesso e = esegui(QStringLiteral("isql-fb"), {QStringLiteral("-q")}, ambiente,
                                   QStringLiteral("CREATE DATABASE '%1'%2 PAGE_SIZE 4096;\n").arg(nome, credenziali).toUtf8());
    // The output must be empty besides the exit code being 0, so that an error isql-fb merely
    // prints is caught too. In a helper QVERIFY2 returns from the helper alone: the test is marked
    // as failed, but the caller goes on to its next line.
    QVERIFY2(e.codice == 0 && e.uscita.trimmed().isEmpty(), qPrintable(e.uscita));
}

// A host of the suite, started from its folder as a desktop shortcut starts it, opening the lot
// window for the user and ending at once.
EsitoProcesso apriHost(const QString& suite, int utente)
{
    // The fourth argument, empty here, is the standard input, and the last is the folder the
    // process starts in. The environment is the plain user's, so what the host needs to reach the
    // databases has to come from the suite itself.
    return esegui(suite + QStringLiteral("/lottipel-host"),
                  {QStringLiteral("--user"), QString::number(utente), QStringLiteral("--quit-after-open")},
                  ambienteUtente(), {}, suite);
}

// Names of the indexes that are not the system's, read from the database and not from what the
// tool reports. They come sorted by name, so two lists can be compared directly to see whether a
// run added or dropped one.
QStringList indici(const QString& database, const QString& suite)
{
    // With SET LIST ON isql prints a column's name and its value on a line of their own, which is
    // what the expression below looks for. TRIM takes off the blanks that pad the names in the
    // system tables.
    const QString uscita = lptest::isqlSuite(database,
                                             "SET LIST ON;\nSELECT TRIM(RDB$INDEX_NAME) AS INDICE FROM RDB$INDICES\n"
                                             "  WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1;\n",
                                             suite);
    QStringList nomi;
    // A line such as "INDICE      IX_LOTTIPEL_ID_DESC" gives the name after the blanks. Without
    // matches the list stays empty, which the callers see as a missing index.
    auto righe = QRegularExpression(QStringLiteral("INDICE\\s+(\\S+)")).globalMatch(uscita);
    while (righe.hasNext())
        nomi << righe.next().captured(1);
    return nomi;
}

} // namespace

// Runs the tool, the host and the Firebird and Debian programs as separate processes and judges
// them by exit code, output and the files and rows they leave. The class has no fields, and a test
// works in a temporary folder of its own, so files of one cannot disturb another. The tests that
// need a server skip themselves when none is set.
class TestStrumentoSuite : public QObject {
    Q_OBJECT

private slots:
    // An empty database gets every table, index and generator; a second run adds nothing.
    void upgradeAddsWhatIsMissingOnce()
    {
        // Declared before anything is put in it: its destructor removes the folder with the
        // databases and suites inside when the test ends, also when a check fails halfway.
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("azienda.fdb"));
        creaDatabaseVuoto(db, ambienteUtente());
        const EsitoProcesso prima = esegui(strumento(), {QStringLiteral("upgrade"), db}, ambienteUtente());
        QVERIFY2(prima.codice == 0, qPrintable(prima.uscita));
        // A sample of what must be reported, one or more of a kind: tables, a descending index, an
        // index on an upper-case expression and a generator. The row's own text is the failure
        // message, so a failing run tells which line was missing.
        for (const char* riga : {"aggiunta la tabella LOTTIPEL", "aggiunta la tabella STOASP1", "aggiunta la tabella TABX",
                                 "aggiunto l'indice IX_LOTTIPEL_ID_DESC su LOTTIPEL",
                                 "aggiunto l'indice IX_FORNITO_CODICE_UPPERD su FORNITO",
                                 "aggiunto il generatore IDLOTTICOUNTER"})
            QVERIFY2(prima.uscita.contains(QString::fromUtf8(riga)), riga);
        // Asks the database itself, since the report alone would not prove that the index was
        // made. The list is kept for the comparison after the second run.
        const QStringList creati = indici(db, QString());
        QVERIFY2(creati.contains(QStringLiteral("IX_LOTTIPEL_NUMEROLOTTO_UPPERD")), qPrintable(creati.join(u' ')));

        const EsitoProcesso dopo = esegui(strumento(), {QStringLiteral("upgrade"), db}, ambienteUtente());
        QVERIFY2(dopo.codice == 0, qPrintable(dopo.uscita));
        // "aggiunt" is the stem shared by "aggiunta la tabella", "aggiunto l'indice" and "aggiunto
        // il generatore", so one search covers the three reports. It does not match "niente da
        // aggiungere", which the next check requires.
        QVERIFY2(!dopo.uscita.contains(QLatin1String("aggiunt")), qPrintable(dopo.uscita));
        QVERIFY2(dopo.uscita.contains(QLatin1String("niente da aggiungere")), qPrintable(dopo.uscita));
        // The same names before and after: the second run made no duplicate under another name,
        // even one it did not report.
        QCOMPARE(indici(db, QString()), creati);
    }

    // An existing database keeps its tables and its own indexes: one that orders the same column the
    // same way under another name counts as present, and a column the program needs and does not find
    // is told, not added.
    void upgradeRespectsWhatTheDatabaseHas()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("azienda.fdb"));
        creaDatabaseVuoto(db, ambienteUtente());
        // A table as a company may already have it: a descending index and an upper-case one under
        // names of its own, the second written in lower case with extra blanks, one row of data,
        // and no DESCRIZIONE2 column. The checks below take up these points one after the other.
        const EsitoProcesso tabelle = esegui(
            QStringLiteral("isql-fb"), {QStringLiteral("-q"), db}, ambienteUtente(),
            "CREATE TABLE ANAMAG (CODICE VARCHAR(30) NOT NULL PRIMARY KEY, DESCRIZIONE1 VARCHAR(60));\n"
            "CREATE DESCENDING INDEX MIO_ANAMAG_DISCENDENTE ON ANAMAG (CODICE);\n"
            "CREATE INDEX MIO_ANAMAG_MAIUSCOLO ON ANAMAG COMPUTED BY (upper( codice ));\n"
            "INSERT INTO ANAMAG VALUES ('A1', 'Pelle bovina');\nCOMMIT;\n");
        QVERIFY2(tabelle.codice == 0, qPrintable(tabelle.uscita));
        const EsitoProcesso e = esegui(strumento(), {QStringLiteral("upgrade"), db}, ambienteUtente());
        // MIO_ANAMAG_DISCENDENTE already orders CODICE downwards, so the tool's own descending
        // index must not be added beside it.
        QVERIFY2(!e.uscita.contains(QLatin1String("IX_ANAMAG_CODICE_DESC")), qPrintable(e.uscita));
        // The blank after UPPER matters: without it the search would also find
        // IX_ANAMAG_CODICE_UPPERD, which the next line expects to be there.
        QVERIFY2(!e.uscita.contains(QLatin1String("IX_ANAMAG_CODICE_UPPER ")), qPrintable(e.uscita));
        // The existing upper-case index is ascending, so it does not stand in for the descending
        // one, and that is added.
        QVERIFY2(e.uscita.contains(QLatin1String("aggiunto l'indice IX_ANAMAG_CODICE_UPPERD")), qPrintable(e.uscita));
        QVERIFY2(e.uscita.contains(QLatin1String("manca la colonna ANAMAG.DESCRIZIONE2")), qPrintable(e.uscita));
        // A missing column makes the run end with 1 even though indexes were added: the code says
        // that the database is still not complete, not that nothing was done.
        QCOMPARE(e.codice, 1);
        // Reads the row back to show that the upgrade kept the table and its data instead of
        // making the table anew.
        const QString righe = lptest::isqlSuite(db, "SET LIST ON;\nSELECT DESCRIZIONE1 FROM ANAMAG;\n", QString());
        QVERIFY2(righe.contains(QLatin1String("Pelle bovina")), qPrintable(righe));
    }

    // A suite for a company whose database is a file: the tool's check finds nothing wrong, the
    // settings with the password are the group's alone, and the host opens the lot window.
    void aSuiteForAnEmbeddedDatabase()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("dati/conceria.fdb"));
        // Firebird does not create the folders of a database path, so the folder has to exist
        // before isql-fb makes the file in it.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dati"))));
        creaDatabaseVuoto(db, ambienteUtente());
        // Comes before the suite is checked, because the check also looks for the indexes in the
        // company database and would report an empty one.
        QCOMPARE(esegui(strumento(), {QStringLiteral("upgrade"), db}, ambienteUtente()).codice, 0);
        const QString suite = dir.filePath(QStringLiteral("suite"));
        // Two users are given as number:name, by repeating --user. The group is the primary one of
        // the account that runs the test, which that account surely belongs to, so the files can
        // be handed to it without special rights.
        const EsitoProcesso crea = esegui(strumento(),
                                          {QStringLiteral("create"), suite, QStringLiteral("--company"),
                                           QStringLiteral("CONCERIA"), QStringLiteral("--database"), db,
                                           QStringLiteral("--user"), QStringLiteral("7:MARIO"), QStringLiteral("--user"),
                                           QStringLiteral("8:LUCIA"), QStringLiteral("--group"), lp::primaryGroup()},
                                          ambienteUtente());
        QVERIFY2(crea.codice == 0, qPrintable(crea.uscita));

        const lp::AccessBits impostazioni = lp::accessBits(suite + QStringLiteral("/plemora.ini"));
        QVERIFY(impostazioni.groupRead && impostazioni.groupWrite);
        QVERIFY(!impostazioni.otherRead && !impostazioni.otherWrite);
        QCOMPARE(impostazioni.group, lp::primaryGroup());
        // On a folder the set-group-ID bit makes new files take the folder's group, not that of
        // the user who creates them. Together with the group's write permission it lets several
        // users of the suite share the lock files.
        const lp::AccessBits blocchi = lp::accessBits(suite + QStringLiteral("/firebird/lock"));
        QVERIFY(blocchi.folder && blocchi.groupWrite && blocchi.setGroupId && !blocchi.otherWrite);
        // A setting saved by the program keeps the file the group's alone.
        QVERIFY(lp::IniFile(suite + QStringLiteral("/plemora.ini")).writeString(QStringLiteral("CONCERIA"),
                                                                               QStringLiteral("Prova"), QStringLiteral("1")));
        // The permissions are read again after the write: a save that replaced the file with a new
        // one could bring back the default permissions and open the password to others.
        QVERIFY(!lp::accessBits(suite + QStringLiteral("/plemora.ini")).otherRead);

        const EsitoProcesso controllo = esegui(strumento(), {QStringLiteral("check"), suite}, ambienteUtente());
        QVERIFY2(controllo.codice == 0 && controllo.uscita.contains(QStringLiteral("è pronta")), qPrintable(controllo.uscita));

        // Opens as 8, the second user on the command line, so a tool that set up just the first
        // --user would fail here.
        const EsitoProcesso host = apriHost(suite, 8);
        QVERIFY2(host.codice == 0 && host.uscita.contains(FinestraAperta), qPrintable(host.uscita));
        QVERIFY2(host.uscita.contains(QStringLiteral("connessione riuscita: ") + db), qPrintable(host.uscita));
        // The suite's user database must hold the company's path under user 8 as well, so the row
        // is looked up for that number and not just for the parameter.
        const QString utenti = lptest::isqlSuite(suite + QStringLiteral("/user/user.fdb"),
                                                 "SET LIST ON;\nSELECT VALORE AS ARCHIVIO FROM TABPLEMORA\n"
                                                 "  WHERE UTENTE = 8 AND PARAMETRO = 'Archivio';\n",
                                                 suite);
        QVERIFY2(utenti.contains(db), qPrintable(utenti));
    }

    // A company database on the Firebird server: dati.ini names the server and the database, no file
    // is made beside it, and the host reaches the database through the server.
    void aSuiteForADatabaseOnTheServer()
    {
        if (lptest::testServer().isEmpty())
            QSKIP("no test server (LOTTIPEL_TEST_SERVER)");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileInfo(dir.path()).permissions() | QFileDevice::ExeOther);
        const QString file = dir.filePath(QStringLiteral("alfa.fdb"));
        // The form server:file, as Firebird takes it. The tool has to split it again, because
        // dati.ini keeps the two parts under separate keys.
        const QString db = lptest::testServer() + u':' + file;
        creaDatabaseVuoto(db, ambienteUtente(), lptest::testPassword());
        // The password travels in the environment and not among the arguments. The upgrade and the
        // creation get it; the check and the host further down run without it.
        QProcessEnvironment conPassword = ambienteUtente();
        conPassword.insert(QStringLiteral("LOTTIPEL_DB_PASSWORD"), lptest::testPassword());
        const EsitoProcesso aggiorna = esegui(strumento(), {QStringLiteral("upgrade"), db}, conPassword);
        QVERIFY2(aggiorna.codice == 0, qPrintable(aggiorna.uscita));
        const QString suite = dir.filePath(QStringLiteral("suite"));
        const EsitoProcesso crea = esegui(strumento(),
                                          {QStringLiteral("create"), suite, QStringLiteral("--company"), QStringLiteral("ALFA"),
                                           QStringLiteral("--database"), db, QStringLiteral("--user"), QStringLiteral("1:ROSSI")},
                                          conPassword);
        QVERIFY2(crea.codice == 0, qPrintable(crea.uscita));
        lp::IniFile dati(suite + QStringLiteral("/dati/ALFA/dati.ini"));
        // From "server:/folder/alfa.fdb" the part before the separating colon goes to Nome Server
        // and the rest to Alias. The path must not keep the server's name, or it would be named
        // twice when the two are joined.
        QCOMPARE(dati.readString(QStringLiteral("CONFIG"), QStringLiteral("Nome Server")), lptest::testServer());
        QCOMPARE(dati.readString(QStringLiteral("CONFIG"), QStringLiteral("Alias")), file);
        QVERIFY(!QFile::exists(suite + QStringLiteral("/dati/ALFA/archivio.fdb")));

        // The suite's own settings hold the server's password: the user's environment has none.
        const EsitoProcesso controllo = esegui(strumento(), {QStringLiteral("check"), suite}, ambienteUtente());
        QVERIFY2(controllo.codice == 0, qPrintable(controllo.uscita));
        const EsitoProcesso host = apriHost(suite, 1);
        QVERIFY2(host.codice == 0 && host.uscita.contains(FinestraAperta), qPrintable(host.uscita));
        QVERIFY2(host.uscita.contains(QStringLiteral("connessione riuscita: ") + db), qPrintable(host.uscita));
        // Looked for a second time because the host has run in between: opening the company must
        // not create a local file either.
        QVERIFY(!QFile::exists(suite + QStringLiteral("/dati/ALFA/archivio.fdb")));
    }

    // The check names what is wrong, one mistake at a time, on a suite that was right.
    void theCheckSaysWhatIsWrong_data()
    {
        // The key of the damage, matched against the chain of branches in the test. A new row
        // needs a branch of its own: with a key that no branch knows the suite stays whole, the
        // check returns 0 and the row fails.
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("settings readable by everybody") << "plemora" << "è leggibile da tutti gli utenti del computer";
        QTest::newRow("no lock folder") << "blocchi" << "Manca la cartella dei blocchi";
        QTest::newRow("another engine mode") << "modo" << "non ha \"ServerMode = SuperClassic\"";
        QTest::newRow("a library missing") << "libreria" << "Mancano i programmi della suite: libHalvorin.so";
        QTest::newRow("company database gone") << "archivio" << "non esiste e il suo dati.ini non nomina un server";
        QTest::newRow("an index dropped") << "indice" << "mancano: IX_LOTTIPEL_ID_DESC. Eseguire: lottipel-suite upgrade";
        QTest::newRow("no password") << "password" << "manca la password degli archivi";
        QTest::newRow("no company section") << "sezione" << "manca la sezione [ALFA] della ditta";
    }

    // For a row it makes a suite, proves that the check accepts it, damages one thing and runs the
    // check again. The first check is what ties the message to the damage: otherwise a suite that
    // was wrong from the start could pass.
    void theCheckSaysWhatIsWrong()
    {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        const QString suite = dir.filePath(QStringLiteral("suite"));
        // The demo tool makes the whole suite in one command, with the company ALFA that the rows
        // refer to. Three lots are enough, as the check is about the installation and not about
        // the data.
        const EsitoProcesso demo = esegui(QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-demo"),
                                          {QStringLiteral("create"), suite, QStringLiteral("--lots"), QStringLiteral("3")},
                                          ambienteUtente());
        QVERIFY2(demo.codice == 0, qPrintable(demo.uscita));
        const EsitoProcesso buona = esegui(strumento(), {QStringLiteral("check"), suite}, ambienteUtente());
        QVERIFY2(buona.codice == 0, qPrintable(buona.uscita));

        const QString alfa = suite + QStringLiteral("/dati/ALFA/archivio.fdb");
        if (guasto == QLatin1String("plemora")) {
            // Adds one bit to the permissions the file already has; setting ReadOther alone would
            // take away the owner's own access, and the check would fail for another reason.
            QFile::setPermissions(suite + QStringLiteral("/plemora.ini"),
                                  QFile::permissions(suite + QStringLiteral("/plemora.ini")) | QFileDevice::ReadOther);
        } else if (guasto == QLatin1String("blocchi")) {
            QVERIFY(QDir(suite + QStringLiteral("/firebird/lock")).removeRecursively());
        } else if (guasto == QLatin1String("modo")) {
            QFile conf(suite + QStringLiteral("/firebird/firebird.conf"));
            // Truncating leaves this single line in the file, so the mode is present but wrong,
            // which differs from a missing file or key.
            QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write("ServerMode = Super\n");
        } else if (guasto == QLatin1String("libreria")) {
            QVERIFY(QFile::remove(suite + QStringLiteral("/libHalvorin.so")));
        } else if (guasto == QLatin1String("archivio")) {
            QVERIFY(QFile::remove(alfa));
        } else if (guasto == QLatin1String("indice")) {
            // isql-fb prints nothing when the statement succeeds, so the empty output below proves
            // that the index is really gone before the check is run.
            const QString uscita = lptest::isqlSuite(alfa, "DROP INDEX IX_LOTTIPEL_ID_DESC;\nCOMMIT;\n", suite);
            QVERIFY2(uscita.trimmed().isEmpty(), qPrintable(uscita));
        } else if (guasto == QLatin1String("password")) {
            QVERIFY(lp::IniFile(suite + QStringLiteral("/plemora.ini")).deleteKey(QStringLiteral("Database"), QStringLiteral("Password")));
        } else if (guasto == QLatin1String("sezione")) {
            // The company's folder under dati stays in place; what disappears is its section in
            // plemora.ini, so the check has to compare the two.
            QVERIFY(lp::IniFile(suite + QStringLiteral("/plemora.ini")).eraseSection(QStringLiteral("ALFA")));
        }
        const EsitoProcesso e = esegui(strumento(), {QStringLiteral("check"), suite}, ambienteUtente());
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.uscita.contains(messaggio), qPrintable(e.uscita));
        QVERIFY2(e.uscita.contains(QLatin1String("PROBLEMA: ")), qPrintable(e.uscita));
    }

    // What the tool refuses leaves nothing behind: a database that is not there, a user without a
    // number, a folder that is not empty.
    void createRefusesWhatItCannotMake_data()
    {
        // What follows "create FOLDER" on the command line. The "@" stands for the temporary
        // folder, which does not exist yet when the rows are written; the test replaces it in the
        // arguments and in the message alike, so "@/manca.fdb" becomes the full path in both.
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        // The codes tell two refusals apart: 1 for a well-formed command that cannot be carried
        // out, as here, and 2 for a mistake in the command line, as in the other rows.
        QTest::newRow("no such database") << QStringList{"--company", "ALFA", "--database", "@/manca.fdb", "--user", "1:ROSSI"}
                                          << 1 << "l'archivio @/manca.fdb non esiste";
        QTest::newRow("user without a number") << QStringList{"--company", "ALFA", "--database", "@/azienda.fdb", "--user", "ROSSI"}
                                               << 2 << "utente ROSSI non valido";
        // The first user with number 1 is accepted and the second is the one refused, so the
        // message must name 1:BIANCHI and not 1:ROSSI.
        QTest::newRow("two users with one number")
            << QStringList{"--company", "ALFA", "--database", "@/azienda.fdb", "--user", "1:ROSSI", "--user", "1:BIANCHI"} << 2
            << "utente 1:BIANCHI non valido";
        QTest::newRow("no user") << QStringList{"--company", "ALFA", "--database", "@/azienda.fdb"} << 2 << "uso: lottipel-suite";
    }

    void createRefusesWhatItCannotMake()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        // Made for the rows that name azienda.fdb, so that they are refused for their users and
        // not for a missing database. The row with manca.fdb names a file that is not created.
        creaDatabaseVuoto(dir.filePath(QStringLiteral("azienda.fdb")), ambienteUtente());
        for (QString& a : argomenti)
            a.replace(u'@', dir.path());
        messaggio.replace(u'@', dir.path());
        const QString suite = dir.filePath(QStringLiteral("suite"));
        const EsitoProcesso e = esegui(strumento(), QStringList{QStringLiteral("create"), suite} + argomenti, ambienteUtente());
        QCOMPARE(e.codice, codice);
        QVERIFY2(e.uscita.contains(messaggio), qPrintable(e.uscita));
        // The folder may be missing or may exist empty. Hidden makes a leftover dot file count as
        // content, and NoDotAndDotDot keeps "." and ".." from counting, without which no folder
        // would be empty.
        QVERIFY(!QDir(suite).exists() || QDir(suite).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // The creation lines carry a password as it is, whatever it holds: the server checks it when
    // the database is created for a user.
    void aPasswordReachesTheServerAsItIs()
    {
        if (lptest::testServer().isEmpty())
            QSKIP("no test server (LOTTIPEL_TEST_SERVER)");
        // Holds a double quote, a single quote and a blank, the characters that can end or split a
        // quoted value. In the SQL text below the single quote is doubled, giving a"b''c d, while
        // the connection lines get it unchanged.
        const QString password = QStringLiteral("a\"b'c d");
        QProcessEnvironment ambiente = ambienteUtente();
        // OR ALTER lets the test run again on a server that still has the user from an earlier
        // run, and sets the password anew. The grant is needed because the database is then
        // created by this user and not by SYSDBA.
        const QString script = QStringLiteral("CREATE OR ALTER USER LP_PROVA PASSWORD '%1' USING PLUGIN Srp;\n"
                                              "GRANT CREATE DATABASE TO USER LP_PROVA;\nCOMMIT;\n")
                                   .arg(QString(password).replace(u'\'', QLatin1String("''")));
        const EsitoProcesso utente = esegui(QStringLiteral("isql-fb"),
                                            {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                             QStringLiteral("-password"), lptest::testPassword(),
                                             lptest::testServer() + QStringLiteral(":security.db")},
                                            ambiente, script.toUtf8());
        QVERIFY2(utente.codice == 0, qPrintable(utente.uscita));
        QTemporaryDir dir;
        // The server's own process creates the file, possibly under another account, while a
        // temporary folder is open to its owner alone. Others therefore need to pass through the
        // folder and to write in it.
        QFile::setPermissions(dir.path(), QFileInfo(dir.path()).permissions() | QFileDevice::ExeOther | QFileDevice::WriteOther);
        lp::Database db;
        db.databaseName = lptest::testServer() + u':' + dir.filePath(QStringLiteral("nuovo.fdb"));
        // The lines under test: creationParams() gets the password unescaped, so whatever quoting
        // the creation needs has to happen inside it.
        db.params = lp::sql::creationParams(QStringLiteral("LP_PROVA"), password);
        try {
            db.createDatabase();
        } catch (const lp::DatabaseError& e) {
            // Turns the exception into a failure that shows the server's message; left uncaught,
            // it would not be reported in this form.
            QFAIL(qPrintable(e.message()));
        }
        db.close();
        // Connects anew with plain connection lines, where the password follows the equals sign as
        // it is, so the result does not depend on creationParams().
        db.params = {QStringLiteral("user_name=LP_PROVA"), QStringLiteral("password=") + password};
        db.open();
        QVERIFY(db.connected());
        db.close();
        // "a" is what would remain of the password if it were cut at its double quote. The refusal
        // shows that the server does compare passwords, which gives the successful open above its
        // meaning.
        db.params = {QStringLiteral("user_name=LP_PROVA"), QStringLiteral("password=a")};
        QVERIFY_THROWS_EXCEPTION(lp::DatabaseError, db.open());
    }

    // The package as an office installs it: unpacked into a folder of its own, its tool makes a
    // suite for a fresh company database, whose host opens the lot window.
    void thePackageMakesAWorkingSuite()
    {
        QTemporaryDir dir;
        const QString pacchetti = dir.filePath(QStringLiteral("pacchetti"));
        // cpack finds its configuration in the folder it starts in, so it runs in the build
        // folder, while -B sends the package to the temporary one. It gets the full system
        // environment, not the reduced one of the user.
        const EsitoProcesso cpack = esegui(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"),
                                                                     QStringLiteral("-B"), pacchetti},
                                           QProcessEnvironment::systemEnvironment(), {}, QStringLiteral(LP_BUILD_DIR));
        QVERIFY2(cpack.codice == 0, qPrintable(cpack.uscita));
        // The pattern leaves the version open, so a new release needs no change here. Exactly one
        // match is required, so that first() below cannot pick one package among several.
        const QStringList deb = QDir(pacchetti).entryList({QStringLiteral("lottipel_*_amd64.deb")}, QDir::Files);
        QCOMPARE(deb.size(), 1);
        const QString pacchetto = QDir(pacchetti).filePath(deb.first());
        const EsitoProcesso campi = esegui(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), pacchetto, QStringLiteral("Depends")},
                                           ambienteUtente());
        // Searches for names inside the field and ignores version conditions. A package name that
        // merely begins this way, such as one with a suffix, matches too.
        for (const char* dipendenza : {"libqt6widgets6", "libqt6charts6", "libfbclient2", "firebird3.0-server-core",
                                       "zlib1g", "fonts-liberation"})
            QVERIFY2(campi.uscita.contains(QLatin1String(dipendenza)), dipendenza);

        // Option -x unpacks the files without installing them: no administrator rights, no
        // installation scripts, and the machine's own packages stay as they are.
        const QString radice = dir.filePath(QStringLiteral("radice"));
        const EsitoProcesso estrai = esegui(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), pacchetto, radice}, ambienteUtente());
        QVERIFY2(estrai.codice == 0, qPrintable(estrai.uscita));
        // The package's /opt/lottipel ends up below the temporary root, so the tool has to work
        // from a place other than its final one.
        const QString installato = radice + QStringLiteral("/opt/lottipel");
        for (const char* file : {"bin/lottipel-suite", "bin/lottipel-demo", "lib/lottipel/lottipel-host",
                                 "lib/lottipel/liblottipel.so", "lib/lottipel/libCM32L6.so", "lib/lottipel/report/TEXT.rpt",
                                 "share/lottipel/plemora.ini"})
            QVERIFY2(QFileInfo(installato + u'/' + QLatin1String(file)).isFile(), file);

        const QString db = dir.filePath(QStringLiteral("conceria.fdb"));
        creaDatabaseVuoto(db, ambienteUtente());
        // From here on the unpacked tool does the work. Using strumento() would test the build
        // folder again and prove nothing about the package.
        const QString tool = installato + QStringLiteral("/bin/lottipel-suite");
        QCOMPARE(esegui(tool, {QStringLiteral("upgrade"), db}, ambienteUtente()).codice, 0);
        const QString suite = dir.filePath(QStringLiteral("suite"));
        const EsitoProcesso crea = esegui(tool,
                                          {QStringLiteral("create"), suite, QStringLiteral("--company"), QStringLiteral("BETA"),
                                           QStringLiteral("--database"), db, QStringLiteral("--user"), QStringLiteral("3:VERDI")},
                                          ambienteUtente());
        QVERIFY2(crea.codice == 0, qPrintable(crea.uscita));
        // The suite's programs are the package's, byte for byte.
        for (const char* file : {"lottipel-host", "liblottipel.so", "libHalvorin.so"}) {
            // The first file is the suite's copy, the second the package's. Both must open before
            // the comparison, or two failed reads would compare as equal empty contents.
            QFile a(suite + u'/' + QLatin1String(file)), b(installato + QStringLiteral("/lib/lottipel/") + QLatin1String(file));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), file);
        }
        const EsitoProcesso host = apriHost(suite, 3);
        QVERIFY2(host.codice == 0 && host.uscita.contains(FinestraAperta), qPrintable(host.uscita));
    }
};

// The test program needs no display for itself: it has a QCoreApplication, which
// applicationDirPath() relies on, and the lot window opens in the host's own process.
QTEST_GUILESS_MAIN(TestStrumentoSuite)
#include "tst_strumentosuite.moc"
