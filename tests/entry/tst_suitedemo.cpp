// The demo suite as a user gets it: lottipel-demo creates it, its own host opens the library for
// a user, and a client we did not write (isql-fb) reads its data. The suite's programs run as a
// desktop shortcut starts them: from the suite folder, with no variable of the project's scripts
// set; two users work at once, and the hosts end in order on a signal. The program finds the
// libraries it loads by name beside the host and the print engine's templates in the "report"
// folder of its "Directory bin".

#include "platform/IniFile.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "tests/support/ProcessoSuite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

using lptest::ambienteUtente;
using lptest::esegui;
using Esito = lptest::EsitoProcesso;

// Returns isql-fb's output as text for the tests to search. Scripts begin with SET LIST ON so that
// each column is printed as its name followed by its value on one line, which patterns such as
// LOTTI\s+40\s rely on.
QString isql(const QString& database, const QString& script, const QString& suite)
{
    return lptest::isqlSuite(database, script, suite);
}

// The log's lines that tell of something wrong. The offscreen platform's own notice is no fault.
QStringList righeSbagliate(const QString& log)
{
    // The levels are searched with a space on both sides, so "warning" counts as a word of its own
    // and not as part of a longer one. "non riuscita" catches failures whatever the level of their
    // line. An empty result means a clean log, and callers compare with an empty list so that a
    // failure prints the offending lines.
    QStringList out;
    for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts)) {
        const bool grave = line.contains(QLatin1String(" warning ")) || line.contains(QLatin1String(" critical "))
                        || line.contains(QLatin1String(" fatal ")) || line.contains(QLatin1String("non riuscita"));
        // The exemption goes by the text of the notice, so a line naming propagateSizeHints is
        // dropped at whatever level it was logged.
        if (grave && !line.contains(QLatin1String("propagateSizeHints")))
            out << line;
    }
    return out;
}

