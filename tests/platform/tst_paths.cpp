// Paths written the Windows way, real folders in a temporary folder, and the two settings that
// come from the environment or the suite's settings file.

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lp;

namespace {
// Sets or clears an environment variable for the life of the object.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const QByteArray& value) : m_name(name)
    {
        m_wasSet = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentScope()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};
} // namespace

class TestPaths : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void join_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash folder text") << "/opt/suite" << "QUERY\\RISPTMP" << "/opt/suite/QUERY/RISPTMP";
        QTest::newRow("folder with separator") << "/opt/suite/" << "Report\\KBXTemp.lst" << "/opt/suite/Report/KBXTemp.lst";
        QTest::newRow("folder ending in backslash") << "/opt/suite\\" << "Grafica\\QUORVENTA.ICO"
                                                   << "/opt/suite/Grafica/QUORVENTA.ICO";
        QTest::newRow("leading separator of the relative part") << "/opt/suite" << "\\user\\user.fdb"
                                                               << "/opt/suite/user/user.fdb";
        QTest::newRow("slashes") << "/opt/suite" << "user/user.fdb" << "/opt/suite/user/user.fdb";
        QTest::newRow("trailing separator kept") << "/opt/suite" << "Report\\" << "/opt/suite/Report/";
        QTest::newRow("no folder") << "" << "QUERY\\RISPTMP" << "QUERY/RISPTMP";
        QTest::newRow("absolute relative part") << "/opt/suite" << "/etc/x.ini" << "/etc/x.ini";
        QTest::newRow("relative folder") << "work" << "RIGHET.DB" << "work/RIGHET.DB";
    }
    void join()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(joinPath(folder, relative), expected);
    }

    void split_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("Windows path") << "C:\\dati\\archivio.fdb" << "C:\\dati\\" << "archivio.fdb";
        QTest::newRow("Linux path") << "/srv/dati/user.fdb" << "/srv/dati/" << "user.fdb";
        QTest::newRow("relative backslash") << "Report\\KBXTemp.lst" << "Report\\" << "KBXTemp.lst";
        QTest::newRow("mixed separators") << "/srv/a\\b.txt" << "/srv/a\\" << "b.txt";
        QTest::newRow("file name alone") << "file.txt" << "" << "file.txt";
        QTest::newRow("folder alone") << "dati\\" << "dati\\" << "";
        QTest::newRow("network folder") << "\\\\SRV\\D\\dati\\" << "\\\\SRV\\D\\dati\\" << "";
        QTest::newRow("server prefix is not a separator") << "SRV:archivio.fdb" << "" << "SRV:archivio.fdb";
        QTest::newRow("empty") << "" << "" << "";
    }
    void split()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        const SplitPath parts = splitPath(path);
        QCOMPARE(parts.folder, folder);
        QCOMPARE(parts.fileName, fileName);
        QCOMPARE(extractFilePath(path), folder);
        QCOMPARE(extractFileName(path), fileName);
    }

    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("included");
        QTest::addColumn<QString>("excluded");
        QTest::newRow("without") << "/opt/suite" << "/opt/suite/" << "/opt/suite";
        QTest::newRow("with slash") << "/opt/suite/" << "/opt/suite/" << "/opt/suite";
        QTest::newRow("with backslash") << "C:\\dati\\" << "C:\\dati\\" << "C:\\dati";
        QTest::newRow("root") << "/" << "/" << "/";
        QTest::newRow("empty") << "" << "" << "";
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, included);
        QFETCH(QString, excluded);
        QCOMPARE(includeTrailingSeparator(path), included);
        QCOMPARE(excludeTrailingSeparator(path), excluded);
    }

    void folders()
    {
        const QString nested = m_dir.path() + QStringLiteral("/a\\b/c");
        QVERIFY(!directoryExists(nested));
        QVERIFY(forceDirectories(nested));
        QVERIFY(QFileInfo(m_dir.path() + QStringLiteral("/a/b/c")).isDir());
        QVERIFY(directoryExists(nested));
        QVERIFY(forceDirectories(nested));  // already there
        QVERIFY(!fileExists(nested));

        const QString file = m_dir.path() + QStringLiteral("/a/b/f.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(fileExists(m_dir.path() + QStringLiteral("\\a\\b\\f.txt")));
        QVERIFY(!directoryExists(file));
        QVERIFY(!forceDirectories(file + QStringLiteral("/below")));  // a file is in the way
        QVERIFY(!forceDirectories(QString()));
        QVERIFY(!fileExists(QString()));
    }

    void currentFolder()
    {
        const QString before = currentDirectory();
        QVERIFY(setCurrentDirectory(m_dir.path()));
        QCOMPARE(QDir(currentDirectory()).canonicalPath(), QDir(m_dir.path()).canonicalPath());
        QVERIFY(!setCurrentDirectory(m_dir.path() + QStringLiteral("/missing")));
        QVERIFY(setCurrentDirectory(before));
        QCOMPARE(currentDirectory(), before);
    }

    void settingsFile()
    {
        {
            EnvironmentScope env("PLEMORA_INI", "/srv/suite/plemora.ini");
            QCOMPARE(suiteSettingsFile(), QString("/srv/suite/plemora.ini"));
        }
        EnvironmentScope env("PLEMORA_INI", QByteArray());
        QCOMPARE(suiteSettingsFile(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lottipel/plemora.ini");
    }

    void password_data()
    {
        QTest::addColumn<QByteArray>("environment");  // null: not set
        QTest::addColumn<QByteArray>("settings");     // null: no settings file
        QTest::addColumn<QString>("expected");
        QTest::newRow("shipped value") << QByteArray() << QByteArray() << "quibrolan";
        QTest::newRow("environment") << QByteArray("envpw") << QByteArray() << "envpw";
        QTest::newRow("settings file") << QByteArray() << QByteArray("[Database]\r\nPassword=inipw\r\n") << "inipw";
        QTest::newRow("environment before settings file")
            << QByteArray("envpw") << QByteArray("[Database]\r\nPassword=inipw\r\n") << "envpw";
        QTest::newRow("empty setting") << QByteArray() << QByteArray("[Database]\r\nPassword=\r\n") << "quibrolan";
        QTest::newRow("empty environment") << QByteArray("") << QByteArray("[DATABASE]\r\npassword=x\r\n") << "x";
        QTest::newRow("other section") << QByteArray() << QByteArray("[Ditta1]\r\nPassword=inipw\r\n") << "quibrolan";
    }
    void password()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath(QStringLiteral("plemora.ini"));
        QFile::remove(file);
        if (!settings.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        EnvironmentScope ini("PLEMORA_INI", file.toLocal8Bit());
        EnvironmentScope pw("LOTTIPEL_DB_PASSWORD", environment);
        QCOMPARE(defaultDatabasePassword(), expected);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
