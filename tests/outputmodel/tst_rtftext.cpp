// The rich-text reader: a table of small documents with their plain text (groups, control words
// and symbols, code-page and Unicode characters with their fallbacks, destinations without text,
// malformed input), and documents written by a word processor (LibreOffice) against the plain
// text that LibreOffice itself gets from them.

#include "platform/RtfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestRtfText : public QObject {
    Q_OBJECT
private slots:
    void campioni_data();
    void campioni();
    void documentiDiUnWordProcessor();
    void ingressoCasuale();
};

void TestRtfText::campioni_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("testo");
    QTest::newRow("paragraphs") << R"({\rtf1\ansi\deff0 Prima riga\par Seconda\line terza})" << "Prima riga\nSeconda\nterza";
    // Adjacent raw strings join into one document. The tables give no text, not even the ";" that
    // ends their entries, and the last \par stays as a final line break: plainTextFromRtf does not
    // trim it.
    QTest::newRow("tables of fonts, colours, styles, info")
        << R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1 Times;}}{\colortbl;\red255\green0\blue0;})"
           R"({\stylesheet{\s0 Normal;}}{\info{\title Titolo}{\author Io}}\f0\fs20 Testo\par})"
        << "Testo\n";
    // B4 comes out as the accent ´ itself here; the apostrophe is a matter for EsportaRTFInChiaro
    // in the text export.
    QTest::newRow("code page escapes") << R"({\rtf1\ansi\ansicpg1252 citt\'e0 \'80 d\'b4Arno \'93x\'94})" << "città € d´Arno “x”";
    QTest::newRow("unicode with fallback") << R"({\rtf1 \u8364?\u937\'3f!})" << "€Ω!";
    QTest::newRow("unicode, two fallback characters") << R"({\rtf1\uc2 \u8364??x})" << "€x";
    QTest::newRow("unicode, no fallback") << R"({\rtf1\uc0 \u8364 x})" << "€x";
    // Three fallback characters are due, but the group closes after one. The other two must not be
    // taken from outside it, or "abc" would shrink to "c".
    QTest::newRow("fallback ends with the group") << R"({\rtf1\uc3 {\u8364?}abc})" << "€abc";
    // Parameters are signed 16-bit numbers, so 65536 is added to a negative one: -10179 gives D83D
    // and -8704 gives DE00. Together they are the surrogate pair of U+1F600, whose UTF-8 bytes are
    // expected.
    QTest::newRow("negative unicode, surrogate pair") << R"({\rtf1 \u-10179?\u-8704?})" << QString::fromUtf8("\xF0\x9F\x98\x80");
    // The optional hyphen \- leaves nothing between f and g, while the non-breaking \_ becomes a
    // plain "-".
    QTest::newRow("symbols") << R"({\rtf1 a\tab b\~c\\d\{e\}f\-g\_h\emdash\bullet})" << "a\tb\u00A0c\\d{e}fg-h\u2014\u2022";
    QTest::newRow("table cells") << R"({\rtf1 \trowd\cellx1000\cellx2000 A1\cell B1\cell\row})" << "A1\tB1\t\n";
    QTest::newRow("ignorable destinations") << R"({\rtf1{\*\generator Writer;}{\*\unknown x{y}}visibile})" << "visibile";
    QTest::newRow("picture") << R"({\rtf1 a{\pict\pngblip 89504e47{\*\blipuid 12}}b})" << "ab";
    // The blank after \bin4 only ends the control word. The next four characters, {}\x, are data
    // and are not parsed as braces or commands; counting the blank among them would give "axb".
    QTest::newRow("binary data") << "{\\rtf1 a\\bin4 {}\\xb}" << "ab";
    QTest::newRow("field keeps its result") << R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt collegamento}}})" << "collegamento";
    QTest::newRow("raw line breaks are not text") << "{\\rtf1 una\r\n riga}" << "una riga";
    QTest::newRow("escaped line break is a paragraph") << "{\\rtf1 a\\\nb}" << "a\nb";
    // Exactly one blank ends a control word. Two follow \b0, so the first is swallowed and the
    // second is text.
    QTest::newRow("parameter delimiter") << R"({\rtf1\fs24 x\b1 y\b0  z})" << "xy z";
    QTest::newRow("unclosed groups") << R"({\rtf1 abc {\b def)" << "abc def";
    // Reading ends when the outermost group closes, so what follows it is dropped.
    QTest::newRow("extra closing brace") << R"({\rtf1 abc}} dopo)" << "abc";
    QTest::newRow("truncated escape") << R"({\rtf1 ab\'e)" << "ab";
    // The expected text stops at the bad escape: the " cd" after it is lost as well.
    QTest::newRow("escape without digits") << R"({\rtf1 ab\'zz cd})" << "ab";
    QTest::newRow("ends on a backslash") << "{\\rtf1 ab\\" << "ab";
    QTest::newRow("ends in a control word") << "{\\rtf1 ab\\pa" << "ab";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not rich text") << "testo semplice" << "testo semplice";
    QTest::newRow("huge parameter") << R"({\rtf1 a\fs99999999999999999999 b})" << "ab";
    // The length is larger than the input and than a 32-bit int can hold, so everything after the
    // control word counts as data.
    QTest::newRow("huge binary length") << R"({\rtf1 a\bin99999999999 b})" << "a";
}

void TestRtfText::campioni()
{
    QFETCH(QString, rtf);
    QFETCH(QString, testo);
    QCOMPARE(lp::plainTextFromRtf(rtf), testo);
}

