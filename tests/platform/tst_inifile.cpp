// Ini files on real files in a temporary folder: Windows reading rules, writes that touch only
// their own line, the Windows-1252 code page.

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using lp::IniFile;

namespace {
// Returns the bytes exactly as stored, with no line-end translation. A file that can't be opened
// gives a null array, and QCOMPARE treats that as equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates whatever was there and writes the bytes untranslated, so mixed CR, LF and CRLF ends
// reach the disk as given. The QFile closes on return, so the data is on disk before an IniFile
// opens the same path.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Qt Test calls init before each data row, so rows don't depend on one another although they share
// the folder and the path.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("dati.ini"));
        // Rows whose starting content is null rely on there being no file at this point; a
        // leftover from the previous row would turn "new file" into an edit.
        QFile::remove(m_path);
    }

    // Each row is a file content, a lookup and the text it must yield. An expected "dflt" also
    // marks the key as absent, because read() derives the valueExists result from it.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");  // with the default "dflt"
        // The second value ends in a single backslash just before CRLF, which must be kept as text
        // and not taken as an escape or a line continuation.
        const QByteArray config = "[CONFIG]\r\nNome Server=SRV\r\nPercorso Nel Server=E:\\archivi\\ dati\\\r\n";
        QTest::newRow("key with a space") << config << "CONFIG" << "Nome Server" << "SRV";
        QTest::newRow("inner spaces and backslashes kept")
            << config << "CONFIG" << "Percorso Nel Server" << "E:\\archivi\\ dati\\";
        QTest::newRow("names without regard to case") << config << "config" << "NOME server" << "SRV";
        QTest::newRow("missing key") << config << "CONFIG" << "Alias" << "dflt";
        QTest::newRow("missing section") << config << "ALTRO" << "Nome Server" << "dflt";
        // The key runs up to the equals sign, so "Nome" must not match the line "Nome Server=SRV".
        QTest::newRow("key not split at its space") << config << "CONFIG" << "Nome" << "dflt";
        // Blanks and tabs go from around the header, the name inside the brackets, the key and the
        // value, while the space inside "db 1" stays.
        QTest::newRow("blanks around names and value")
            << QByteArray(" [ CONFIG ] \n\t Alias =  db 1 \t\n") << "CONFIG" << "Alias" << "db 1";
        QTest::newRow("LF line ends") << QByteArray("[A]\nk=1\n[B]\nk=2\n") << "B" << "k" << "2";
        QTest::newRow("last line without end") << QByteArray("[A]\r\nk=last") << "A" << "k" << "last";
        // A key that is present with nothing after the equals sign yields an empty string, and
        // valueExists must still be true for it.
        QTest::newRow("empty value is not the default") << QByteArray("[A]\r\nk=\r\n") << "A" << "k" << "";
        QTest::newRow("value after the first equals sign") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << "k" << "a=b";
        // Blanks outside the quotes are trimmed, those inside survive: this is how a value keeps
        // leading and trailing spaces.
        QTest::newRow("double quotes dropped") << QByteArray("[A]\r\nk=\"  x  \"\r\n") << "A" << "k" << "  x  ";
        QTest::newRow("single quotes dropped") << QByteArray("[A]\r\nk='y'\r\n") << "A" << "k" << "y";
        QTest::newRow("unmatched quote kept") << QByteArray("[A]\r\nk=\"z\r\n") << "A" << "k" << "\"z";
        // "[broken" has no closing bracket, so it doesn't open a section and k=v still belongs to
        // A.
        QTest::newRow("garbage lines ignored")
            << QByteArray("[A]\r\nnot a key\r\n=no name\r\n[broken\r\n\x01\x02\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("commented key ignored") << QByteArray("[A]\r\n;k=c\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("commented key alone") << QByteArray("[A]\r\n;k=c\r\n") << "A" << "k" << "dflt";
        // Without skipping the three mark bytes the first line would not start with a bracket, and
        // section A would not be found.
        QTest::newRow("byte-order mark before the first section")
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("key before any section") << QByteArray("k=v\r\n[A]\r\n") << "A" << "k" << "dflt";
        QTest::newRow("key of another section") << QByteArray("[A]\r\nj=1\r\n[B]\r\nk=2\r\n") << "A" << "k" << "dflt";
        // Key names match without regard to case, so K=2 is a duplicate of k and the earlier line
        // wins.
        QTest::newRow("first of two keys") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A" << "k" << "1";
        // The literal is split after \xB4 because the "a" of "altro" is a hex digit and would be
        // taken into the escape. Byte 80 is the euro sign in Windows-1252 but a control character
        // in Latin-1, so it tells the two apart.
        QTest::newRow("Windows-1252 text")
            << QByteArray("[A]\r\nNota=l\xB4" "altro \xE8 \x80\r\n") << "A" << "Nota" << QString::fromUtf8("l´altro è €");
        QTest::newRow("Windows-1252 key") << QByteArray("[A]\r\nCitt\xE0=x\r\n")
                                         << "A" << QString::fromUtf8("Città") << "x";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeAll(m_path, content);
        QCOMPARE(IniFile(m_path).readString(section, key, QStringLiteral("dflt")), expected);
        // Works only while no row stores "dflt" as a real value.
        QCOMPARE(IniFile(m_path).valueExists(section, key), expected != QLatin1String("dflt"));
    }

    // A file that doesn't exist reads like an empty one: each lookup gives its default, an empty
    // string where none is passed, and the lists are empty.
    void missingFile()
    {
        const IniFile ini(m_dir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(ini.readString("CONFIG", "Nome Server"), QString());
        QCOMPARE(ini.readString("CONFIG", "Nome Server", "d"), QString("d"));
        QCOMPARE(ini.readInteger("CONFIG", "N", 7), 7);
        QVERIFY(ini.sectionNames().isEmpty());
        QVERIFY(ini.keysOf("CONFIG").isEmpty());
    }

    // Text that doesn't parse as a number gives the default for both types; a number gives true
    // unless it is 0. With true as the boolean default, the "zero" row is the one that shows a
    // stored value overriding it.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("value");  // null: no key
        QTest::addColumn<int>("integer");       // with the default 7
        QTest::addColumn<bool>("boolean");      // with the default true
        QTest::newRow("decimal") << QByteArray("12") << 12 << true;
        QTest::newRow("negative") << QByteArray("-3") << -3 << true;
        // A dollar sign marks hexadecimal: 1F is 1 * 16 + 15 = 31.
        QTest::newRow("hex") << QByteArray("$1F") << 31 << true;
        QTest::newRow("zero") << QByteArray("0") << 0 << false;
        QTest::newRow("blanks around") << QByteArray("  5  ") << 5 << true;
        QTest::newRow("not a number") << QByteArray("abc") << 7 << true;
        // An empty array is not null, so this row writes the line "n=", whereas the next one
        // writes no key line at all.
        QTest::newRow("empty") << QByteArray("") << 7 << true;
        QTest::newRow("missing") << QByteArray() << 7 << true;
    }
    void numbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        writeAll(m_path, value.isNull() ? QByteArray("[A]\r\n") : "[A]\r\nn=" + value + "\r\n");
        const IniFile ini(m_path);
        QCOMPARE(ini.readInteger("A", "n", 7), integer);
        QCOMPARE(ini.readBool("A", "n", true), boolean);
    }

    // Each row gives the file before, one writeString call and the exact bytes after it. The rows
    // serve both write() and writesAgainChangeNothing().
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");  // null: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << "CONFIG" << "Nome Server" << "SRV"
                                  << QByteArray("[CONFIG]\r\nNome Server=SRV\r\n");
        // The matched line is rebuilt as key=value without outer blanks, keeping the file's
        // spelling "Nome Server" and not the caller's "NOME SERVER". The comment, the blank line
        // and the other section stay as they were.
        QTest::newRow("value replaced in place, other lines kept")
            << QByteArray("; dati\r\n[CONFIG]\r\n Nome Server = OLD \r\nAlias=db\r\n\r\n[ALTRO]\r\nx=1\r\n")
            << "config" << "NOME SERVER" << "SRV"
            << QByteArray("; dati\r\n[CONFIG]\r\nNome Server=SRV\r\nAlias=db\r\n\r\n[ALTRO]\r\nx=1\r\n");
        // The new line follows the last non-blank line of the section, so the blank line goes on
        // separating it from [ALTRO].
        QTest::newRow("key added at the end of its section, before blank lines")
            << QByteArray("[CONFIG]\r\nAlias=db\r\n\r\n[ALTRO]\r\nx=1\r\n") << "CONFIG" << "Lettera Disco Server" << "D"
            << QByteArray("[CONFIG]\r\nAlias=db\r\nLettera Disco Server=D\r\n\r\n[ALTRO]\r\nx=1\r\n");
        QTest::newRow("key added to the last section")
            << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n") << "b" << "z" << "3"
            << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
        QTest::newRow("key added to an empty section")
            << QByteArray("[A]\r\n\r\n[B]\r\n") << "A" << "k" << "v" << QByteArray("[A]\r\nk=v\r\n\r\n[B]\r\n");
        // A blank line is put before a section appended to existing content; the "new file" row
        // shows that none is written at the top of a fresh file.
        QTest::newRow("section added at the end")
            << QByteArray("[A]\r\nx=1\r\n") << "CONFIG" << "Nome Server" << "SRV"
            << QByteArray("[A]\r\nx=1\r\n\r\n[CONFIG]\r\nNome Server=SRV\r\n");
        // The open last line is first closed with CRLF, otherwise the result would be the single
        // line "x=1y=2".
        QTest::newRow("last line without end")
            << QByteArray("[A]\r\nx=1") << "A" << "y" << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
        // A replaced line keeps its own line end, here LF, even though another line in the file
        // ends in CRLF.
        QTest::newRow("garbage, comments and LF lines kept byte for byte")
            << QByteArray("[A]\n???\r\nx=1\n;c=3\n\x01\xFF\n") << "A" << "x" << "2"
            << QByteArray("[A]\n???\r\nx=2\n;c=3\n\x01\xFF\n");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "a" << "k" << "2"
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=2\r\n");
        // A commented key is no match, so the write adds a line below it instead of changing it.
        QTest::newRow("commented key left alone")
            << QByteArray("[A]\r\n;x=1\r\n") << "A" << "x" << "2" << QByteArray("[A]\r\n;x=1\r\nx=2\r\n");
        QTest::newRow("Windows-1252 bytes") << QByteArray("[A]\r\n") << "A" << "Nota" << QString::fromUtf8("l´altro è")
                                           << QByteArray("[A]\r\nNota=l\xB4" "altro \xE8\r\n");
        QTest::newRow("spaces and backslashes kept")
            << QByteArray() << "CONFIG" << "Percorso Nel Server" << "E:\\archivi\\ dati\\"
            << QByteArray("[CONFIG]\r\nPercorso Nel Server=E:\\archivi\\ dati\\\r\n");
        // Dropping CR and LF keeps a value on one line; written as they are, they would make "two"
        // a line of its own.
        QTest::newRow("line breaks dropped from the value")
            << QByteArray() << "A" << "k" << "one\r\ntwo" << QByteArray("[A]\r\nk=onetwo\r\n");
        QTest::newRow("blanks around the section name")
            << QByteArray() << " CONFIG " << " Alias " << "db" << QByteArray("[CONFIG]\r\nAlias=db\r\n");
        // The lookup trims both the caller's name and the one in the brackets, and the header
        // itself is not rewritten.
        QTest::newRow("blanks around an existing section name")
            << QByteArray("[ CONFIG ]\r\nAlias=x\r\n") << " config" << "Alias" << "db"
            << QByteArray("[ CONFIG ]\r\nAlias=db\r\n");
        // The lone CR already ends the line, so no CRLF is inserted after x=1; the added line gets
        // the usual CRLF.
        QTest::newRow("a lone CR at the end")
            << QByteArray("[A]\r\nx=1\r") << "A" << "y" << "2" << QByteArray("[A]\r\nx=1\ry=2\r\n");
        QTest::newRow("a lone CR ends a line")
            << QByteArray("[A]\rx=1\r") << "A" << "x" << "2" << QByteArray("[A]\rx=2\r");
    }

    // Writing the same value again leaves the file as the first write made it.
    void writesAgainChangeNothing_data() { write_data(); }
    void writesAgainChangeNothing()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            writeAll(m_path, before);
        IniFile ini(m_path);
        // The second and third writes must find what the first one stored. If a lookup missed, for
        // instance on a name with blanks around it, a repeated line or section would show in the
        // bytes.
        for (int i = 0; i < 3; ++i)
            QVERIFY(ini.writeString(section, key, value));
        QCOMPARE(readAll(m_path), after);
        QCOMPARE(ini.sectionNames().size(), int(ini.sectionNames().size()));
        // The names are passed as the row has them, blanks included, so these lookups must trim
        // them just as the write does.
        QVERIFY(ini.sectionExists(section));
        QVERIFY(ini.valueExists(section, key));
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            writeAll(m_path, before);
        IniFile ini(m_path);
        QVERIFY(ini.writeString(section, key, value));
        QCOMPARE(readAll(m_path), after);
        // Expects the value without its line breaks, removed from a copy because remove() changes
        // the string in place. Rows here must avoid values with outer blanks or matching quotes,
        // since reading strips those.
        QCOMPARE(ini.readString(section, key), QString(value).remove('\r').remove('\n'));
    }

    // Names that could not be read back as written. With value "v", the key "a=b" would give the
    // line "a=b=v", which reads as key "a" with value "b=v"; ";k" would turn into a comment.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty key") << "A" << "";
        QTest::newRow("blank key") << "A" << "  ";
        QTest::newRow("equals sign in the key") << "A" << "a=b";
        QTest::newRow("key read as a comment") << "A" << ";k";
        QTest::newRow("bracket in the section") << "A]" << "k";
    }
    void refusedWrites()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        writeAll(m_path, "[A]\r\nk=1\r\n");
        QVERIFY(!IniFile(m_path).writeString(section, key, "v"));
        // A refused write must leave the file's bytes alone as well as return false.
        QCOMPARE(readAll(m_path), QByteArray("[A]\r\nk=1\r\n"));
    }

    // Writing creates a missing file but not missing folders; the failure comes back as false.
    void writeInMissingFolderFails()
    {
        QVERIFY(!IniFile(m_dir.filePath("no/such/folder/x.ini")).writeString("A", "k", "v"));
    }

    void namesAndRemovals()
    {
        // The content repeats a key (a, A) and a section (Uno, uno) in different case, to pin down
        // how duplicates are listed and removed.
        writeAll(m_path, "; top\r\n[Uno]\r\na=1\r\nB = 2\r\nA=3\r\n\r\n[Due]\r\nc=4\r\n[uno]\r\nd=5\r\n[Tre]\r\n");
        IniFile ini(m_path);
        // Repeated sections are listed once, in file order and with the first spelling.
        QCOMPARE(ini.sectionNames(), QStringList({"Uno", "Due", "Tre"}));
        // The second [uno] adds nothing here: its key d is not listed.
        QCOMPARE(ini.keysOf("UNO"), QStringList({"a", "B"}));
        QVERIFY(ini.sectionExists("due"));
        QVERIFY(!ini.sectionExists("Quattro"));

        QVERIFY(ini.deleteKey("uno", "b"));
        QCOMPARE(readAll(m_path), QByteArray("; top\r\n[Uno]\r\na=1\r\nA=3\r\n\r\n[Due]\r\nc=4\r\n[uno]\r\nd=5\r\n[Tre]\r\n"));
        // Deleting what isn't there counts as success, since the wanted state already holds;
        // eraseSection below follows the same rule.
        QVERIFY(ini.deleteKey("Uno", "missing"));
        QVERIFY(ini.deleteKey("Missing", "a"));

        QVERIFY(ini.eraseSection("UNO"));
        // Both blocks named Uno are gone, along with the blank line that closed the first, while
        // the comment above them stays.
        QCOMPARE(readAll(m_path), QByteArray("; top\r\n[Due]\r\nc=4\r\n[Tre]\r\n"));
        QVERIFY(ini.eraseSection("Missing"));
        QCOMPARE(ini.sectionNames(), QStringList({"Due", "Tre"}));
    }

    // The reader is created before the file exists and must still see each later write, so values
    // may not be held from an earlier read.
    void writtenValuesReadByAnotherObject()
    {
        IniFile writer(m_path);
        const IniFile reader(m_path);
        QVERIFY(writer.writeInteger("A", "n", -42));
        QVERIFY(writer.writeBool("A", "b", true));
        QCOMPARE(reader.readInteger("A", "n"), -42);
        QCOMPARE(reader.readBool("A", "b"), true);
        QVERIFY(writer.writeString("A", "n", "7"));
        QCOMPARE(reader.readInteger("A", "n"), 7);
        // The second write of n replaced -42 in place, which keeps it ahead of b; true is stored
        // as 1.
        QCOMPARE(readAll(m_path), QByteArray("[A]\r\nn=7\r\nb=1\r\n"));
    }
};

// Supplies a main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