// A host of the suite started as a desktop shortcut starts it: from the suite folder, in the
// user's environment, logging to a file.
class Host {
public:
    // start() does not wait for the host: the constructor returns while it is still coming up, and
    // a start that fails shows later as a false from attendi(). The same path goes to the host as
    // --log and is kept for log(), the one place where the tests read its messages.
    Host(const QString& suite, int utente, const QString& log) : m_log(log)
    {
        m_process.setProcessEnvironment(ambienteUtente());
        m_process.setWorkingDirectory(suite);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(suite + QStringLiteral("/lottipel-host"),
                        {QStringLiteral("--user"), QString::number(utente), QStringLiteral("--log"), log});
    }
    ~Host()
    {
        // A host still running when the object leaves its scope is killed, with no orderly close.
        // Waiting for its end matters as much as the kill: later tests count the connections to
        // the same databases and must not find this one's.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString log() const
    {
        // The file is opened afresh at each call to see what the host has added since. A file that
        // does not exist yet reads as empty, so polling may begin before the host has written
        // anything.
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Waits until the log holds the line.
    bool attendi(const QString& riga, int ms = 60000)
    {
        // Polls every 50 ms until the line is there, the time is up or the host has ended; a host
        // that dies at startup thus fails at once instead of after a minute. The text may be any
        // part of a line.
        QElapsedTimer t;
        t.start();
        while (!log().contains(riga)) {
            if (t.elapsed() > ms || m_process.state() == QProcess::NotRunning)
                return false;
            // qWait keeps the event loop running, through which QProcess learns that the host has
            // ended; a plain sleep would leave state() out of date in the check above.
            QTest::qWait(50);
        }
        return true;
    }
    // True means that the signal was sent, not that the host has reacted; the caller waits for the
    // end through process(). The leading :: picks the system's function rather than
    // QProcess::kill, which would end the host without giving it a chance to close.
    bool segnale(int numero) { return ::kill(pid_t(m_process.processId()), numero) == 0; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

// The log line that tells that the entry returned 0 and the window exists. It is also compared
// with the awaited line in the signal test, to choose which closing message to expect, so both
// uses must keep the same text.
const QString FinestraAperta = QStringLiteral("ShowLottiPelFormX ha reso 0 - handle della finestra");

// Attachments of other clients to the database, as isql-fb sees them.
int altreConnessioni(const QString& database, const QString& suite)
{
    // The two conditions leave out the engine's own attachments and the one isql-fb opens to ask
    // the question. With two hosts connected the answer is therefore 2, and with none it is 0.
    const QString uscita = isql(database,
                                "SET LIST ON;\nSELECT COUNT(*) AS ALTRE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0\n"
                                "  AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION;\n",
                                suite);
    const auto m = QRegularExpression(QStringLiteral("ALTRE\\s+(\\d+)")).match(uscita);
    // Output without the number gives -1, so a query that failed cannot pass for "no connections"
    // in the test that expects 0.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// The tests share one suite, created once by initTestCase and then used in the order of
// declaration. They leave log files beside it and rows in its users database, but none may leave a
// host running, because the connection counts are taken on these same databases.
class TestSuiteDemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Absolute path with no slash at the end: the tests add the slash themselves and compare the
    // result literally with log lines, settings and library paths.
    QString m_suite;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A subfolder that does not exist yet, rather than the temporary folder itself, so the
        // program has to create it. The 40 lots asked for below are the number that the queries of
        // the later tests expect; change them together.
        m_suite = m_dir.filePath(QStringLiteral("suite"));
        const Esito creazione = esegui(QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-demo"),
                                       {QStringLiteral("create"), m_suite, QStringLiteral("--lots"), QStringLiteral("40")},
                                       ambienteUtente());
        // A failure here ends the whole run, since Qt Test skips the other tests when initTestCase
        // fails. The program's output is given as the reason.
        QVERIFY2(creazione.codice == 0, qPrintable(creazione.uscita));
    }

    void theSuiteIsLaidOutAsAnInstallation()
    {
        for (const char* file : {"lottipel-host", "liblottipel.so", "libBrenix.so", "libcrpe32.so", "libHalvorin.so",
                                 "libPlivacon.so", "plemora.ini", "user/user.fdb", "user/dati.ini",
                                 "dati/ALFA/archivio.fdb", "dati/ALFA/dati.ini", "dati/BETA/archivio.fdb",
                                 "dati/BETA/dati.ini"})
            QVERIFY2(QFile::exists(m_suite + u'/' + QLatin1String(file)), file);
        // The report library travels with the suite once the build has made it.
        QCOMPARE(QFile::exists(m_suite + QStringLiteral("/libCM32L6.so")),
                 QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/libCM32L6.so")));

        // Creating again over a suite is refused and leaves it as it was.
        const Esito ancora = esegui(QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-demo"),
                                    {QStringLiteral("create"), m_suite}, ambienteUtente());
        // Exit code 1 is the refusal. No number of lots is passed, because the command must stop
        // before creating any.
        QCOMPARE(ancora.codice, 1);
        QVERIFY(QFile::exists(m_suite + QStringLiteral("/dati/ALFA/archivio.fdb")));
    }

    void anotherClientReadsTheData()
    {
        // GEN_ID with a step of 0 reads the counter without moving it, so the check does not use
        // up a number. The last two queries look for broken references: lots whose article or
        // supplier has no row, and lots marked in use with no row in LOTTI.
        const QString alfa = isql(m_suite + QStringLiteral("/dati/ALFA/archivio.fdb"),
                                  "SET LIST ON;\n"
                                  "SELECT COUNT(*) AS LOTTI, GEN_ID(IDLOTTICOUNTER, 0) AS CONTATORE FROM LOTTIPEL;\n"
                                  "SELECT COUNT(*) AS FORNITORI_SU_PIU_RIGHE FROM FORNITO\n"
                                  "  WHERE POSITION(ASCII_CHAR(10) IN RAGSOC) > 0;\n"
                                  "SELECT COUNT(*) AS ORFANI FROM LOTTIPEL L WHERE NOT EXISTS\n"
                                  "  (SELECT 1 FROM ANAMAG A WHERE A.CODICE = L.CODICEARTICOLO) OR NOT EXISTS\n"
                                  "  (SELECT 1 FROM FORNITO F WHERE F.CODICE = L.CODICEFORNITORE);\n"
                                  "SELECT COUNT(*) AS IN_USO_SENZA_LOTTI FROM LOTTIPEL L WHERE L.INUSO = 1\n"
                                  "  AND NOT EXISTS (SELECT 1 FROM LOTTI T WHERE T.ID = L.ID);\n",
                                  m_suite);
        // The white space required after the number keeps 40 from matching 400; the same holds for
        // the zeros below.
        QVERIFY2(QRegularExpression(QStringLiteral("LOTTI\\s+40\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("CONTATORE\\s+40\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        // Negated, unlike its neighbours: the demo data must contain at least one supplier name
        // with a line feed (character 10), so that names on several lines are represented.
        QVERIFY2(!QRegularExpression(QStringLiteral("FORNITORI_SU_PIU_RIGHE\\s+0\\s")).match(alfa).hasMatch(),
                 qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("ORFANI\\s+0\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("IN_USO_SENZA_LOTTI\\s+0\\s")).match(alfa).hasMatch(), qPrintable(alfa));

        // The inner query sorts the users before LIST joins them, which lets the test compare one
        // fixed string. TRIM removes the padding around the names.
        const QString utenti = isql(m_suite + QStringLiteral("/user/user.fdb"),
                                    "SET LIST ON;\n"
                                    "SELECT LIST(CODICE || ' ' || TRIM(NOMEUTENTE) || ' ' || DITTA, ', ') AS UTENTI\n"
                                    "  FROM (SELECT * FROM UTENTI ORDER BY CODICE);\n"
                                    "SELECT VALORE AS ARCHIVIO_DI_VERDI FROM TABPLEMORA\n"
                                    "  WHERE UTENTE = 3 AND INTESTAZIONE = 'BETA' AND PARAMETRO = 'Archivio';\n"
                                    "SELECT COUNT(*) AS TABELLE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN\n"
                                    "  ('UTENTI', 'TABPLEMORA', 'VELCALOGFUNZ', 'TABSCRIPT');\n",
                                    m_suite);
        // This pairing is what the other tests build on: users 1 and 2 work on ALFA, user 3 on
        // BETA, and there is no user 9.
        QVERIFY2(utenti.contains(QLatin1String("1 ROSSI ALFA, 2 BIANCHI ALFA, 3 VERDI BETA")), qPrintable(utenti));
        QVERIFY2(utenti.contains(m_suite + QStringLiteral("/dati/BETA/archivio.fdb")), qPrintable(utenti));
        QVERIFY2(QRegularExpression(QStringLiteral("TABELLE\\s+4\\s")).match(utenti).hasMatch(), qPrintable(utenti));
    }

    // The libraries the program loads by name, found beside the host of the suite as the program
    // looks for them, each with one of its entries.
    void theLibrariesLoadFromTheSuiteFolder_data()
    {
        // "nome" is the name as the program asks for it, with its .dll ending; "file" is the
        // library that must be found for it on disk.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("funzione");
        QTest::newRow("lookup") << "Brenix.dll" << "libBrenix.so" << QByteArray("ShowKBXRicercheFormY");
        QTest::newRow("print engine") << "crpe32.dll" << "libcrpe32.so" << QByteArray("PEOpenPrintJob");
        QTest::newRow("export") << "Halvorin.dll" << "libHalvorin.so" << QByteArray("ExportXlsXAnsi");
        QTest::newRow("converter") << "Plivacon.dll" << "libPlivacon.so" << QByteArray("CSVToXLS");
        // The row exists only when the build has made the library, since the suite then has no
        // copy to load either.
        if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/libCM32L6.so")))
            QTest::newRow("report library") << "CM32L6.DLL" << "libCM32L6.so" << QByteArray("LlJobOpen");
    }

    void theLibrariesLoadFromTheSuiteFolder()
    {
        QFETCH(QString, nome);
        QFETCH(QString, file);
        QFETCH(QByteArray, funzione);
        lp::Library libreria(nome, m_suite);
        QVERIFY2(libreria.isLoaded(), qPrintable(libreria.errorString()));
        // Loading alone would not prove enough: a library of the same name could come from another
        // folder, such as the build's. The full path shows that the suite's own copy was taken.
        QCOMPARE(libreria.fileName(), m_suite + u'/' + file);
        QVERIFY2(libreria.resolve(funzione.constData()), qPrintable(libreria.errorString()));
    }

    // Every company's "Directory bin", in the settings file and among each user's parameters,
    // names a folder holding "Report" and the print engine's templates under "report".
    void theTemplatesAreWhereTheProgramLooks()
    {
        const QDir sorgenti(QStringLiteral(LP_TEMPLATES_DIR));
        const QStringList modelli = sorgenti.entryList(QDir::Files, QDir::Name);
        // The fixed count keeps the comparisons below from passing on an empty or incomplete
        // source folder. It has to be updated when a template is added or removed.
        QCOMPARE(modelli.size(), 28);
        QVERIFY(modelli.contains(QStringLiteral("TEXT.rpt")));
        QVERIFY(modelli.contains(QStringLiteral("QGr11N.RPT")));

        QStringList cartelle;
        lp::IniFile ini(m_suite + QStringLiteral("/plemora.ini"));
        for (const char* ditta : {"ALFA", "BETA"})
            cartelle << ini.readString(QString::fromLatin1(ditta), QStringLiteral("Directory bin"));
        const QString parametri = isql(m_suite + QStringLiteral("/user/user.fdb"),
                                       "SET LIST ON;\nSELECT VALORE AS BIN FROM TABPLEMORA\n"
                                       "  WHERE PARAMETRO = 'Directory bin' ORDER BY UTENTE;\n",
                                       m_suite);
        auto righe = QRegularExpression(QStringLiteral("BIN\\s+(\\S+)")).globalMatch(parametri);
        while (righe.hasNext())
            cartelle << righe.next().captured(1);
        // Two values from the settings file, for ALFA and BETA, plus one for each of the three
        // users make 5. A missing row would otherwise go unnoticed, as the loop below checks only
        // the folders it is given.
        QCOMPARE(cartelle.size(), 5);

        for (const QString& p : cartelle) {
            QCOMPARE(p, m_suite + u'/');
            // The folder is asked for with a backslash and in two spellings, "Report" here and
            // "report" below; joinPath must turn both into paths that exist on a file system that
            // tells upper from lower case.
            QVERIFY2(QFileInfo(lp::joinPath(p, QStringLiteral("Report\\"))).isDir(), qPrintable(p));
            // Both lists are sorted by name, so they are equal only if the folder holds the same
            // files, with nothing missing and nothing extra.
            QCOMPARE(QDir(lp::joinPath(p, QStringLiteral("report\\"))).entryList(QDir::Files, QDir::Name), modelli);
            for (const QString& modello : modelli) {
                QFile copia(lp::joinPath(p, QStringLiteral("report\\") + modello));
                QFile originale(sorgenti.filePath(modello));
                QVERIFY(copia.open(QIODevice::ReadOnly) && originale.open(QIODevice::ReadOnly));
                QVERIFY2(copia.readAll() == originale.readAll(), qPrintable(modello));
            }
        }
    }

    // lottipel-demo copied beside programs of which one is missing: the report library a build may
    // not have made yet is left out; a library the program needs, or the templates, stop the creation
    // with the reason and leave nothing behind.
    void aMissingProgramOfTheBuild_data()
    {
        // "mancante" is the file to leave out of the copied programs, except for "report", which
        // stands for the templates.
        QTest::addColumn<QString>("mancante");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("report library, not built yet") << "libCM32L6.so" << 0 << "Suite demo creata";
        QTest::newRow("export library") << "libHalvorin.so" << 1 << "/libHalvorin.so: costruire prima";
        QTest::newRow("print engine") << "libcrpe32.so" << 1 << "/libcrpe32.so: costruire prima";
        QTest::newRow("templates") << "report" << 1 << "mancano i modelli di stampa";
    }

    void aMissingProgramOfTheBuild()
    {
        QFETCH(QString, mancante);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        const QString programmi = dir.filePath(QStringLiteral("bin"));
        const QDir build(QCoreApplication::applicationDirPath());
        // Creates "bin" and "report" together, in every case. In the "templates" row the folder is
        // therefore present but empty, which must be refused as well.
        QVERIFY(QDir().mkpath(programmi + QStringLiteral("/report")));
        // The programs are copied to a folder of the test's own so that the build stays untouched.
        // A file the build does not have is passed over, as the report library may be; QFile::copy
        // keeps the permissions, so the copied programs can still be run.
        for (const char* file : {"lottipel-demo", "lottipel-host", "liblottipel.so", "libBrenix.so", "libcrpe32.so",
                                 "libHalvorin.so", "libPlivacon.so", "libCM32L6.so"})
            if (QLatin1String(file) != mancante && build.exists(QLatin1String(file)))
                QVERIFY(QFile::copy(build.filePath(QLatin1String(file)), programmi + u'/' + QLatin1String(file)));
        if (mancante != QLatin1String("report"))
            for (const QString& modello : QDir(QStringLiteral(LP_TEMPLATES_DIR)).entryList(QDir::Files))
                QVERIFY(QFile::copy(QStringLiteral(LP_TEMPLATES_DIR "/") + modello,
                                    programmi + QStringLiteral("/report/") + modello));

        const QString suite = dir.filePath(QStringLiteral("suite"));
        const Esito e = esegui(programmi + QStringLiteral("/lottipel-demo"),
                               {QStringLiteral("create"), suite, QStringLiteral("--lots"), QStringLiteral("3")},
                               ambienteUtente());
        QVERIFY2(e.codice == codice, qPrintable(e.uscita));
        QVERIFY2(e.uscita.contains(messaggio), qPrintable(e.uscita));
        if (codice == 0) {
            QVERIFY(QFile::exists(suite + QStringLiteral("/libcrpe32.so")));
            QVERIFY(!QFile::exists(suite + QStringLiteral("/libCM32L6.so")));
            // Both counts include the "." and ".." entries, so they compare fairly. Only the
            // number is checked here, the contents being compared in the test on the templates.
            QCOMPARE(QDir(suite + QStringLiteral("/report")).count(), QDir(QStringLiteral(LP_TEMPLATES_DIR)).count());
        } else {
            // Holds both when the folder was never created and when it was left empty. Hidden
            // entries are included so that a leftover dot file also counts as something left
            // behind.
            QVERIFY(QDir(suite).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
    }

    void theHostOpensBothDatabasesOfEachUser_data()
    {
        QTest::addColumn<int>("utente");
        QTest::addColumn<QString>("azienda");
        QTest::newRow("ROSSI of ALFA") << 1 << "ALFA";
        QTest::newRow("VERDI of BETA") << 3 << "BETA";
    }

    void theHostOpensBothDatabasesOfEachUser()
    {
        QFETCH(int, utente);
        QFETCH(QString, azienda);
        const QString logFile = m_dir.filePath(QStringLiteral("host-%1.log").arg(utente));
        // The window number is 100 plus the user, 101 or 103, different for each row so that the
        // query further down finds the entry written by this very run. With --quit-after-open the
        // host ends by itself, and its exit code can be checked.
        const Esito host = esegui(m_suite + QStringLiteral("/lottipel-host"),
                                  {QStringLiteral("--user"), QString::number(utente), QStringLiteral("--window-id"),
                                   QString::number(100 + utente), QStringLiteral("--quit-after-open"),
                                   QStringLiteral("--log"), logFile},
                                  ambienteUtente());
        QVERIFY2(host.codice == 0, qPrintable(host.uscita));
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
        // The users database is the same for both rows, while the company's archive depends on the
        // user: "/dati/ALFA" for user 1, "/dati/BETA" for user 3.
        for (const QString& atteso : {QStringLiteral("libreria caricata: ") + m_suite + QStringLiteral("/liblottipel.so"),
                                      QStringLiteral("connessione riuscita: ") + m_suite + QStringLiteral("/user/user.fdb"),
                                      QStringLiteral("connessione riuscita: ") + m_suite + QStringLiteral("/dati/")
                                          + azienda + QStringLiteral("/archivio.fdb"),
                                      QStringLiteral("ShowLottiPelFormX ha reso 0")})
            QVERIFY2(log.contains(atteso), qPrintable(atteso + QStringLiteral("\n---\n") + log));
        QCOMPARE(righeSbagliate(log), QStringList());

        const QString riga = isql(m_suite + QStringLiteral("/user/user.fdb"),
                                  QStringLiteral("SET LIST ON;\nSELECT FUNZIONE, UTENTE FROM VELCALOGFUNZ WHERE "
                                                 "IDFINESTRA = %1;\n").arg(100 + utente),
                                  m_suite);
        // The two columns come on consecutive lines in the order of the SELECT, and \s+ spans the
        // line break between them. The host has already ended, so the row was really stored.
        QVERIFY2(QRegularExpression(QStringLiteral("FUNZIONE\\s+LottiPel\\s+UTENTE\\s+%1\\s").arg(utente))
                     .match(riga).hasMatch(), qPrintable(riga));
    }

    // The orderings of the lists' titles (both directions) and of a search with "Upper" are read
    // along an index, never sorted.
    void everyOrderingOfTheListsFollowsAnIndex_data()
    {
        // "piano" is the end of the expected plan, and its closing bracket is needed: without it,
        // the name of the ascending index would also match the one ending in _DESC.
        QTest::addColumn<QString>("istruzione");
        QTest::addColumn<QString>("piano");
        const QString lotti = QStringLiteral("SELECT * FROM LOTTIPEL WHERE ID IS NOT NULL ");
        QTest::newRow("lot number") << lotti + "ORDER BY LOTTIPEL.NUMEROLOTTO" << "LOTTIPEL ORDER IX_LOTTIPEL_NUMEROLOTTO)";
        // Firebird walks an index in one direction only, so each descending order needs an index
        // of its own, the primary key included.
        QTest::newRow("lot number, descending")
            << lotti + "ORDER BY LOTTIPEL.NUMEROLOTTO DESC" << "LOTTIPEL ORDER IX_LOTTIPEL_NUMEROLOTTO_DESC)";
        QTest::newRow("arrival, descending")
            << lotti + "ORDER BY LOTTIPEL.DATAARRIVO DESC" << "LOTTIPEL ORDER IX_LOTTIPEL_DATAARRIVO_DESC)";
        QTest::newRow("primary key, descending") << lotti + "ORDER BY LOTTIPEL.ID DESC" << "LOTTIPEL ORDER IX_LOTTIPEL_ID_DESC)";
        // An index on an expression serves only queries that use the same expression, hence the
        // separate indexes on UPPER for both directions.
        QTest::newRow("lot number searched with Upper")
            << lotti + "AND(UPPER(LOTTIPEL.NUMEROLOTTO) >= 'AB') ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)"
            << "LOTTIPEL ORDER IX_LOTTIPEL_NUMEROLOTTO_UPPER)";
        QTest::newRow("lot number searched with Upper, descending")
            << lotti + "AND(UPPER(LOTTIPEL.NUMEROLOTTO) LIKE 'AB%') ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO) DESC"
            << "LOTTIPEL ORDER IX_LOTTIPEL_NUMEROLOTTO_UPPERD)";
        // For ANAMAG the first row expects "ANAMAG ORDER IX_ANAMAG_CODICE_DESC)"; the index names
        // must follow this scheme in both tables.
        for (const char* tabella : {"ANAMAG", "FORNITO"}) {
            const QString t = QString::fromLatin1(tabella);
            QTest::addRow("%s code, descending", tabella)
                << "SELECT CODICE FROM " + t + " ORDER BY " + t + ".CODICE DESC" << t + " ORDER IX_" + t + "_CODICE_DESC)";
            QTest::addRow("%s code searched with Upper, descending", tabella)
                << "SELECT CODICE FROM " + t + " WHERE (UPPER(" + t + ".CODICE) LIKE 'B%') ORDER BY UPPER(" + t
                       + ".CODICE) DESC"
                << t + " ORDER IX_" + t + "_CODICE_UPPERD)";
        }
    }
    void everyOrderingOfTheListsFollowsAnIndex()
    {
        QFETCH(QString, istruzione);
        QFETCH(QString, piano);
        // With PLANONLY isql-fb prepares the statement and prints its plan without running it, so
        // the outcome does not depend on rows being returned.
        const QString uscita = isql(m_suite + QStringLiteral("/dati/ALFA/archivio.fdb"),
                                    QStringLiteral("SET PLANONLY ON;\n") + istruzione + QStringLiteral(";\n"), m_suite);
        // A sorted statement shows "PLAN SORT (" instead of "PLAN (", so the opening text already
        // rules out a sort, and the rest names the index.
        QVERIFY2(uscita.contains(QStringLiteral("PLAN (") + piano), qPrintable(uscita));
    }

    void twoUsersAndIsqlWorkAtOnceOnTheSuitesOwnConfiguration()
    {
        // Both hosts are started before either is waited for, so that their openings overlap
        // instead of following one another.
        Host rossi(m_suite, 1, m_dir.filePath(QStringLiteral("rossi.log")));
        Host bianchi(m_suite, 2, m_dir.filePath(QStringLiteral("bianchi.log")));
        QVERIFY2(rossi.attendi(FinestraAperta), qPrintable(rossi.log()));
        QVERIFY2(bianchi.attendi(FinestraAperta), qPrintable(bianchi.log()));
        for (Host* host : {&rossi, &bianchi}) {
            QVERIFY2(host->log().contains(QStringLiteral("motore incorporato della suite: ") + m_suite
                                          + QStringLiteral("/firebird")),
                     qPrintable(host->log()));
            QCOMPARE(righeSbagliate(host->log()), QStringList());
        }

        // Both windows stay connected to the company and users databases while isql-fb reads them.
        const QString alfa = m_suite + QStringLiteral("/dati/ALFA/archivio.fdb");
        // One connection for each host. Both must still be alive here, which is why the objects
        // stay in scope until the end of the test.
        QCOMPARE(altreConnessioni(alfa, m_suite), 2);
        QCOMPARE(altreConnessioni(m_suite + QStringLiteral("/user/user.fdb"), m_suite), 2);
        const QString lotti = isql(alfa, "SET LIST ON;\nSELECT COUNT(*) AS LOTTI FROM LOTTIPEL;\n", m_suite);
        QVERIFY2(QRegularExpression(QStringLiteral("LOTTI\\s+40\\s")).match(lotti).hasMatch(), qPrintable(lotti));

        // A third window of a user already working opens beside them.
        Host ancora(m_suite, 1, m_dir.filePath(QStringLiteral("rossi2.log")));
        QVERIFY2(ancora.attendi(FinestraAperta), qPrintable(ancora.log()));
        QCOMPARE(altreConnessioni(alfa, m_suite), 3);
    }

    void theHostEndsInOrderOnASignal_data()
    {
        QTest::addColumn<int>("utente");
        QTest::addColumn<int>("segnale");
        QTest::addColumn<QString>("attesa");   // the log line after which the signal comes
        QTest::newRow("SIGTERM, window open") << 1 << int(SIGTERM) << FinestraAperta;
        QTest::newRow("SIGINT, window open") << 2 << int(SIGINT) << FinestraAperta;
        // A user without a row: the entry's warning box is open, in its own loop.
        QTest::newRow("SIGTERM, message box open") << 9 << int(SIGTERM) << QStringLiteral("ShowLottiPelFormX utente 9");
    }

    void theHostEndsInOrderOnASignal()
    {
        QFETCH(int, utente);
        QFETCH(int, segnale);
        QFETCH(QString, attesa);
        // User and signal together give each row a separate log, so the wait cannot be satisfied
        // by lines of an earlier row.
        Host host(m_suite, utente, m_dir.filePath(QStringLiteral("segnale-%1-%2.log").arg(utente).arg(segnale)));
        QVERIFY2(host.attendi(attesa), qPrintable(host.log()));
        // The awaited line can precede the moment when the host sits in its event loop or in that
        // of the box; the pause lets it get there before the signal arrives.
        QTest::qWait(300);
        QVERIFY(host.segnale(segnale));
        QVERIFY2(host.process().waitForFinished(10000), qPrintable(host.log()));
        // A process killed by the signal itself would be reported as CrashExit. NormalExit shows
        // that the host caught it and left on its own, with the customary code of 128 plus the
        // signal: 143 for SIGTERM, 130 for SIGINT.
        QCOMPARE(host.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.process().exitCode(), 128 + segnale);
        const QString log = host.log();
        QVERIFY2(log.contains(QStringLiteral("fine richiesta dal segnale %1").arg(segnale)), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("chiusura ordinata terminata")), qPrintable(log));
        // With the window open the host must release it; with the box open there is no window yet,
        // and it is the box that must be cancelled for its loop to end.
        if (attesa == FinestraAperta)
            QVERIFY2(log.contains(QStringLiteral("finestra rilasciata: LottiPelForm")), qPrintable(log));
        else
            QVERIFY2(log.contains(QStringLiteral("annullata la finestra modale")), qPrintable(log));
        QCOMPARE(righeSbagliate(log), QStringList());
        // No connection may remain once the host has gone. This also relies on the hosts of the
        // previous tests having ended, which their destructor sees to.
        QCOMPARE(altreConnessioni(m_suite + QStringLiteral("/dati/ALFA/archivio.fdb"), m_suite), 0);
    }
};

// Supplies main() with the application object that applicationDirPath() and the event loop behind
// qWait need. The class is defined in a .cpp, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestSuiteDemo)
#include "tst_suitedemo.moc"
