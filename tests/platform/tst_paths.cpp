// Paths written the Windows way, and real folders in a temporary folder.

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lp;

// The join, split and trailing separator tests work on text alone; folders and currentFolder use
// the disk, inside the one temporary folder that lasts as long as the object.
class TestPaths : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Points Qt's standard locations at test folders, away from the user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The joined path comes out with forward slashes, whichever way the two parts are written, and
    // with a single separator where they meet.
    void join_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash folder text") << "/opt/suite" << "QUERY\\RISPTMP" << "/opt/suite/QUERY/RISPTMP";
        QTest::newRow("folder with separator") << "/opt/suite/" << "Report\\KBXTemp.lst" << "/opt/suite/Report/KBXTemp.lst";
        QTest::newRow("folder ending in backslash") << "/opt/suite\\" << "Grafica\\QUORVENTA.ICO"
                                                   << "/opt/suite/Grafica/QUORVENTA.ICO";
        // A leading backslash does not make the second part absolute: it is dropped and the path
        // stays under the folder. A leading slash does, as the "/etc/x.ini" row shows, and the
        // folder is then ignored.
        QTest::newRow("leading separator of the relative part") << "/opt/suite" << "\\user\\user.fdb"
                                                               << "/opt/suite/user/user.fdb";
        QTest::newRow("slashes") << "/opt/suite" << "user/user.fdb" << "/opt/suite/user/user.fdb";
        QTest::newRow("trailing separator kept") << "/opt/suite" << "Report\\" << "/opt/suite/Report/";
        // No separator is put in front when the folder is empty; one would turn the relative path
        // into a path from the root.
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

    // The cut falls just after the last separator of either kind. Nothing is rewritten, so folder
    // and file name put together give the original path again.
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
        // The colon does not cut: the server prefix stays with the file name and the folder is
        // empty.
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
        // The two single functions must agree with the two halves of splitPath.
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
        // A backslash at the end already counts as a separator, so no slash is added after it.
        QTest::newRow("with backslash") << "C:\\dati\\" << "C:\\dati\\" << "C:\\dati";
        // The root keeps its slash, since without it the path would be empty.
        QTest::newRow("root") << "/" << "/" << "/";
        // Empty text stays empty in both directions; adding a separator would make it the root.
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
        // On Linux a backslash is an ordinary character in a file name, so taken literally this
        // would make one folder called "a\b". The check with slashes below proves that a, b and c
        // are nested.
        const QString nested = m_dir.path() + QStringLiteral("/a\\b/c");
        QVERIFY(!directoryExists(nested));
        QVERIFY(forceDirectories(nested));
        QVERIFY(QFileInfo(m_dir.path() + QStringLiteral("/a/b/c")).isDir());
        QVERIFY(directoryExists(nested));
        QVERIFY(forceDirectories(nested));  // already there
        // A folder is not a file, just as directoryExists below says no to the file.
        QVERIFY(!fileExists(nested));

        // Needs the folders made above; opening the file for writing does not create them.
        const QString file = m_dir.path() + QStringLiteral("/a/b/f.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(fileExists(m_dir.path() + QStringLiteral("\\a\\b\\f.txt")));
        QVERIFY(!directoryExists(file));
        QVERIFY(!forceDirectories(file + QStringLiteral("/below")));  // a file is in the way
        // An empty path is a failure, not a request with nothing to do.
        QVERIFY(!forceDirectories(QString()));
        QVERIFY(!fileExists(QString()));
    }

    // The current folder belongs to the whole process, so the test puts back the one it found.
    void currentFolder()
    {
        const QString before = currentDirectory();
        QVERIFY(setCurrentDirectory(m_dir.path()));
        // The temporary folder may be reached through a symbolic link, so both sides are resolved
        // before they are compared.
        QCOMPARE(QDir(currentDirectory()).canonicalPath(), QDir(m_dir.path()).canonicalPath());
        QVERIFY(!setCurrentDirectory(m_dir.path() + QStringLiteral("/missing")));
        QVERIFY(setCurrentDirectory(before));
        QCOMPARE(currentDirectory(), before);
    }
};

// Nothing here needs a window, so the program runs with a core application and no display.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
