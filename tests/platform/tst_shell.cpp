// The shell's "open" with real programs, and the clipboard of the offscreen desktop.

#include "platform/Clipboard.h"
#include "platform/Shell.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A program that writes how many arguments it got and its first argument to "out.txt" beside
// itself (through a temporary file, so the result appears whole).
QString writeRecorder(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("recorder.sh"));
    QFile f(path);
    // An empty name tells the caller that the script could not be written.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The count and the argument are separated by a line feed with none after the argument, so the
    // bytes can be compared exactly: "1", a line feed and the text, or just "0" and a line feed
    // when there is no argument.
    f.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "printf '%s\\n%s' \"$#\" \"$1\" > \"$d/out.tmp\"\n"
            "mv \"$d/out.tmp\" \"$d/out.txt\"\n");
    // The system refuses to start a script without the execute permission.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Leaving the function closes the file and writes out its buffer, so the script is complete
    // before the caller starts it.
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void startsProgramWithOneArgument_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QByteArray>("recorded");
        QTest::newRow("file name") << "/tmp/export.csv" << QByteArray("1\n/tmp/export.csv");
        // Backslashes in the parameter arrive unchanged, although those in the program's path are
        // read as separators.
        QTest::newRow("blanks stay in one argument") << "C:\\Program Files\\a b.xls" << QByteArray("1\nC:\\Program Files\\a b.xls");
        QTest::newRow("shell characters are not interpreted")
            << "x; touch pwned $(touch pwned) 'q' \"r\" | &" << QByteArray("1\nx; touch pwned $(touch pwned) 'q' \"r\" | &");
        // An empty parameter means no argument at all, not one empty argument, so the count is 0.
        QTest::newRow("no parameter") << "" << QByteArray("0\n");
    }
    void startsProgramWithOneArgument()
    {
        QFETCH(QString, parameter);
        QFETCH(QByteArray, recorded);
        QTemporaryDir dir;
        const QString program = writeRecorder(dir);
        QVERIFY(!program.isEmpty());
        QVERIFY(lp::shellOpen(program, parameter));
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // The program runs on its own after shellOpen returns, so its result is waited for. Once
        // the file exists it is complete and can be read straight away.
        QTRY_VERIFY(QFile::exists(out));
        QCOMPARE(readAll(out), recorded);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    }

    void programPathWithBackslashes()
    {
        QTemporaryDir dir;
        QString program = writeRecorder(dir);
        program.replace(u'/', u'\\');
        QVERIFY(lp::shellOpen(program, QStringLiteral("p")));
        // Waiting for the result proves that the script really ran, and keeps the temporary folder
        // in place until it has written.
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("out.txt"))));
    }

    // A missing file, a Windows path with no counterpart here and an empty name all give false.
    void missingProgram()
    {
        QTemporaryDir dir;
        QVERIFY(!lp::shellOpen(dir.filePath(QStringLiteral("missing.exe")), QStringLiteral("x")));
        QVERIFY(!lp::shellOpen(QStringLiteral("C:\\Programmi\\Excel.exe"), QStringLiteral("x")));
        QVERIFY(!lp::shellOpen(QString(), QStringLiteral("x")));
    }

    // The tab, the CR LF pair and the accented letters must come back exactly, with no change to
    // the line ending.
    void clipboardText()
    {
        const QString text = QString::fromUtf8("Lotto\t12,50\r\nl´altro è");
        lp::setClipboardText(text);
        QCOMPARE(lp::clipboardText(), text);
        lp::setClipboardText(QString());
        // QString compares null and empty as equal, so either one passes here.
        QCOMPARE(lp::clipboardText(), QString());
    }
};

// Qt's clipboard needs a GUI application object, which the guiless main would not create.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
