// Two workstations of an office on one company database kept by the Firebird server: two suite
// folders made by lottipel-suite for the database "server:path", each with its own user, and a
// workstation process for each (lp_postazione, which starts from its suite folder as the host
// does and works the lot window through its widgets). Each sees the other's saved lots after the
// refresh button; a save of a lot the other saved meanwhile is refused with the server's message
// and loses nothing. Two users of one suite folder work on its local work tables at once.
// Needs the test server on loopback (LOTTIPEL_TEST_SERVER).

#include "tests/support/ProcessoSuite.h"
#include "tests/support/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

using lptest::ambienteUtente;
using lptest::EsitoProcesso;

namespace {

// The helper programs are looked for beside the test's own executable, so the test finds them
// whatever folder it is started from.
QString programma(const char* nome) { return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(nome); }

// One answer as leggi() takes it apart: whether the command succeeded, the texts of the message
// boxes it raised, and its value. When no answer comes, ok is false and valore holds the reason
// with the end of the error output.
struct Risposta {
    bool ok = false;
    QStringList scatole;
    QString valore;
};

// A workstation process; each command waits for its answer line.
class Postazione {
public:
    // Blocks until the program has written its first line, so the object is ready for commands, or
    // avvio() tells why not, as soon as it exists.
    Postazione(const QString& suite, int utente)
    {
        m_processo.setProcessEnvironment(ambienteUtente());
        m_processo.setWorkingDirectory(suite);
        // canReadLine() and readLine() look at this channel alone; the error output stays apart
        // for errori().
        m_processo.setReadChannel(QProcess::StandardOutput);
        m_processo.start(programma("lp_postazione"), {suite, QString::number(utente)});
        m_avvio = leggi();
    }
    // Reached with the program still running when a failed check left the test early. Closing its
    // input lets it end by itself; after 15 seconds it is killed, and waited for, so that no
    // process outlives the QProcess object.
    ~Postazione()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(15000)) {
            m_processo.kill();
            m_processo.waitForFinished();
        }
    }
    const Risposta& avvio() const { return m_avvio; }
    // The answer is read before returning, so commands sent to two workstations run strictly in
    // the order the test writes them.
    Risposta operator()(const QString& comando)
    {
        m_processo.write(comando.toUtf8() + '\n');
        return leggi();
    }
    // Reading empties the buffer: a second call gives what was written since the first.
    QString errori() { return QString::fromLocal8Bit(m_processo.readAllStandardError()); }
    bool finito() { return m_processo.waitForFinished(30000) && m_processo.exitCode() == 0; }

private:
    // An answer is one line of three fields parted by tabs: the state, the boxes and the value.
    // "ok", an empty field and "ROS01" give ok true, no boxes and valore "ROS01". Fields absent
    // from a short line read as empty.
    Risposta leggi()
    {
        QElapsedTimer t;
        t.start();
        // A complete line already received is looked for before the state, so the last answer of a
        // program that has just ended is still read.
        while (!m_processo.canReadLine()) {
            if (m_processo.state() == QProcess::NotRunning || t.elapsed() > 120000)
                return {false, {}, QStringLiteral("<no answer: %1>").arg(errori().right(2000))};
            // Short waits, so that the end of the process and the two minute limit are checked
            // again at least five times a second.
            m_processo.waitForReadyRead(200);
        }
        const QStringList campi = QString::fromUtf8(m_processo.readLine()).chopped(1).split(u'\t');
        // The empty field is handled apart because split() would turn it into a list with one
        // empty text, which no longer equals QStringList().
        return {campi.value(0) == QLatin1String("ok"),
                campi.value(1).isEmpty() ? QStringList() : campi.value(1).split(QStringLiteral(" \u00A6 ")), campi.value(2)};
    }
    QProcess m_processo;
    Risposta m_avvio;
};

// A lambda makes this an expression that can stand inside QCOMPARE. A refused command is logged
// but fails nothing: the caller decides by ok. The command is sent once, though its text is
// evaluated again for the warning, and it must not mention a variable called r, which the lambda
// declares itself.
#define ESEGUI(postazione, comando)                                                                \
    [&] {                                                                                          \
        const Risposta r = postazione(comando);                                                    \
        if (!r.ok)                                                                                 \
            qWarning("%s: %s %s", qPrintable(QString(comando)), qPrintable(r.scatole.join(u'|')), qPrintable(r.valore)); \
        return r;                                                                                  \
    }()

} // namespace

