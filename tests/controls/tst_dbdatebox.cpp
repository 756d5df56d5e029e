// The data-aware date box on a dataset: the same typing aid while a record is edited, the field
// of the current record shown as the dataset moves, and the typed text written to the field.

#include "BoxState.h"
#include "DateTypingRows.h"
#include "controls/TDBEditData.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"
#include "tests/support/MessageRecorder.h"

#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using lp::DataSetState;
using lp::FieldKind;

// Every test row gets a new window and a new table from init(), so no test depends on what another
// one typed or posted. The table stands on its first record and is in browse state when a test
// begins; a test that types must call edit() first.
class TestDbDateBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void followsTheCurrentRecord();
    void textWrittenBeforePost();
    void textWrittenWhenTheFocusLeaves();
    void textWrittenOnEnter();
    void textThatIsNoDate_data();
    void textThatIsNoDate();
    void closingTheWindowAsksNothing();
    void browsedRecordTakesNoTyping();
    void cancelAndEscapeGiveBackTheValue();
    void outlivesItsDataSet();

private:
    void typeInto(const QString& keys);

    // Owns both boxes below through Qt parenthood, so the raw pointers are valid only until
    // cleanup() resets it. The table has its own owner, which lets a test destroy it while the box
    // lives on.
    std::unique_ptr<QWidget> m_window;
    lp::TDBEditData* m_box = nullptr;
    QLineEdit* m_other = nullptr;
    std::unique_ptr<lp::MemoryTable> m_lots;
};

// Builds the table before the window, because the box is bound to it here. The rows are ID 1 with
// 5 March 2024, ID 2 without a date and ID 3 with 31 December 1999.
void TestDbDateBox::init()
{
    m_lots = std::make_unique<lp::MemoryTable>();
    m_lots->addFieldDef(QStringLiteral("ID"), FieldKind::Integer);
    m_lots->addFieldDef(QStringLiteral("DATAARRIVO"), FieldKind::Date);
    m_lots->open();
    const QList<std::pair<int, QDate>> rows{{1, QDate(2024, 3, 5)}, {2, QDate()}, {3, QDate(1999, 12, 31)}};
    for (const auto& [id, date] : rows) {
        m_lots->append();
        m_lots->fieldByName(QStringLiteral("ID"))->setValue(id);
        // An invalid QDate is not written at all, so the field of ID 2 stays unset and gives the
        // empty box that typing() needs.
        if (date.isValid())
            m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->setValue(date);
        m_lots->post();
    }
    // The appends leave the table on the last row; the tests count on starting at ID 1.
    m_lots->first();

    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_box = new lp::TDBEditData(m_window.get());
    m_box->setObjectName(QStringLiteral("EditDataArrivo"));
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_box);
    layout->addWidget(m_other);
    m_box->setDataSet(m_lots.get());
    m_box->setDataField(QStringLiteral("DATAARRIVO"));
    m_window->show();
    // Focus and key events need an active window, so the wait comes before the focus is set.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_box->setFocus();
}

// The window goes first so that the box is destroyed while its dataset still exists; the opposite
// order has a test of its own.
void TestDbDateBox::cleanup()
{
    m_window.reset();
    m_lots.reset();
}

// Sends the keys without comparing the states in between, for tests that care only about the final
// text or the field.
void TestDbDateBox::typeInto(const QString& keys)
{
    for (const QString& key : lptest::splitKeys(keys))
        lptest::sendKey(*m_box, key);
}

void TestDbDateBox::typing_data() { lptest::addDateTypingRows(); }

void TestDbDateBox::typing()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, states);
    m_lots->next();   // the lot without an arrival date
    QCOMPARE(m_box->text(), QString());
    m_lots->edit();
    lptest::typeAndCompare(*m_box, keys, states);
}

// Covers the ways the shown value can change without typing: moving, sorting, closing, reopening
// and setting the field from code.
void TestDbDateBox::followsTheCurrentRecord()
{
    QCOMPARE(m_box->text(), QStringLiteral("05/03/2024"));
    m_lots->next();
    QCOMPARE(m_box->text(), QString());
    m_lots->last();
    QCOMPARE(m_box->text(), QStringLiteral("31/12/1999"));
    // After this sort ID 3 comes first, so first() must show the date that last() showed before.
    m_lots->sortOnFields(QStringLiteral("ID"), false, true);
    m_lots->first();
    QCOMPARE(m_box->text(), QStringLiteral("31/12/1999"));
    m_lots->close();
    QCOMPARE(m_box->text(), QString());
    m_lots->open();
    // The box must hold the field that the reopened table gives out for that name, not one kept
    // from before the close.
    QCOMPARE(m_box->field(), m_lots->fieldByName(QStringLiteral("DATAARRIVO")));
    m_lots->edit();
    m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->setValue(QDate(2001, 2, 3));
    QCOMPARE(m_box->text(), QStringLiteral("03/02/2001"));
}

