// The date boxes driven by real key events: after every key, the text and the caret or the
// selection the user sees.

#include "BoxState.h"
#include "DateTypingRows.h"
#include "controls/TEditData.h"

#include <QtTest>

using lptest::boxState;

class TestDateBoxes : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
};

void TestDateBoxes::typing_data()
{
    lptest::addDateTypingRows();
}

void TestDateBoxes::typing()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, states);

    lp::TEditData box;
    box.show();
    box.activateWindow();
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&box));

    lptest::typeAndCompare(box, keys, states);
}

QTEST_MAIN(TestDateBoxes)
#include "tst_dateboxes.moc"