// The database and the suites are made once and shared. The second test therefore finds the lots
// as the first left them, and takes its expected rows from the database when it runs instead of
// fixing them in the code.
class TestPostazioni : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_database;   // server + ":" + path
    QString m_suiteRossi, m_suiteBianchi;

    // Reads the database through a connection of its own, apart from the programs under test, so
    // it sees what they committed. The rows come back trimmed and joined with ";", without blank
    // lines: three rows hold two semicolons.
    QString isql(const QString& select)
    {
        QTemporaryFile script;
        if (!script.open())
            return QStringLiteral("<no script file>");
        script.write((QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n")).toLatin1());
        // The text must be in the file before isql-fb, another process, opens it.
        script.flush();
        const QString uscita = lptest::esegui(QStringLiteral("isql-fb"),
                                              {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                               QStringLiteral("-password"), lptest::testPassword(), QStringLiteral("-i"),
                                               script.fileName(), m_database},
                                              ambienteUtente())
                                   .uscita;
        QStringList righe;
        for (const QString& r : uscita.split(u'\n'))
            if (!r.trimmed().isEmpty())
                righe << r.trimmed();
        return righe.join(u';');
    }

private slots:
    void initTestCase()
    {
        // Skipping here skips the tests of the whole class, since none can work without the
        // server.
        if (lptest::testServer().isEmpty())
            QSKIP("needs the test server on loopback (LOTTIPEL_TEST_SERVER)");
        QVERIFY(m_dir.isValid());
        // The company database of a demo, kept where the server keeps its files.
        const QString demo = m_dir.filePath(QStringLiteral("demo"));
        // Thirty lots leave room for the sixth after the lowest ID, edited below, and for lots
        // beyond ID 10 in the running totals.
        const EsitoProcesso creata = lptest::esegui(programma("lottipel-demo"), {QStringLiteral("create"), demo,
                                                    QStringLiteral("--lots"), QStringLiteral("30")}, ambienteUtente());
        QVERIFY2(creata.codice == 0, qPrintable(creata.uscita));
        const QString file = m_dir.filePath(QStringLiteral("server/alfa.fdb"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("server"))));
        QVERIFY(QFile::rename(demo + QStringLiteral("/dati/ALFA/archivio.fdb"), file));
        // The path is the one the server opens, which is this machine's own path because the
        // server runs on it.
        m_database = lptest::testServer() + u':' + file;

        // Two workstations' suites, each made for its user by the suite tool.
        QProcessEnvironment conPassword = ambienteUtente();
        conPassword.insert(QStringLiteral("LOTTIPEL_DB_PASSWORD"), lptest::testPassword());
        m_suiteRossi = m_dir.filePath(QStringLiteral("postazione1"));
        m_suiteBianchi = m_dir.filePath(QStringLiteral("postazione2"));
        // The number before the colon is the one a Postazione is started with. ROSSI and VERDI
        // share the first folder, which the test of the work tables needs.
        for (const auto& [suite, utenti] : {std::pair{m_suiteRossi, QStringList{"1:ROSSI", "3:VERDI"}},
                                            std::pair{m_suiteBianchi, QStringList{"2:BIANCHI"}}}) {
            QStringList argomenti{QStringLiteral("create"), suite, QStringLiteral("--company"), QStringLiteral("ALFA"),
                                  QStringLiteral("--database"), m_database};
            for (const QString& u : utenti)
                argomenti << QStringLiteral("--user") << u;
            const EsitoProcesso e = lptest::esegui(programma("lottipel-suite"), argomenti, conPassword);
            QVERIFY2(e.codice == 0, qPrintable(e.uscita));
            // A database file inside the suite would mean that the workstation has a company of
            // its own and shares nothing.
            QVERIFY(!QFile::exists(suite + QStringLiteral("/dati/ALFA/archivio.fdb")));
        }
    }

    void dueUtentiSuDuePostazioni()
    {
        Postazione rossi(m_suiteRossi, 1);
        Postazione bianchi(m_suiteBianchi, 2);
        QVERIFY2(rossi.avvio().ok, qPrintable(rossi.avvio().valore));
        QVERIFY2(bianchi.avvio().ok, qPrintable(bianchi.avvio().valore));
        QCOMPARE(rossi.avvio().valore, QStringLiteral("Lotti - Utente: ROSSI - Ditta: ALFA"));
        QCOMPARE(bianchi.avvio().valore, QStringLiteral("Lotti - Utente: BIANCHI - Ditta: ALFA"));
        QCOMPARE(rossi.avvio().scatole, QStringList());
        const QString id = isql(QStringLiteral("SELECT MIN(ID) + 6 FROM LOTTIPEL"));
        // Read before the first save, to prove later that the other window still shows the old
        // number.
        const QString vecchio = isql(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID = ") + id);

        // Rossi saves; Bianchi sees it after the refresh, not before.
        QVERIFY(ESEGUI(rossi, "riga " + id).ok);
        QCOMPARE(ESEGUI(rossi, "clic ButtonEdit").valore, QStringLiteral("1"));
        QCOMPARE(ESEGUI(rossi, "scrivi EditNumeroLotto ROS01").valore, QStringLiteral("ROS01"));
        Risposta r = ESEGUI(rossi, "clic ButtonMemorizza");
        QVERIFY(r.ok);
        QCOMPARE(r.scatole, QStringList());
        QCOMPARE(isql(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID = ") + id), QStringLiteral("ROS01"));
        QVERIFY(ESEGUI(bianchi, "riga " + id).ok);
        QCOMPARE(ESEGUI(bianchi, "leggi EditNumeroLotto").valore, vecchio);
        QCOMPARE(ESEGUI(bianchi, "clic ButtonAggiorna").scatole, QStringList());
        // The refresh has to stay on the same lot, or the next reading would be of another one.
        QCOMPARE(ESEGUI(bianchi, "id").valore, id);
        QCOMPARE(ESEGUI(bianchi, "leggi EditNumeroLotto").valore, QStringLiteral("ROS01"));

        // Both edit the lot; Bianchi saves first, Rossi's save is refused and loses nothing.
        QCOMPARE(ESEGUI(rossi, "clic ButtonEdit").scatole, QStringList());
        QCOMPARE(ESEGUI(bianchi, "clic ButtonEdit").scatole, QStringList());
        ESEGUI(bianchi, "scrivi EditCamion 21");
        QCOMPARE(ESEGUI(bianchi, "clic ButtonMemorizza").scatole, QStringList());
        ESEGUI(rossi, "scrivi EditCamion 5");
        r = ESEGUI(rossi, "clic ButtonMemorizza");
        QCOMPARE(r.scatole.size(), 1);
        QVERIFY2(r.scatole.first().startsWith(QStringLiteral("Error: Errore interno durante il salvataggio dei dati:"))
                     && r.scatole.first().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(r.scatole.first()));
        QCOMPARE(r.valore, QStringLiteral("1"));   // still editing, what he typed in the boxes
        QCOMPARE(isql(QStringLiteral("SELECT NUMEROLOTTO || '|' || CAMION FROM LOTTIPEL WHERE ID = ") + id),
                 QStringLiteral("ROS01|21"));
        QCOMPARE(ESEGUI(rossi, "clic ButtonAnnulla").valore, QStringLiteral("0"));
        ESEGUI(rossi, "clic ButtonAggiorna");
        QCOMPARE(ESEGUI(rossi, "leggi EditCamion").valore, QStringLiteral("21"));

        // A new lot of Bianchi's reaches Rossi's list after the refresh.
        QCOMPARE(ESEGUI(bianchi, "clic ButtonNuovo").valore, QStringLiteral("1"));
        ESEGUI(bianchi, "scrivi EditNumeroLotto BIA02");
        QCOMPARE(ESEGUI(bianchi, "clic ButtonMemorizza").scatole, QStringList());
        const QString nuovo = ESEGUI(bianchi, "id").valore;
        QCOMPARE(isql(QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE ID = ") + nuovo), QStringLiteral("BIA02"));
        // The refusal is the expected answer here, so the macro's warning in the log is normal.
        QVERIFY(!ESEGUI(rossi, "riga " + nuovo).ok);
        ESEGUI(rossi, "clic ButtonAggiorna");
        QVERIFY(ESEGUI(rossi, "riga " + nuovo).ok);
        QCOMPARE(ESEGUI(rossi, "leggi EditNumeroLotto").valore, QStringLiteral("BIA02"));

        QVERIFY(ESEGUI(rossi, "esci").ok);
        QVERIFY(ESEGUI(bianchi, "esci").ok);
        QVERIFY(rossi.finito());
        QVERIFY(bianchi.finito());
    }

    // Two users of one suite folder run a query with a running total at once, while a third
    // user's program holds the work table: the second works on its substitute, and each keeps
    // its own rows.
    void dueUtentiSulleTabelleDiLavoro()
    {
        // Amounts are compared as whole hundredths: prices of 2.50 and 3.00 on lots 1 and 2 give
        // "1|250|250;2|300|550".
        const QString tutte = isql(QStringLiteral(
            "SELECT ID || '|' || CAST(PREZZOACQUISTO * 100 AS INTEGER) || '|' || "
            "CAST(SUM(PREZZOACQUISTO) OVER (ORDER BY ID) * 100 AS INTEGER) FROM LOTTIPEL WHERE PREZZOACQUISTO IS NOT NULL ORDER BY ID"));
        const QString prime = isql(QStringLiteral(
            "SELECT ID || '|' || CAST(PREZZOACQUISTO * 100 AS INTEGER) || '|' || "
            "CAST(SUM(PREZZOACQUISTO) OVER (ORDER BY ID) * 100 AS INTEGER) FROM LOTTIPEL WHERE PREZZOACQUISTO IS NOT NULL "
            "AND ID <= 10 ORDER BY ID"));
        // The shorter result is the beginning of the longer one, so the two can tell the users'
        // rows apart only if lots remain beyond ID 10.
        QVERIFY(tutte.count(u';') > prime.count(u';'));
        Postazione rossi(m_suiteRossi, 1);
        Postazione verdi(m_suiteRossi, 3);
        QVERIFY2(rossi.avvio().ok && verdi.avvio().ok, qPrintable(rossi.avvio().valore + verdi.avvio().valore));
        Risposta r = ESEGUI(rossi, "sommaprog");
        QVERIFY(r.ok);
        QCOMPARE(r.scatole, QStringList());
        QCOMPARE(r.valore, tutte);

        const QString cartella = m_suiteRossi + QStringLiteral("/lavoro/QUERY/RISPTMP/SUMPROG");
        QProcess altro;
        altro.start(programma("lp_table_holder"), {cartella, QStringLiteral("SUMPROG.DB")});
        // The table must be held before the second query starts, or that query could take it and
        // no substitute would be needed.
        QVERIFY(altro.waitForReadyRead(30000));
        QCOMPARE(altro.readLine().trimmed(), QByteArray("ready"));
        r = ESEGUI(verdi, "sommaprog 10");
        QVERIFY(r.ok);
        QCOMPARE(r.scatole, QStringList());
        QCOMPARE(r.valore, prime);
        QVERIFY2(QFile::exists(cartella + QStringLiteral("/SUMPR01.DB")), qPrintable(QDir(cartella).entryList(QDir::Files).join(u' ')));
        // Read again after the other user's query, to show that it has not replaced these rows.
        QCOMPARE(ESEGUI(rossi, "rileggi").valore, tutte);
        altro.closeWriteChannel();
        QVERIFY(altro.waitForFinished(30000));

        QVERIFY(ESEGUI(verdi, "chiudiquery").ok);
        QVERIFY(ESEGUI(rossi, "chiudiquery").ok);
        QVERIFY(ESEGUI(rossi, "esci").ok);
        QVERIFY(ESEGUI(verdi, "esci").ok);
        QVERIFY(rossi.finito());
        QVERIFY(verdi.finito());
    }
};

QTEST_MAIN(TestPostazioni)
#include "tst_postazioni.moc"
