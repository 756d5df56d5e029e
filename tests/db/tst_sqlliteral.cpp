// The SQL quoting rules: literals, delimited identifiers and plain identifiers, as tables of cases.

#include "platform/db/SqlLiteral.h"

#include <QtTest>

// Checks the functions that turn text into SQL literals and names. Each _data() method fills a
// table of cases, and Qt Test runs the method of the same name once per row, so a new case needs
// only a new row. Quoting is tested on names whether or not they count as plain, because the two
// answers are independent.
class TestSqlLiteral : public QObject {
    Q_OBJECT
private slots:
    void literals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "ROSSI" << "'ROSSI'";
        QTest::newRow("empty") << "" << "''";
        QTest::newRow("apostrophe") << "DELL'ARNO" << "'DELL''ARNO'";
        // Each apostrophe is doubled on its own; a pair already there is not taken as escaped, so
        // two become four.
        QTest::newRow("two in a row") << "a''b" << "'a''''b'";
        QTest::newRow("closing the literal") << "x' OR '1'='1" << "'x'' OR ''1''=''1'";
        QTest::newRow("double quote kept") << "a\"b" << "'a\"b'";
        QTest::newRow("acute accent kept") << QString::fromUtf8("DELL´ARNO") << QString::fromUtf8("'DELL´ARNO'");
    }
    void literals()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(lp::sql::quoted(text), literal);
        // Removing the outer quotes from the expected literal leaves what the inner function must
        // return; for '' that is the empty text.
        QCOMPARE(lp::sql::doubledApostrophes(text), literal.mid(1, literal.size() - 2));
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<bool>("plain");
        QTest::newRow("table") << "LOTTIPEL" << "\"LOTTIPEL\"" << true;
        QTest::newRow("mixed case") << "Stopos1" << "\"Stopos1\"" << true;
        QTest::newRow("underscore and dollar") << "RDB$FIELD_NAME" << "\"RDB$FIELD_NAME\"" << true;
        // Only the characters and the length are judged, not whether the word is reserved.
        QTest::newRow("keyword is still plain text") << "ORDER" << "\"ORDER\"" << true;
        QTest::newRow("double quote") << "A\"B" << "\"A\"\"B\"" << false;
        QTest::newRow("blank") << "MY TABLE" << "\"MY TABLE\"" << false;
        QTest::newRow("leading digit") << "1A" << "\"1A\"" << false;
        QTest::newRow("apostrophe") << "A'B" << "\"A'B\"" << false;
        QTest::newRow("accented letter") << QString::fromUtf8("CITTÀ") << QString::fromUtf8("\"CITTÀ\"") << false;
        QTest::newRow("empty") << "" << "\"\"" << false;
        QTest::newRow("31 characters") << QString(31, u'A') << "\"" + QString(31, u'A') + "\"" << true;
        // 31 characters is the longest plain name; quoting still keeps all 32.
        QTest::newRow("32 characters") << QString(32, u'A') << "\"" + QString(32, u'A') + "\"" << false;
    }
    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QFETCH(bool, plain);
        QCOMPARE(lp::sql::quotedIdentifier(name), quoted);
        QCOMPARE(lp::sql::isPlainIdentifier(name), plain);
    }
};

// No application object is created, as these functions only work on text.
QTEST_APPLESS_MAIN(TestSqlLiteral)
#include "tst_sqlliteral.moc"
