/*
 * Checks that text survives the trip into an allocated wide string and back, terminator included,
 * and that null is accepted.
 */
#include "platform/WideString.h"

#include <QtTest>

class TestWideString : public QObject {
    Q_OBJECT
private slots:
    void roundTripAndRelease()
    {
        const QString code = QStringLiteral("ART-\u00E8\u20AC");
        lp::WideStringHolder holder;
        *holder.out() = lp::allocWideString(code);
        QCOMPARE(holder.text(), code);
        // The length leaves out the terminator: six units here, with the zero at index 6.
        QCOMPARE(lpWideStringLength(*holder.out()), unsigned(code.size()));
        QCOMPARE((*holder.out())[code.size()], u'\0');

        lp::WideStringHolder empty;
        QVERIFY(empty.text().isNull());
        lpFreeWideString(nullptr);
    }
};

QTEST_MAIN(TestWideString)
#include "tst_widestring.moc"
