// Data-aware boxes over an in-memory table: they follow the current record and write back what
// is typed while the record is being edited.

#include "platform/DataAwareControls.h"
#include "platform/db/MemoryTable.h"
#include "tests/support/MessageRecorder.h"

#include <QtTest>

using namespace lp;

// The table is shared by the tests, while the boxes are locals of each test, so they are gone
// before init() closes and rebuilds the table for the next one.
class TestDataAwareControls : public QObject {
    Q_OBJECT

    MemoryTable m_lots;

private slots:
    void init()
    {
        // QtTest calls init() before each test function. The old definitions must go first, or the
        // fields would be added a second time to the same table.
        m_lots.close();
        m_lots.clearFieldDefs();
        m_lots.addFieldDef(QStringLiteral("NUMEROLOTTO"), FieldKind::String, 5);
        m_lots.addFieldDef(QStringLiteral("CAMION"), FieldKind::Integer);
        m_lots.addFieldDef(QStringLiteral("INUSO"), FieldKind::SmallInt);
        m_lots.addFieldDef(QStringLiteral("NOTE"), FieldKind::Memo);
        m_lots.open();
        // The rows are L1/10/1, L2/20/0 and L3/30/1, so INUSO changes between neighbouring records
        // and a single next() is enough to see the check box flip.
        for (int i = 1; i <= 3; ++i) {
            m_lots.append();
            m_lots.fieldByName("NUMEROLOTTO")->setAsString(QStringLiteral("L%1").arg(i));
            m_lots.fieldByName("CAMION")->setValue(i * 10);
            m_lots.fieldByName("INUSO")->setValue(i % 2);
            m_lots.fieldByName("NOTE")->setAsString(QStringLiteral("riga 1\r\nriga %1").arg(i));
            m_lots.post();
        }
        // Appending leaves the cursor on the last row; the tests count on starting at L1.
        m_lots.first();
    }

    void boxesFollowTheCurrentRecord()
    {
        DBEdit edit;
        edit.setDataSet(&m_lots);
        edit.setDataField(QStringLiteral("NUMEROLOTTO"));
        DBMemo memo;
        memo.setDataSet(&m_lots);
        memo.setDataField(QStringLiteral("NOTE"));
        DBCheckBox check(QStringLiteral("In uso"));
        check.setDataSet(&m_lots);
        check.setDataField(QStringLiteral("INUSO"));

        QCOMPARE(edit.text(), QStringLiteral("L1"));
        // The limit is the size given to the NUMEROLOTTO definition, not a setting of the box.
        QCOMPARE(edit.maxLength(), 5);
        // The field holds CR LF, but the memo reports one "\n" for each line break.
        QCOMPARE(memo.toPlainText(), QStringLiteral("riga 1\nriga 1"));
        QVERIFY(check.isChecked());
        m_lots.next();
        QCOMPARE(edit.text(), QStringLiteral("L2"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("riga 1\nriga 2"));
        QVERIFY(!check.isChecked());
        // A closed table has no current record, so the boxes must empty themselves rather than
        // keep showing L2.
        m_lots.close();
        QCOMPARE(edit.text(), QString());
        QVERIFY(!check.isChecked());
    }

    void typingWritesBackOnlyWhileEditing()
    {
        QWidget window;
        auto* edit = new DBEdit(&window);
        edit->setDataSet(&m_lots);
        edit->setDataField(QStringLiteral("CAMION"));
        auto* other = new QLineEdit(&window);
        auto* check = new DBCheckBox(QStringLiteral("In uso"), &window);
        check->setDataSet(&m_lots);
        check->setDataField(QStringLiteral("INUSO"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Browsing: a click on the check box changes nothing.
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        QCOMPARE(m_lots.fieldByName("INUSO")->asInteger(), 1);

        // From here the record is in edit state, so the same kind of click that did nothing above
        // now reaches the field.
        m_lots.edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("77"));
        // Return alone must hand the typed text to the field: the focus is still in the box when
        // the value is checked.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_lots.fieldByName("CAMION")->asInteger(), 77);
        // INUSO is 1 on the first row, so one click writes 0.
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(m_lots.fieldByName("INUSO")->asInteger(), 0);
        m_lots.post();
        QCOMPARE(m_lots.fieldByName("CAMION")->asInteger(), 77);

        // A text the field cannot hold is refused with a message and leaves the field as it was.
        lptest::MessageRecorder messages;
        m_lots.edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // Leaving the box is what makes it offer "abc" to the integer field, and the refusal must
        // give exactly one message.
        other->setFocus();
        QCOMPARE(messages.records().size(), 1);
        QCOMPARE(messages.records().first().kind, MessageKind::Error);
        QCOMPARE(m_lots.fieldByName("CAMION")->asInteger(), 77);
        // Cancelling brings back the posted record, so the box drops the refused text and shows 77
        // again.
        m_lots.cancel();
        QCOMPARE(edit->text(), QStringLiteral("77"));
    }

    // A field that refuses the change (read-only here) is told in a box when the memo is left or
    // the check box is clicked; nothing leaves the box's event handler.
    void aRefusedChangeIsShownByEveryBox()
    {
        QWidget window;
        auto* memo = new DBMemo(&window);
        memo->setDataSet(&m_lots);
        memo->setDataField(QStringLiteral("NOTE"));
        auto* check = new DBCheckBox(QStringLiteral("In uso"), &window);
        check->setDataSet(&m_lots);
        check->setDataField(QStringLiteral("INUSO"));
        auto* other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        lptest::MessageRecorder messages;
        m_lots.edit();
        // The fields are locked only after edit(), so the record is being edited and the refusal
        // comes from the fields themselves.
        m_lots.fieldByName("NOTE")->readOnly = true;
        m_lots.fieldByName("INUSO")->readOnly = true;
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("altro"));
        // Moving the focus first makes the memo's refusal the first message; the click on the
        // check box then adds the second.
        other->setFocus();
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(messages.records().size(), 2);
        QCOMPARE(messages.records().at(0).kind, MessageKind::Error);
        QCOMPARE(messages.records().at(1).kind, MessageKind::Error);
        QCOMPARE(m_lots.fieldByName("INUSO")->asInteger(), 1);
        m_lots.cancel();
        // The locks sit on fields of the shared table, so they are lifted before the test ends.
        m_lots.fieldByName("NOTE")->readOnly = false;
        m_lots.fieldByName("INUSO")->readOnly = false;
    }
};

QTEST_MAIN(TestDataAwareControls)
#include "tst_dataawarecontrols.moc"