namespace {

// LibreOffice's text of a document, lines ended by "\n" and without trailing line breaks.
QString normalizzato(QString t)
{
    // Line ends are unified before the trimming loop below, which looks for "\n" alone; on a CR LF
    // it would take the LF and stop at the CR.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    while (t.endsWith(u'\n'))
        t.chop(1);
    return t;
}

bool converti(const QString& soffice, const QString& profilo, const QString& formato, const QStringList& file,
              const QString& cartella, const QStringList& extra = {})
{
    // A profile folder of its own keeps this run apart from a LibreOffice the user may have open.
    // The result is false when the program cannot start, still runs after 240 seconds or ends with
    // a code other than 0.
    QProcess p;
    p.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + profilo, QStringLiteral("--headless")}
                         + extra + QStringList{QStringLiteral("--convert-to"), formato, QStringLiteral("--outdir"), cartella}
                         + file);
    return p.waitForFinished(240000) && p.exitCode() == 0;
}

} // namespace

// Documents made in HTML, turned into RTF by LibreOffice Writer, read here and by LibreOffice.
void TestRtfText::documentiDiUnWordProcessor()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir, profilo;
    const QStringList documenti = {
        "<p>Lotto di pelli bovine <b>grezze</b>, arrivato il 15/03/2024.</p><p>Seconda riga: città, perché, "
        "così; prezzo 1.234,50 €.</p>",
        "<p>Virgolette “doppie” e ‘singole’ — lineetta – trattino; d´Arno.</p><p></p><p>Dopo una riga vuota.</p>",
        "<h1>Titolo</h1><p><i>Corsivo</i> e <u>sottolineato</u> con <font color=\"red\">colore</font>.</p>"
        "<p>Greco Ωμέγα e simboli ™ ©.</p>",
        "<p>Primo paragrafo<br>con un a capo dentro.</p><ul><li>punto uno</li><li>punto due</li></ul>",
    };
    QStringList html;
    for (int i = 0; i < documenti.size(); ++i) {
        const QString nome = dir.filePath(QStringLiteral("doc%1.html").arg(i));
        QFile f(nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The charset in the header must agree with toUtf8(), or the accented letters would be
        // misread. The file closes at the end of each turn of the loop, which writes its data out
        // before LibreOffice opens it.
        f.write(("<html><head><meta charset=\"utf-8\"></head><body>" + documenti[i] + "</body></html>").toUtf8());
        html << nome;
    }
    // Each output takes the base name of its input, so doc0.html gives doc0.rtf and later
    // doc0.txt. The file names built below rely on this.
    QVERIFY(converti(soffice, profilo.path(), QStringLiteral("rtf:Rich Text Format"), html, dir.path(),
                     {QStringLiteral("--infilter=HTML (StarWriter)")}));
    QStringList rtf;
    for (int i = 0; i < documenti.size(); ++i)
        rtf << dir.filePath(QStringLiteral("doc%1.rtf").arg(i));
    const QString testi = dir.filePath(QStringLiteral("txt"));
    QVERIFY(QDir().mkdir(testi));
    QVERIFY(converti(soffice, profilo.path(), QStringLiteral("txt:Text (encoded):UTF8"), rtf, testi));
    for (int i = 0; i < documenti.size(); ++i) {
        QFile r(rtf[i]);
        QVERIFY2(r.open(QIODevice::ReadOnly), qPrintable(rtf[i]));
        const QByteArray byte = r.readAll();
        // Latin-1 maps each byte to the character of the same number, so the reader gets the
        // file's bytes unchanged and decodes the code page itself.
        QVERIFY(lp::looksLikeRtf(QString::fromLatin1(byte)));
        QFile t(QDir(testi).filePath(QStringLiteral("doc%1.txt").arg(i)));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QString atteso = normalizzato(QString::fromUtf8(t.readAll()));
        // LibreOffice's text export lays list labels out with the list's indent; the document
        // holds the label and a tab.
        atteso.replace(QStringLiteral("    \u2022 "), QStringLiteral("\u2022\t"));
        QString letto = lp::plainTextFromRtf(QString::fromLatin1(byte));
        // normalizzato() has taken the trailing breaks off the expected text, so they go here too
        // before the two are compared.
        while (letto.endsWith(u'\n'))
            letto.chop(1);
        QCOMPARE(letto, atteso);
    }
}

// Random mixtures of the format's pieces: every one is read to an end, with no more text than
// the input holds characters.
void TestRtfText::ingressoCasuale()
{
    const QStringList pezzi = {"{", "}", "\\", "\\'", "\\'e", "\\'e8", "\\u", "\\u-", "\\u8364", "\\uc",
                               "\\uc5", "\\bin", "\\bin3 ", "\\*", "\\par", "\\fonttbl", "\\pict", "a", " ", "9",
                               "-", "\r\n", "\\rtf1", "\\", "è", "\\tab"};
    // The fixed seed gives the same 5000 inputs at each run, so a failure can be repeated. The
    // upper bound is excluded: each input has 1 to 59 pieces.
    QRandomGenerator caso(1234);
    for (int prova = 0; prova < 5000; ++prova) {
        QString rtf;
        const int n = int(caso.bounded(1, 60));
        for (int k = 0; k < n; ++k)
            rtf += pezzi[int(caso.bounded(pezzi.size()))];
        const QString testo = lp::plainTextFromRtf(rtf);
        QVERIFY2(testo.size() <= rtf.size(), qPrintable(rtf));
    }
}

QTEST_GUILESS_MAIN(TestRtfText)
#include "tst_rtftext.moc"
