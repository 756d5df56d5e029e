// The suite's settings file, the databases' password it holds, and the embedded engine's
// configuration that travels with a suite.

#include "platform/IniFile.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/MotoreIncorporato.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/SettingsFileScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using lptest::EnvironmentScope;
using lptest::SettingsFileScope;

// Checks where the suite's settings file is looked for, how the database password is chosen, and
// how the embedded engine's configuration is written and applied. The sources compete through
// environment variables, so the tests set or unset them with scope objects before each call. One
// temporary folder serves all tests, and each must therefore use its own names in it or clear what
// an earlier case left.
class TestImpostazioniSuite : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Shows the order of precedence: a settings file named outright, then the host folder, then
    // the folder of the running program.
    void theSettingsFileLiesBesideTheHost()
    {
        EnvironmentScope host("LOTTIPEL_HOST_DIR", QByteArray());
        {
            SettingsFileScope env(QStringLiteral("/srv/suite/plemora.ini"));
            QCOMPARE(lp::fileImpostazioniSuite(), QString("/srv/suite/plemora.ini"));
        }
        // An empty path stands for no file named, so the program's folder is used until
        // LOTTIPEL_HOST_DIR is set below.
        SettingsFileScope env{QString()};
        QCOMPARE(lp::fileImpostazioniSuite(), QCoreApplication::applicationDirPath() + "/plemora.ini");
        EnvironmentScope suite("LOTTIPEL_HOST_DIR", "/opt/suite");
        QCOMPARE(lp::fileImpostazioniSuite(), QString("/opt/suite/plemora.ini"));
    }

    void password_data()
    {
        QTest::addColumn<QByteArray>("environment");  // null: not set
        QTest::addColumn<QByteArray>("settings");     // null: no settings file
        QTest::addColumn<QString>("expected");
        QTest::newRow("no settings file") << QByteArray() << QByteArray() << "";
        QTest::newRow("environment") << QByteArray("envpw") << QByteArray() << "envpw";
        QTest::newRow("settings file") << QByteArray() << QByteArray("[Database]\r\nPassword=inipw\r\n") << "inipw";
        // The environment wins when both sources hold a password.
        QTest::newRow("environment before settings file")
            << QByteArray("envpw") << QByteArray("[Database]\r\nPassword=inipw\r\n") << "envpw";
        QTest::newRow("empty setting") << QByteArray() << QByteArray("[Database]\r\nPassword=\r\n") << "";
        // An empty variable counts as not given and the file is read. Section and key are found
        // whatever their case.
        QTest::newRow("empty environment") << QByteArray("") << QByteArray("[DATABASE]\r\npassword=x\r\n") << "x";
        QTest::newRow("other section") << QByteArray() << QByteArray("[Ditta1]\r\nPassword=inipw\r\n") << "";
    }
    void password()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath(QStringLiteral("plemora.ini"));
        // The rows share this path, so the file of the previous row must go, or "no settings file"
        // would find one.
        QFile::remove(file);
        // Tests for null, not for empty, since null is the table's mark for no file.
        if (!settings.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        SettingsFileScope ini(file);
        EnvironmentScope pw("LOTTIPEL_DB_PASSWORD", environment);
        QCOMPARE(lp::passwordDatabase(), expected);
        // Naming the file explicitly changes nothing in the precedence: the environment still
        // comes first.
        QCOMPARE(lp::passwordDatabase(file), expected);
    }

    void theShippedSettingsFileHoldsThePassword()
    {
        // With the variable unset, a password can only come from the shipped file itself.
        EnvironmentScope pw("LOTTIPEL_DB_PASSWORD", QByteArray());
        // SHIPPED_SETTINGS must be defined by the build as a string literal, or this does not
        // compile.
        const QString spedito = QStringLiteral(SHIPPED_SETTINGS);
        QVERIFY(QFileInfo(spedito).isFile());
        QVERIFY(!lp::passwordDatabase(spedito).isEmpty());
    }

    void theEngineConfigurationTravelsWithTheSuite()
    {
        // The space and the apostrophe are there for the shell script below, whose quoting must
        // survive both.
        const QString suite = m_dir.filePath(QStringLiteral("suite d'alfa"));
        const lp::ConfigurazioneMotore c = lp::configurazioneMotore(suite);
        QCOMPARE(c.radice, suite + "/firebird");
        QCOMPARE(c.blocchi, suite + "/firebird/lock");

        // FIREBIRD must be unset here, because a value already given makes
        // applicaConfigurazioneMotore decline, as the next test shows.
        EnvironmentScope root("FIREBIRD", QByteArray());
        EnvironmentScope lock("FIREBIRD_LOCK", QByteArray());
        // A suite without one changes nothing.
        QVERIFY(!lp::applicaConfigurazioneMotore(suite));
        QVERIFY(!qEnvironmentVariableIsSet("FIREBIRD"));

        QVERIFY(lp::scriviConfigurazioneMotore(suite));
        QFile conf(c.radice + "/firebird.conf");
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QVERIFY(conf.readAll().contains("ServerMode = SuperClassic\n"));
        QVERIFY(QFileInfo(c.blocchi).isDir());
        // Processes of other users need to create their lock files here too, so the folder must be
        // writable by everyone.
        QVERIFY(QFileInfo(c.blocchi).permissions() & QFileDevice::WriteOther);

        // The same two settings for a shell (isql-fb), whatever the folder's name.
        QProcess shell;
        // With bash -c the first argument after the script becomes $0, so "bash" fills that place
        // and the path of ambiente.sh arrives as $1. The script is sourced so that its variables
        // exist for the printf.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral(". \"$1\"; printf '%s|%s' \"$FIREBIRD\" \"$FIREBIRD_LOCK\""),
                                             QStringLiteral("bash"), c.radice + QStringLiteral("/ambiente.sh")});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(QString::fromLocal8Bit(shell.readAllStandardOutput()), c.radice + u'|' + c.blocchi);

        QVERIFY(lp::applicaConfigurazioneMotore(suite));
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), c.radice);
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), c.blocchi);
    }

    // The configuration is applied as a whole or not at all: with FIREBIRD given, FIREBIRD_LOCK
    // stays unset although the suite has its own lock folder.
    void aConfigurationGivenToTheProcessWins()
    {
        const QString suite = m_dir.filePath(QStringLiteral("suite2"));
        QVERIFY(lp::scriviConfigurazioneMotore(suite));
        EnvironmentScope root("FIREBIRD", "/srv/fb");
        EnvironmentScope lock("FIREBIRD_LOCK", QByteArray());
        QVERIFY(!lp::applicaConfigurazioneMotore(suite));
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), QString("/srv/fb"));
        QVERIFY(!qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
    }
};

QTEST_GUILESS_MAIN(TestImpostazioniSuite)
#include "tst_impostazionisuite.moc"
