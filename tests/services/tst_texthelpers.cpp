// The text and number helpers of the listings and exports, as tables of cases.

#include "services/FormatiTesto.h"

#include <QtTest>

// Checks the helpers that format numbers, align and clean text, and break memos into lines for
// listings. Each helper has a table of cases and a short test that calls it once per row. The memo
// splitter is also run in a loop, where the count it returns for one line gives the offset of the
// next.
class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void rightAlign_data();
    void rightAlign();
    void lineBreaksToSpaces_data();
    void lineBreaksToSpaces();
    void trailingSpaces_data();
    void trailingSpaces();
    void memoLine_data();
    void memoLine();
    void memoWrappedWhole();
};

void TestTextHelpers::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("twoDecimals");
    QTest::addColumn<QString>("noDecimals");
    // The half is rounded up to 1.235; rounding to the even neighbour would give 1.234.
    QTest::newRow("thousands") << 1234.5 << "1.234,50" << "1.235";
    QTest::newRow("zero is blank") << 0.0 << "" << "";
    // Negative zero compares equal to zero, so no "-0,00" may appear.
    QTest::newRow("negative zero is blank") << -0.0 << "" << "";
    QTest::newRow("millions, negative") << -1234567.891 << "-1.234.567,89" << "-1.234.568";
    QTest::newRow("below one") << 0.25 << "0,25" << "0";
    // The blank depends on the value and not on the rounded text, so 0.001 still prints as 0,00.
    QTest::newRow("tiny but not zero") << 0.001 << "0,00" << "0";
    QTest::newRow("round thousand") << 1000.0 << "1.000,00" << "1.000";
}

void TestTextHelpers::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, twoDecimals);
    QFETCH(QString, noDecimals);
    QCOMPARE(lp::FormatoDueDecimali(value), twoDecimals);
    QCOMPARE(lp::FormatoSenzaDecimali(value), noDecimals);
}

void TestTextHelpers::rightAlign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("aligned");
    // A text that is too long loses its end: the first 6 of the 8 characters stay, and the result
    // is never wider than the column.
    QTest::newRow("longer is cut, not aligned") << "1.234,50" << 6 << "1.234,";
    QTest::newRow("exactly as wide") << "1.234,50" << 8 << "1.234,50";
    QTest::newRow("padded on the left") << "12,50" << 8 << "   12,50";
    QTest::newRow("empty text") << "" << 3 << "   ";
    QTest::newRow("no width") << "abc" << 0 << "";
}

void TestTextHelpers::rightAlign()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, aligned);
    QCOMPARE(lp::AllineaADestra(text, width), aligned);
}

void TestTextHelpers::lineBreaksToSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // Each break character becomes one space, so CR LF leaves two and the length of the text does
    // not change.
    QTest::newRow("CR LF is two spaces") << "riga 1\r\nriga 2" << "riga 1  riga 2";
    QTest::newRow("lone breaks") << "\na\rb\n" << " a b ";
    QTest::newRow("nothing to clean") << "pelli" << "pelli";
}

void TestTextHelpers::lineBreaksToSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(lp::TogliRitorniACapo(text), cleaned);
}

void TestTextHelpers::trailingSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("trailing") << "croste   " << "croste";
    QTest::newRow("leading and inner kept") << " a b " << " a b";
    QTest::newRow("all spaces") << "    " << "";
    // The tab stops the trimming, so only the space after it goes.
    QTest::newRow("only spaces count") << "a\t " << "a\t";
    QTest::newRow("empty") << "" << "";
}

void TestTextHelpers::trailingSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(lp::TogliSpaziFinali(text), trimmed);
}

// "consumed" counts the characters taken from the text, including a space or line break that is
// dropped from the line. Offset plus consumed is therefore where the next line starts.
void TestTextHelpers::memoLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("consumed");

    QTest::newRow("no spaces, longer than the width") << "ABCDEFGHIJ" << 0 << 4 << "ABCD" << 4;
    // A break at the start gives an empty line, yet it consumes 2 characters, so the caller still
    // moves on.
    QTest::newRow("starts with CR LF") << "\r\nABC" << 0 << 10 << "" << 2;
    QTest::newRow("words that fit exactly") << "AB CD" << 0 << 5 << "AB CD" << 5;
    QTest::newRow("next word does not fit, space consumed") << "AB CD" << 0 << 4 << "AB" << 3;
    // This row and the next two follow one text through: 3 consumed leads to offset 3, 4 more to
    // 7, and 4 more to 11, the end. The long word starts on its own line and is cut only because
    // it exceeds the width there.
    QTest::newRow("word longer than the width, before it") << "AB CDEFGHIJ" << 0 << 4 << "AB" << 3;
    QTest::newRow("word longer than the width, cut") << "AB CDEFGHIJ" << 3 << 4 << "CDEF" << 4;
    QTest::newRow("word longer than the width, rest") << "AB CDEFGHIJ" << 7 << 4 << "GHIJ" << 4;
    // The space after a full line is consumed with it, 4 + 1 = 5, or the next line would begin
    // with a blank.
    QTest::newRow("full line then a space") << "ABCD EF" << 0 << 4 << "ABCD" << 5;
    QTest::newRow("line break inside") << "AB\r\nCD" << 0 << 10 << "AB" << 4;
    QTest::newRow("after the line break") << "AB\r\nCD" << 4 << 10 << "CD" << 2;
    QTest::newRow("double space kept") << "A  B" << 0 << 10 << "A  B" << 4;
    QTest::newRow("leading space kept") << " AB" << 0 << 5 << " AB" << 3;
    QTest::newRow("empty text") << "" << 0 << 5 << "" << 0;
    // Nothing is consumed at the end of the text, so a caller must stop by comparing the offset
    // with the length.
    QTest::newRow("offset at the end") << "ABC" << 3 << 5 << "" << 0;
    // Only the CR itself is taken, 2 + 1 = 3, and the D and C after it stay for the next line.
    QTest::newRow("lone CR takes nothing after it") << "AB\rCD" << 0 << 10 << "AB" << 3;
    QTest::newRow("after a lone CR") << "AB\rCD" << 3 << 10 << "CD" << 2;
    QTest::newRow("lone LF is a line break") << "AB\nCD" << 0 << 10 << "AB" << 3;
}

void TestTextHelpers::memoLine()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, line);
    QFETCH(int, consumed);
    const lp::RigaMemo result = lp::SpezzaRigaMemo(text, offset, width);
    QCOMPARE(result.riga, line);
    QCOMPARE(result.consumati, consumed);
}

void TestTextHelpers::memoWrappedWhole()
{
    // As the listing wraps a memo column: line after line while the offset is inside the text.
    const QString memo = QStringLiteral("Il cuoio bovino\r\nconciato al vegetale");
    QStringList lines;
    // The offsets run 0, 9, 17, 26, 29 and end at 37, the length of the memo. At 17, "conciato al"
    // would need 11 characters, so "al" moves to the next line.
    for (int offset = 0; offset < memo.size();) {
        const lp::RigaMemo next = lp::SpezzaRigaMemo(memo, offset, 10);
        // A line that consumed nothing would leave the offset in place and the loop would never
        // end.
        QVERIFY(next.consumati > 0);
        QVERIFY(next.riga.size() <= 10);
        lines << next.riga;
        offset += next.consumati;
    }
    QCOMPARE(lines, (QStringList{"Il cuoio", "bovino", "conciato", "al", "vegetale"}));
}

QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
