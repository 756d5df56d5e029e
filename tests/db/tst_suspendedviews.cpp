// The guard that holds a dataset's views back during a block of work: the views hear nothing
// while the block moves the dataset, catch up once when it ends, also by an error, and the
// dataset is left where the block asked.

#include "platform/db/MemoryTable.h"
#include "platform/db/SuspendedViews.h"

#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

using namespace lp;
using Place = SuspendedViews::Place;

Q_DECLARE_METATYPE(lp::SuspendedViews::Place)

class TestSuspendedViews : public QObject {
    Q_OBJECT

    // Five rows "A" to "E", the third one current.
    static void fill(MemoryTable& t)
    {
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 10);
        t.open();
        for (const char* nome : {"A", "B", "C", "D", "E"}) {
            t.append();
            t.fieldByName(QStringLiteral("Nome"))->setAsString(QString::fromLatin1(nome));
            t.post();
        }
        t.setRecNo(3);
    }

    static QString current(MemoryTable& t) { return t.fieldByName(QStringLiteral("Nome"))->asString(); }

private slots:
    void placeAndViewsAfterTheBlock_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<bool>("keptRowDeleted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as left") << Place::AsLeft << false << false << "E";
        QTest::newRow("kept") << Place::Kept << false << false << "C";
        QTest::newRow("first") << Place::First << false << false << "A";
        QTest::newRow("as left, by an error") << Place::AsLeft << true << false << "E";
        QTest::newRow("kept, by an error") << Place::Kept << true << false << "C";
        QTest::newRow("first, by an error") << Place::First << true << false << "A";
        QTest::newRow("kept row deleted: as left") << Place::Kept << false << true << "E";
    }

    void placeAndViewsAfterTheBlock()
    {
        QFETCH(Place, place);
        QFETCH(bool, raises);
        QFETCH(bool, keptRowDeleted);
        QFETCH(QString, expected);
        MemoryTable t;
        fill(t);
        QSignalSpy layout(&t, &DataSet::layoutChanged);
        QSignalSpy moves(&t, &DataSet::currentChanged);
        try {
            SuspendedViews views(t, place);
            if (keptRowDeleted)
                t.deleteRecord();
            for (t.first(); !t.eof(); t.next())
                ;
            t.last();
            QVERIFY(t.controlsDisabled());
            QCOMPARE(moves.count(), 0);
            QCOMPARE(layout.count(), 0);
            if (raises)
                throw std::runtime_error("the block fails");
        } catch (const std::runtime_error&) {
            QVERIFY(raises);
        }
        QVERIFY(!t.controlsDisabled());
        QCOMPARE(current(t), expected);
        // The views catch up once, on the place the dataset was left.
        QCOMPARE(layout.count(), 1);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.last().first().toInt(), t.recNo() - 1);
    }

    // Guards nest: the views hear of the work only when the outer block ends.
    void nestedBlocks()
    {
        MemoryTable t;
        fill(t);
        QSignalSpy layout(&t, &DataSet::layoutChanged);
        {
            SuspendedViews outer(t, Place::Kept);
            {
                SuspendedViews inner(t, Place::First);
                t.last();
            }
            QCOMPARE(current(t), QStringLiteral("A"));
            QVERIFY(t.controlsDisabled());
            QCOMPARE(layout.count(), 0);
            t.last();
        }
        QCOMPARE(current(t), QStringLiteral("C"));
        QVERIFY(!t.controlsDisabled());
        QCOMPARE(layout.count(), 1);
    }

    // A closed dataset: nothing to return to, nothing raised.
    void closedDataSet()
    {
        MemoryTable t;
        fill(t);
        {
            SuspendedViews views(t, Place::First);
            t.close();
        }
        QVERIFY(!t.active());
        QVERIFY(!t.controlsDisabled());
    }
};

QTEST_GUILESS_MAIN(TestSuspendedViews)
#include "tst_suspendedviews.moc"