void TestDbDateBox::textWrittenBeforePost()
{
    m_lots->next();
    m_lots->edit();
    typeInto(QStringLiteral("010175"));
    QCOMPARE(m_box->text(), QStringLiteral("01/01/1975"));
    QVERIFY(m_box->modified());
    // The focus is still in the box, so post() itself has to fetch the pending text before it
    // stores the record.
    m_lots->post();
    QCOMPARE(m_lots->state(), DataSetState::Browse);
    QCOMPARE(m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->asDate(), QDate(1975, 1, 1));
    QVERIFY(!m_box->modified());
    // Moving away and back makes the box read the record again, which rules out that it merely
    // kept the typed text.
    m_lots->first();
    m_lots->next();
    QCOMPARE(m_box->text(), QStringLiteral("01/01/1975"));
}

void TestDbDateBox::textWrittenWhenTheFocusLeaves()
{
    m_lots->edit();
    m_box->selectAll();
    // The backspace takes away the slash added after 02, and the typed slash puts it back:
    // "29/02/", "29/02", "29/02/". The date exists because 2024 is a leap year.
    typeInto(QStringLiteral("2902<BS>/2024"));
    QCOMPARE(m_box->text(), QStringLiteral("29/02/2024"));
    m_other->setFocus();
    QTRY_VERIFY(m_other->hasFocus());
    QCOMPARE(m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->asDate(), QDate(2024, 2, 29));
    // Leaving the box writes the field but does not post the record.
    QCOMPARE(m_lots->state(), DataSetState::Edit);
}

void TestDbDateBox::textWrittenOnEnter()
{
    m_lots->edit();
    m_box->selectAll();
    // The second call goes on where the first stopped, at "15/06/", and 19 waits for 98 to follow.
    typeInto(QStringLiteral("1506"));
    typeInto(QStringLiteral("1998"));
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->asDate(), QDate(1998, 6, 15));
    QVERIFY(!m_box->modified());
}

void TestDbDateBox::textThatIsNoDate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("incomplete") << "0503" << "05/03/";
    // Day 31 and month 02 each pass the typing aid, so only the conversion of the whole date can
    // reject this text.
    QTest::newRow("no such day") << "310224" << "31/02/2024";
}

void TestDbDateBox::textThatIsNoDate()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    // The recorder must be in place before the focus leaves, since that is when the error is
    // shown.
    lptest::MessageRecorder messages;
    m_lots->edit();
    m_box->selectAll();
    typeInto(keys);
    QCOMPARE(m_box->text(), shown);

    // Leaving the box shows the conversion error and keeps the text for correction.
    m_other->setFocus();
    QTRY_VERIFY(m_other->hasFocus());
    QCOMPARE(messages.records().size(), 1);
    QCOMPARE(messages.records()[0].kind, lp::MessageKind::Error);
    QVERIFY2(messages.records()[0].text.contains(shown), qPrintable(messages.records()[0].text));
    QCOMPARE(m_box->text(), shown);

    // The post fails with the same error and the record stays in edit.
    QVERIFY_THROWS_EXCEPTION(lp::DatabaseError, m_lots->post());
    QCOMPARE(m_lots->state(), DataSetState::Edit);
    // The field keeps the value it had before the edit, although the box still shows the rejected
    // text.
    QCOMPARE(m_lots->fieldByName(QStringLiteral("DATAARRIVO"))->asDate(), QDate(2024, 3, 5));
}

void TestDbDateBox::closingTheWindowAsksNothing()
{
    lptest::MessageRecorder messages;
    m_lots->edit();
    m_box->selectAll();
    typeInto(QStringLiteral("0503"));
    // "05/03/" would raise an error if the focus moved to the other box, but closing the window
    // must not report it.
    m_window->close();
    QVERIFY(messages.records().isEmpty());
}

void TestDbDateBox::browsedRecordTakesNoTyping()
{
    // Position 10 is the end of "05/03/2024", so the backspaces would have characters to delete if
    // the box accepted them.
    m_box->setCursorPosition(10);
    typeInto(QStringLiteral("<BS><BS>9"));
    QCOMPARE(m_box->text(), QStringLiteral("05/03/2024"));
    QVERIFY(!m_box->modified());
    QCOMPARE(m_lots->state(), DataSetState::Browse);
}

void TestDbDateBox::cancelAndEscapeGiveBackTheValue()
{
    m_lots->edit();
    m_box->selectAll();
    typeInto(QStringLiteral("0101"));
    QCOMPARE(m_box->text(), QStringLiteral("01/01/"));
    // Escape undoes the text in the box; the second half of the test gets the same result through
    // the dataset's cancel().
    QTest::keyClick(m_box, Qt::Key_Escape);
    QCOMPARE(m_box->text(), QStringLiteral("05/03/2024"));
    QVERIFY(!m_box->modified());

    m_box->selectAll();
    typeInto(QStringLiteral("0101"));
    m_lots->cancel();
    QCOMPARE(m_box->text(), QStringLiteral("05/03/2024"));
    QVERIFY(!m_box->modified());
}

void TestDbDateBox::outlivesItsDataSet()
{
    // From here the box has no dataset, and neither typing nor losing the focus may reach the
    // destroyed one. The second reset in cleanup() then finds an empty pointer and does nothing.
    m_lots.reset();
    QVERIFY(!m_box->field());
    typeInto(QStringLiteral("05"));
    m_other->setFocus();
    QCOMPARE(m_box->dataSet(), nullptr);
}

QTEST_MAIN(TestDbDateBox)
#include "tst_dbdatebox.moc"
