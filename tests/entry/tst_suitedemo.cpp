// The demo suite as a user gets it: lottipel-demo creates it, its own host opens the library for
// a user, and a client we did not write (isql-fb) reads its data.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Esito {
    int codice = -1;
    QString uscita;
};

Esito esegui(const QString& programma, const QStringList& argomenti, const QProcessEnvironment& ambiente,
             const QByteArray& ingresso = {})
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForStarted(30000))
        return {-1, programma + QStringLiteral(" did not start")};
    if (!ingresso.isEmpty())
        p.write(ingresso);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromLocal8Bit(p.readAll()) + QStringLiteral("\n(killed: no answer)")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The environment of a user of the suite: no test settings, the suite's own settings file.
QProcessEnvironment ambienteSuite(const QString& suite)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LOTTIPEL_HOST_DIR", "LOTTIPEL_DB_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("PLEMORA_INI"), suite + QStringLiteral("/plemora.ini"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QString isql(const QString& database, const QString& script, const QProcessEnvironment& env)
{
    const Esito e = esegui(QStringLiteral("isql-fb"),
                           {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                            QStringLiteral("-password"), QStringLiteral("embedded"), database},
                           env, script.toLatin1());
    return e.uscita;
}

// The log's lines that tell of something wrong. The offscreen platform's own notice is no fault.
QStringList righeSbagliate(const QString& log)
{
    QStringList out;
    for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts)) {
        const bool grave = line.contains(QLatin1String(" warning ")) || line.contains(QLatin1String(" critical "))
                        || line.contains(QLatin1String(" fatal ")) || line.contains(QLatin1String("non riuscita"));
        if (grave && !line.contains(QLatin1String("propagateSizeHints")))
            out << line;
    }
    return out;
}

} // namespace

class TestSuiteDemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_suite;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_suite = m_dir.filePath(QStringLiteral("suite"));
        const Esito creazione = esegui(QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-demo"),
                                       {QStringLiteral("create"), m_suite, QStringLiteral("--lots"), QStringLiteral("40")},
                                       ambienteSuite(m_suite));
        QVERIFY2(creazione.codice == 0, qPrintable(creazione.uscita));
    }

    void theSuiteIsLaidOutAsAnInstallation()
    {
        for (const char* file : {"lottipel-host", "liblottipel.so", "plemora.ini", "user/user.fdb", "user/dati.ini",
                                 "dati/ALFA/archivio.fdb", "dati/ALFA/dati.ini", "dati/BETA/archivio.fdb",
                                 "dati/BETA/dati.ini"})
            QVERIFY2(QFile::exists(m_suite + u'/' + QLatin1String(file)), file);

        // Creating again over a suite is refused and leaves it as it was.
        const Esito ancora = esegui(QCoreApplication::applicationDirPath() + QStringLiteral("/lottipel-demo"),
                                    {QStringLiteral("create"), m_suite}, ambienteSuite(m_suite));
        QCOMPARE(ancora.codice, 1);
        QVERIFY(QFile::exists(m_suite + QStringLiteral("/dati/ALFA/archivio.fdb")));
    }

    void anotherClientReadsTheData()
    {
        const QProcessEnvironment env = ambienteSuite(m_suite);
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
                                  env);
        QVERIFY2(QRegularExpression(QStringLiteral("LOTTI\\s+40\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("CONTATORE\\s+40\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        QVERIFY2(!QRegularExpression(QStringLiteral("FORNITORI_SU_PIU_RIGHE\\s+0\\s")).match(alfa).hasMatch(),
                 qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("ORFANI\\s+0\\s")).match(alfa).hasMatch(), qPrintable(alfa));
        QVERIFY2(QRegularExpression(QStringLiteral("IN_USO_SENZA_LOTTI\\s+0\\s")).match(alfa).hasMatch(), qPrintable(alfa));

        const QString utenti = isql(m_suite + QStringLiteral("/user/user.fdb"),
                                    "SET LIST ON;\n"
                                    "SELECT LIST(CODICE || ' ' || TRIM(NOMEUTENTE) || ' ' || DITTA, ', ') AS UTENTI\n"
                                    "  FROM (SELECT * FROM UTENTI ORDER BY CODICE);\n"
                                    "SELECT VALORE AS ARCHIVIO_DI_VERDI FROM TABPLEMORA\n"
                                    "  WHERE UTENTE = 3 AND INTESTAZIONE = 'BETA' AND PARAMETRO = 'Archivio';\n"
                                    "SELECT COUNT(*) AS TABELLE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN\n"
                                    "  ('UTENTI', 'TABPLEMORA', 'VELCALOGFUNZ', 'TABSCRIPT');\n",
                                    env);
        QVERIFY2(utenti.contains(QLatin1String("1 ROSSI ALFA, 2 BIANCHI ALFA, 3 VERDI BETA")), qPrintable(utenti));
        QVERIFY2(utenti.contains(m_suite + QStringLiteral("/dati/BETA/archivio.fdb")), qPrintable(utenti));
        QVERIFY2(QRegularExpression(QStringLiteral("TABELLE\\s+4\\s")).match(utenti).hasMatch(), qPrintable(utenti));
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
        const Esito host = esegui(m_suite + QStringLiteral("/lottipel-host"),
                                  {QStringLiteral("--user"), QString::number(utente), QStringLiteral("--window-id"),
                                   QString::number(100 + utente), QStringLiteral("--quit-after-open"),
                                   QStringLiteral("--log"), logFile},
                                  ambienteSuite(m_suite));
        QVERIFY2(host.codice == 0, qPrintable(host.uscita));
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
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
                                  ambienteSuite(m_suite));
        QVERIFY2(QRegularExpression(QStringLiteral("FUNZIONE\\s+LottiPel\\s+UTENTE\\s+%1\\s").arg(utente))
                     .match(riga).hasMatch(), qPrintable(riga));
    }
};

QTEST_MAIN(TestSuiteDemo)
#include "tst_suitedemo.moc"
