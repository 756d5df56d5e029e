// CreaCartella: folders made with their parents and made current, and the input/output error.

#include "services/CreaCartella.h"
#include "platform/InOutError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Calls CreaCartella with paths that must succeed and paths that must fail. Success means the
// folder exists and is the current one; failure means an InOutError naming the path and an
// unchanged current folder. As the current folder belongs to the whole process, it is saved before
// each test and restored afterwards.
class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void init() { m_startFolder = QDir::currentPath(); }
    // Runs after a failed test too, and moves the process out of a temporary folder that is
    // already gone.
    void cleanup() { QDir::setCurrent(m_startFolder); }
    void createdAndCurrent_data();
    void createdAndCurrent();
    void inOutError_data();
    void inOutError();

private:
    QString m_startFolder;
};

void TestFolders::createdAndCurrent_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("made");
    QTest::newRow("missing parents") << "QUERY/RISPTMP/SUMPROG" << "QUERY/RISPTMP/SUMPROG";
    // Backslashes act as separators, so three nested folders are expected, not one with a long
    // name.
    QTest::newRow("written with backslashes") << "STAMPE\\TEXT\\RIGHET" << "STAMPE/TEXT/RIGHET";
    QTest::newRow("existing folder") << "." << ".";
    QTest::newRow("name with spaces and accents") << "Stampe di prova/perché" << "Stampe di prova/perché";
}

void TestFolders::createdAndCurrent()
{
    QFETCH(QString, relative);
    QFETCH(QString, made);
    QTemporaryDir work;
    lp::CreaCartella(work.path() + QLatin1Char('/') + relative);
    const QString folder = QDir(work.path()).filePath(made);
    QVERIFY(QFileInfo(folder).isDir());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
}

void TestFolders::inOutError_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("under a file") << "listino.txt/RIGHET";
    QTest::newRow("a file, not a folder") << "listino.txt";
    QTest::newRow("no name") << "";
}

void TestFolders::inOutError()
{
    QFETCH(QString, relative);
    QTemporaryDir work;
    QFile file(QDir(work.path()).filePath(QStringLiteral("listino.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("righe");
    file.close();
    // An empty row must stay an empty path, since filePath("") would name the existing work
    // folder.
    const QString folder = relative.isEmpty() ? QString() : QDir(work.path()).filePath(relative);
    const QString before = QDir::currentPath();

    try {
        lp::CreaCartella(folder);
        QFAIL("no error raised");
    } catch (const lp::InOutError& error) {
        QCOMPARE(error.path(), folder);
        QVERIFY2(error.message().contains(QLatin1Char('"') + folder + QLatin1Char('"')), qPrintable(error.message()));
    }
    QCOMPARE(QDir::currentPath(), before);
}

QTEST_MAIN(TestFolders)
#include "tst_folders.moc"
