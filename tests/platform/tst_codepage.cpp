// The program's code page, Windows-1252, at the edge where texts become bytes: what it holds
// travels exactly, what it cannot hold is named and refused where data is written.

#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lp;

// Checks how texts cross to Windows-1252 and back. A table of texts goes through the lenient
// conversion, which puts a question mark for what the code page lacks, and through the exact one,
// which throws CodePageError instead. A second test writes an ini file and checks that a refused
// section, key or value leaves the bytes on disk as they were.
class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QByteArray>("lenient");
        QTest::newRow("plain") << "Lotto 12" << "" << QByteArray("Lotto 12");
        QTest::newRow("accents, euro, acute accent, quotes") << QStringLiteral("\u00E8\u00C8\u20AC\u00B4\u2019\u0152")
                                                             << "" << QByteArray("\xE8\xC8\x80\xB4\x92\x8C");
        QTest::newRow("Greek") << QStringLiteral("\u03A9mega") << QStringLiteral("\u03A9") << QByteArray("?mega");
        // The omega occurs twice but is listed once, at its first place, while the lenient text
        // still has a question mark for each occurrence.
        QTest::newRow("each once, in order") << QStringLiteral("\u03A9\u0416\u03A9x") << QStringLiteral("\u03A9\u0416")
                                             << QByteArray("???x");
        // This character takes two UTF-16 units, so it becomes two question marks, yet it is
        // reported as one whole pair.
        QTest::newRow("beyond the first plane") << QStringLiteral("a\U0001F600b") << QStringLiteral("\U0001F600")
                                                << QByteArray("a??b");
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, outside);
        QFETCH(QByteArray, lenient);
        QCOMPARE(fitsWin1252(text), outside.isEmpty());
        QCOMPARE(outsideWin1252(text), outside);
        QCOMPARE(toWin1252(text), lenient);
        if (outside.isEmpty()) {
            QCOMPARE(toWin1252Exact(text), lenient);
            QCOMPARE(fromWin1252(toWin1252Exact(text)), text);
        } else {
            try {
                toWin1252Exact(text);
                QFAIL("stored something else");
            } catch (const CodePageError& e) {
                QVERIFY2(e.message().contains(QLatin1String("Carattere non ammesso")), qPrintable(e.message()));
                // The message must name the first refused character whole: two units when it opens
                // with a high surrogate, since half a pair is no character.
                QVERIFY(e.message().contains(outside.left(outside.front().isHighSurrogate() ? 2 : 1)));
            }
        }
    }

    void iniFilesWriteNothingElse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plemora.ini"));
        IniFile ini(path);
        QVERIFY(ini.writeString(QStringLiteral("Ditta"), QStringLiteral("Nota"), QStringLiteral("caff\u00E8")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // The omega stands in the value, then in the section, then in the key; each call must
        // return false.
        QVERIFY(!ini.writeString(QStringLiteral("Ditta"), QStringLiteral("Nota"), QStringLiteral("\u03A9mega")));
        QVERIFY(!ini.writeString(QStringLiteral("\u03A9"), QStringLiteral("Nota"), QStringLiteral("x")));
        QVERIFY(!ini.writeString(QStringLiteral("Ditta"), QStringLiteral("\u03A9"), QStringLiteral("x")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(ini.readString(QStringLiteral("Ditta"), QStringLiteral("Nota")), QStringLiteral("caff\u00E8"));
    }
};

QTEST_MAIN(TestCodePage)
#include "tst_codepage.moc"
