// The platform's data-aware grid: reading on demand, the current record, columns bound to fields,
// moving and resizing by the user, cells under the mouse, read-only and editing, records that
// cannot be read, the right button, the indicator while scrolled sideways, text blobs.

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/DataSource.h"
#include "platform/PopupMenu.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/MessageRecorder.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace lp;

namespace {

// The point is in the coordinates of the header's viewport, so mouse events built from it go to
// that widget and not to the grid. Sections count the indicator as 0, so field n has its title in
// section n + 1.
QPoint titleCenter(DBGrid& grid, int section)
{
    QHeaderView* h = grid.horizontalHeader();
    return QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
}

// Row and column are those of the model: rows start at 0 and column 0 is the indicator. The row
// must already have been read into the model and be on screen, otherwise the point does not lie on
// a visible cell and a click there misses.
QPoint cellCenter(DBGrid& grid, int row, int column)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for the slot it is named after. Each test builds its own dataset and grid,
// with the dataset declared first so that the grid is destroyed before it. The tables of m_company
// are shared by the tests that query the database, so a change made there can be seen by later
// ones.
class TestDBGrid : public QObject {
    Q_OBJECT

    static constexpr int kLots = 5000;
    // Built once with the test object and used by all the queries. The tests count on its lots
    // having IDs that start at 1 and on there being exactly kLots of them.
    lptest::CompanyFixture m_company{kLots};

    // The query is returned closed, so that a test can choose whether to attach the grid before or
    // after opening it. ORDER BY ID makes record numbers predictable. The order of the fields
    // matters too: CAMION is field 2 and so model column 3, and the tests use these numbers
    // directly.
    std::unique_ptr<Query> lotList()
    {
        auto q = std::make_unique<Query>();
        q->database = &m_company.db;
        q->sql << "SELECT ID, NUMEROLOTTO, CAMION, STATUS, NOTE FROM LOTTIPEL ORDER BY ID";
        return q;
    }

    // The fixed size decides how many rows and columns fit, which the tests on reading and
    // scrolling depend on. A QVERIFY that fails in here records the failure but returns only from
    // this helper; the calling test carries on.
    static void showGrid(DBGrid& grid)
    {
        grid.resize(700, 320);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Lets pending layout and paint events run, so that positions measured by the caller are
        // final.
        QCoreApplication::processEvents();
    }

private slots:
    void readsOnlyTheRowsOnScreenAndMoreAsItScrolls()
    {
        auto q = lotList();
        DBGrid grid;
        grid.setReadOnly(true);
        DataSource source;
        source.setDataSet(q.get());
        grid.setDataSource(&source);
        q->open();
        showGrid(grid);
        // Integer division, so only whole rows are counted; a row cut off at the bottom is left
        // out, which keeps the lower bound in the next check reachable.
        const int onScreen = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
        QTRY_VERIFY(grid.model()->rowCount() >= onScreen);
        // The upper limit leaves room for two batches beyond the screen, because rows arrive in
        // batches and not one by one. It stays far below kLots, so reading the whole table on
        // opening would fail here.
        QVERIFY(q->fetchedRecordCount() <= onScreen + 2 * DBGridModel::kFetchBatch);
        // The model offers exactly the rows already fetched, not the total of the table; the
        // scroll bar's range therefore grows as reading goes on.
        QCOMPARE(grid.model()->rowCount(), q->fetchedRecordCount());
        QVERIFY(!q->allFetched());

        const int before = q->fetchedRecordCount();
        QTRY_VERIFY(grid.verticalScrollBar()->maximum() > 0);
        // Reaching the end of the present range is what asks for more rows. A single jump must
        // bring some, yet not all 5000.
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(q->fetchedRecordCount() > before);
        QVERIFY(q->fetchedRecordCount() < kLots);

        grid.setFocus();
        // Going to the last record cannot be done without reading everything, so here the full
        // fetch is expected.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(q->allFetched());
        QCOMPARE(q->recNo(), kLots);
        // Record numbers start at 1 and model rows at 0: record 5000 is row 4999. The same shift
        // by one runs through all the tests.
        QCOMPARE(grid.currentIndex().row(), kLots - 1);
        QCOMPARE(grid.model()->rowCount(), kLots);
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(q->recNo(), 1);
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
    }

    void currentRecordFollowsTheDataSetAndTheSelection()
    {
        auto q = lotList();
        DBGrid grid;
        grid.setReadOnly(true);
        // Here the dataset is already open when the grid gets it, the reverse of the order in the
        // test above; the grid must pick up the fields and rows in both cases.
        q->open();
        grid.dataSource()->setDataSet(q.get());
        showGrid(grid);

        q->setRecNo(4);
        QCOMPARE(grid.currentIndex().row(), 3);
        // For the indicator column, Qt::UserRole gives the state of the dataset on the row of the
        // current record and -1 on other rows. Record 4 is row 3, so row 2 must answer -1.
        QCOMPARE(grid.model()->data(grid.model()->index(3, 0), Qt::UserRole).toInt(), int(DataSetState::Browse));
        QCOMPARE(grid.model()->data(grid.model()->index(2, 0), Qt::UserRole).toInt(), -1);

        // Row 1, model column 3 is record 2, field 2: selectedIndex counts fields and leaves the
        // indicator out, hence 2 and not 3.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 3));
        QCOMPARE(q->recNo(), 2);
        QCOMPARE(grid.selectedIndex(), 2);
        QCOMPARE(grid.selectedField()->fieldName(), QStringLiteral("CAMION"));

        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(q->recNo(), 3);
        QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(grid.selectedIndex(), 1);
        // Home without Ctrl moves within the record to the first field; with Ctrl it would go to
        // the first record instead.
        QTest::keyClick(&grid, Qt::Key_Home);
        QCOMPARE(grid.selectedIndex(), 0);   // never onto the indicator
        QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(grid.selectedIndex(), 0);

        // A click on the indicator selects the record and keeps the column.
        grid.setSelectedIndex(3);
        // Row 5 is record 6. Column 0 has no field to select, so index 3 set just before has to
        // survive the click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 5, 0));
        QCOMPARE(q->recNo(), 6);
        QCOMPARE(grid.selectedIndex(), 3);

        // Reading ahead far away moves the grid with the record.
        q->setRecNo(3000);
        QCOMPARE(grid.currentIndex().row(), 2999);
        // A negative position would mean that the row lies above the visible part; that the
        // current index changed does not by itself prove that the view scrolled.
        QVERIFY(grid.rowViewportPosition(2999) >= 0);
    }

    void columnsFollowTheirFields()
    {
        auto q = lotList();
        DBGrid grid;
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        QCOMPARE(grid.columnCount(), 5);
        // Five fields plus the indicator. This extra column is why field n is found at model
        // column and header section n + 1 in the checks that follow.
        QCOMPARE(grid.model()->columnCount(), 6);
        QCOMPARE(grid.column(1).title(), QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(grid.horizontalHeader()->sectionSize(0), DBGrid::kIndicatorWidth);
        QCOMPARE(grid.column(1).width(), grid.defaultColumnWidth(*q->field(1)));
        // A title of the header's own colour leaves the header its palette, so that the style
        // reuses the sections it drew before instead of drawing each again at every paint.
        QVERIFY(!grid.model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).isValid());

        // These settings go in through the column objects, numbered by field, and are read back
        // through the header and the model, numbered by section: column(1) is section 2 and
        // column(2) is model column 3.
        grid.column(1).setWidth(75);
        grid.column(1).setTitle(QStringLiteral("Numero lotto"));
        grid.column(1).setTitleColor(clRed);
        grid.column(2).setColor(clYellow);
        QCOMPARE(grid.horizontalHeader()->sectionSize(2), 75);
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Numero lotto"));
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(grid.model()->data(grid.model()->index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        // Column 1 was given only a title colour, so its cells must report no background of their
        // own: the colour of a title and that of the cells are separate.
        QVERIFY(!grid.model()->data(grid.model()->index(0, 2), Qt::BackgroundRole).isValid());

        // The column moves with its field, and keeps its looks.
        q->field(1)->setIndex(3);
        // Moving field 1 to index 3 gives the order ID, CAMION, STATUS, NUMEROLOTTO, NOTE. The
        // title and width set on column 1 must now be found at column 3, which is section 4, while
        // CAMION has moved up to column 1.
        QCOMPARE(grid.column(3).title(), QStringLiteral("Numero lotto"));
        QCOMPARE(grid.column(3).width(), 75);
        QCOMPARE(grid.horizontalHeader()->sectionSize(4), 75);
        QCOMPARE(grid.column(1).field()->fieldName(), QStringLiteral("CAMION"));

        grid.column(0).setVisible(false);
        QVERIFY(grid.isColumnHidden(1));
        // Hiding works through to the field itself, so the dataset and the grid agree on what is
        // visible.
        QVERIFY(!q->field(0)->visible());
        grid.column(0).setVisible(true);
        QVERIFY(!grid.isColumnHidden(1));

        // Reopening gives new columns.
        q->close();
        // Closing removes the fields and the columns with them. After the reopening the title is
        // again the field's name and the width the default one, with nothing left of the 75 pixels
        // or the title set above.
        QCOMPARE(grid.columnCount(), 0);
        q->open();
        QCOMPARE(grid.column(1).title(), QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(grid.column(1).width(), grid.defaultColumnWidth(*q->field(1)));
        // With five fields the valid numbers are 0 to 4; a number beyond them raises DatabaseError
        // instead of returning a column.
        QVERIFY_THROWS_EXCEPTION(lp::DatabaseError, grid.column(7).setWidth(3));
    }

    // The title row's height is kept between changes of the columns, and follows the font and
    // the titles: a larger font, a title of two lines, and back.
    void theTitleRowFollowsItsFontAndTitles()
    {
        auto q = lotList();
        DBGrid grid;
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        QHeaderView* header = grid.horizontalHeader();
        // The reference for the whole test: after each enlargement the row must come back to
        // exactly this height, so a cached height that is not renewed shows up in either
        // direction.
        const int oneLine = header->height();
        QVERIFY(oneLine > 0);
        // The viewport begins below the title row, so its top must move down when the titles grow;
        // otherwise the header would cover the first records.
        const int viewportTop = grid.viewport()->y();

        QFont larger = header->font();
        // The size is taken from QFontInfo because QFont::pixelSize() returns -1 for a font that
        // was set in points, and doubling that would give no usable size.
        larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
        header->setFont(larger);
        QTRY_VERIFY(header->height() > oneLine);
        QVERIFY(grid.viewport()->y() > viewportTop);

        header->setFont(QFont());
        // QTRY_COMPARE keeps the event loop running until the height matches or the time is up, so
        // the header may adjust itself in a later event.
        QTRY_COMPARE(header->height(), oneLine);

        grid.column(1).setTitle(QStringLiteral("Numero\nlotto"));
        QTRY_VERIFY(header->height() > oneLine);
        grid.column(1).setTitle(QStringLiteral("NUMEROLOTTO"));
        QTRY_COMPARE(header->height(), oneLine);

        // A hidden column's title does not count.
        grid.column(2).setTitle(QStringLiteral("Camion\ndel\nlotto"));
        QTRY_VERIFY(header->height() > oneLine);
        // The title of three lines still exists but its column is hidden; the height must then be
        // that of the visible titles, all of one line.
        grid.column(2).setVisible(false);
        QTRY_COMPARE(header->height(), oneLine);
    }

    void theUserMovesAndResizesColumnsWithTheMouse()
    {
        auto q = lotList();
        DBGrid grid;
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        QHeaderView* header = grid.horizontalHeader();
        QWidget* titles = header->viewport();

        // Drag the right edge of the NUMEROLOTTO title 30 pixels to the right.
        const int before = grid.column(1).width();
        // The last pixel that belongs to section 2. Qt's header treats the few pixels beside a
        // boundary as the handle for resizing, so a press here resizes the column and does not
        // start a move.
        const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(edge, y));
        // The drag is made in steps with the button held, as a real one is. Both moves are
        // measured from the pressed point, so the total is 30 pixels and not 45.
        QTest::mouseMove(titles, QPoint(edge + 15, y));
        QTest::mouseMove(titles, QPoint(edge + 30, y));
        QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(edge + 30, y));
        QCOMPARE(grid.column(1).width(), before + 30);

        // Drag the STATUS title onto the ID title: STATUS becomes the first field.
        const QPoint from = titleCenter(grid, 4);
        // Three pixels inside the ID title, well into its left half, so that the drop lands before
        // ID and not after it.
        const QPoint to(header->sectionViewportPosition(1) + 3, y);
        QTest::mousePress(titles, Qt::LeftButton, {}, from);
        // The header starts moving a section only once the mouse has gone beyond the drag
        // distance. This first step of 20 pixels gets past it, and the second one goes to the
        // target.
        QTest::mouseMove(titles, from - QPoint(20, 0));
        QTest::mouseMove(titles, to);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, to);
        // The drop has to reach the dataset: the order of its fields changes, and the columns and
        // header titles are then checked against that order.
        QTRY_COMPARE(q->field(0)->fieldName(), QStringLiteral("STATUS"));
        QCOMPARE(q->field(1)->fieldName(), QStringLiteral("ID"));
        QCOMPARE(grid.column(0).title(), QStringLiteral("STATUS"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("STATUS"));
        QCOMPARE(header->visualIndex(1), 1);   // the header keeps the fields' order
        // NUMEROLOTTO was field 1 and is pushed to 2 by the arrival of STATUS in front; the width
        // set by the first drag must travel with it.
        QCOMPARE(grid.column(2).width(), before + 30);

        // The indicator stays first: it cannot be dragged, nor can a column go before it.
        auto drag = [&](int section, QPoint to) {
            const QPoint from = titleCenter(grid, section);
            QTest::mousePress(titles, Qt::LeftButton, {}, from);
            // The first step goes towards the target, to start the move in the right direction
            // whichever way the title is dragged.
            QTest::mouseMove(titles, from + QPoint(from.x() < to.x() ? 20 : -20, 0));
            QTest::mouseMove(titles, to);
            QTest::mouseRelease(titles, Qt::LeftButton, {}, to);
            // Any change of order that is put off to a later event is carried out here, before the
            // checks look at the result.
            QCoreApplication::processEvents();
        };
        // Two forbidden moves: the indicator dragged to the third field's title, and section 2,
        // now ID, dropped at x = 1 on the indicator. Neither may alter the order left by the
        // permitted drag.
        drag(0, titleCenter(grid, 3));
        drag(2, QPoint(1, y));
        QCOMPARE(header->visualIndex(0), 0);
        QCOMPARE(q->fieldNames(), QStringList({"STATUS", "ID", "NUMEROLOTTO", "CAMION", "NOTE"}));
    }

    // The expected x and y are grid coordinates: x is 0 for the indicator, y is 0 for the title
    // row and records start at 1, with -1 where there is no row. The names in "where" use model
    // rows from 0, so "cell2_1" is row 2, column 1 and is expected as x = 1, y = 3.
    void cellsUnderTheMouse_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("indicator title") << "title0" << 0 << 0;
        QTest::newRow("field title") << "title2" << 2 << 0;
        QTest::newRow("first record") << "cell0_3" << 3 << 1;
        QTest::newRow("third record") << "cell2_1" << 1 << 3;
        // Below the records the column is still recognised; only the row is missing.
        QTest::newRow("below the last record") << "below" << 1 << -1;
    }

    void cellsUnderTheMouse()
    {
        QFETCH(QString, where);
        QFETCH(int, x);
        QFETCH(int, y);
        MemoryTable t;
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 20);
        t.addFieldDef(QStringLiteral("Valore"), FieldKind::Integer);
        t.addFieldDef(QStringLiteral("Data"), FieldKind::Date);
        t.open();
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.field(0)->setAsString(QStringLiteral("riga %1").arg(i));
            t.post();
        }
        DBGrid grid;
        grid.dataSource()->setDataSet(&t);
        showGrid(grid);
        QWidget* target = grid.viewport();
        QPoint at;
        if (where.startsWith(QLatin1String("title"))) {
            // Titles belong to the header, which has a viewport of its own; an event sent to the
            // grid's viewport could not hit them.
            target = grid.horizontalHeader()->viewport();
            at = titleCenter(grid, where.mid(5).toInt());
        } else if (where == QLatin1String("below")) {
            // Three row heights below the middle of the third and last record, so the point falls
            // on the empty area under the rows.
            at = cellCenter(grid, 2, 1) + QPoint(0, 3 * grid.verticalHeader()->defaultSectionSize());
        } else {
            // "cell0_3" loses its first four characters and is split into "0" and "3": row, then
            // model column.
            const QStringList rc = where.mid(4).split(QLatin1Char('_'));
            at = cellCenter(grid, rc[0].toInt(), rc[1].toInt());
        }
        // Ctrl is held only so that the last check can tell that the modifiers of the press are
        // remembered along with its position.
        QTest::mousePress(target, Qt::LeftButton, Qt::ControlModifier, at);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::ControlModifier, at);
        // The position of the last press is fed straight back to mouseCoord, so both must use the
        // same coordinates, also when the press was on the header.
        const GridCoord cell = grid.mouseCoord(grid.lastMousePress());
        QCOMPARE(cell.x, x);
        QCOMPARE(cell.y, y);
        QVERIFY(grid.lastMouseModifiers() & Qt::ControlModifier);
    }

    void doubleClicksReachTheGridsHandler()
    {
        MemoryTable t;
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 20);
        t.open();
        t.append();
        t.post();
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(&t);
        int calls = 0;
        grid.onDblClick = [&](DBGrid&) { ++calls; };
        showGrid(grid);
        // One double click on a cell and one on a title: they arrive at two different widgets, yet
        // both must end in the same handler, which makes two calls.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 1));
        QTest::mouseDClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCenter(grid, 1));
        QCOMPARE(calls, 2);
        QVERIFY(!grid.findChild<QLineEdit*>());   // read-only: no editor
    }

    // A list whose rows stop being readable at the 300th: every way the grid reads more shows
    // the server's message once and leaves the grid working on the rows it has.
    void aRowThatCannotBeReadIsShownAndTheGridStaysUsable_data()
    {
        // Each value picks a branch of the test below; "pageDown" is the one that falls through to
        // the final else.
        QTest::addColumn<QString>("how");
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("Ctrl+End") << "ctrlEnd";
        QTest::newRow("rows on screen") << "resize";
        QTest::newRow("page down") << "pageDown";
    }

    void aRowThatCannotBeReadIsShownAndTheGridStaysUsable()
    {
        QFETCH(QString, how);
        Query q;
        q.database = &m_company.db;
        // The division fails only for the lot with ID 300. The query therefore opens normally and
        // the error comes up later, in the middle of reading, when the batch holding that row is
        // fetched.
        q.sql << "SELECT ID, NUMEROLOTTO, 1/(ID-300) AS X FROM LOTTIPEL";
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(&q);
        q.open();
        showGrid(grid);
        // Created after the grid is shown, so it counts only the messages caused by the reading
        // that follows.
        lptest::MessageRecorder boxes;
        QTRY_VERIFY(grid.model()->rowCount() > 5);
        if (how == QLatin1String("bar")) {
            // Each jump goes to the end of the rows known so far and may bring more, so it takes
            // several to reach the bad row. The jumps that come after it check that the message is
            // not repeated.
            for (int i = 0; i < 20; ++i) {
                grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
        } else if (how == QLatin1String("wheel")) {
            for (int i = 0; i < 60; ++i) {
                const QPoint at = grid.viewport()->rect().center();
                // A full notch of the wheel is 120, so each event scrolls down by five notches; 60
                // of them go well past the 300th row.
                QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * 5), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(grid.viewport(), &wheel);
                QCoreApplication::processEvents();
            }
        } else if (how == QLatin1String("ctrlEnd")) {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        } else if (how == QLatin1String("resize")) {
            // Makes room for more than 300 rows: at 20 pixels a row the height would be 6400.
            // Merely filling the screen then runs into the bad row, with no scrolling by the user.
            grid.resize(700, 300 * grid.verticalHeader()->defaultSectionSize() + 400);
            QCoreApplication::processEvents();
        } else {
            grid.setFocus();
            for (int i = 0; i < 60; ++i)
                QTest::keyClick(&grid, Qt::Key_PageDown);
        }
        QTRY_COMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().first().kind, MessageKind::Error);
        // Only a word of the server's message is looked for, in any case, since the full wording
        // belongs to the server.
        QVERIFY2(boxes.records().first().text.contains(QLatin1String("divide"), Qt::CaseInsensitive),
                 qPrintable(boxes.records().first().text));
        // The rows read before the bad one stay (the client reads them in batches), nothing more
        // is asked of the server.
        QVERIFY(q.active());
        // A read that fails ends the list: the dataset counts as fully fetched although the table
        // has more rows. Without this every later scroll or paint would ask again and show the
        // message again.
        QVERIFY(q.allFetched());
        const int rows = q.fetchedRecordCount();
        QVERIFY(rows > 5 && rows < 300);
        QCOMPARE(grid.model()->rowCount(), rows);
        // The end is asked for twice more, by scroll bar and by key. The count of messages must
        // stay at one, and Ctrl+End must stop at the last row that was read.
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.records().size(), 1);
        QCOMPARE(q.recNo(), rows);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(q.recNo(), rows - 1);
        // After the step up the record number is rows - 1, and the model row is one less than that
        // because rows start at 0.
        QCOMPARE(grid.currentIndex().row(), rows - 2);
    }

    void aListWhoseFirstRowCannotBeReadStaysClosed()
    {
        Query q;
        q.database = &m_company.db;
        // The comparison with 'ab' makes reading fail from the very first row, so there is nothing
        // that could be shown and open() itself has to throw.
        q.sql << "SELECT ID, CAMION FROM LOTTIPEL WHERE (CAMION >= 'ab')";
        DBGrid grid;
        grid.dataSource()->setDataSet(&q);
        showGrid(grid);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        // The failed opening must leave no half-open state: inactive, no fields, no rows and no
        // columns, the same as before the call.
        QVERIFY(!q.active());
        QCOMPARE(q.state(), DataSetState::Inactive);
        QCOMPARE(q.fieldCount(), 0);
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.columnCount(), 0);
        QCoreApplication::processEvents();
        // The same dataset opens again on a statement that can be read.
        q.sql = QStringList{"SELECT ID, CAMION FROM LOTTIPEL ORDER BY ID"};
        q.open();
        QTRY_VERIFY(grid.model()->rowCount() > 0);
        QCOMPARE(q.field(0)->asInteger(), 1);
    }

    // The host's handlers of the grid fail: the error is shown, the grid goes on.
    void aFailingHandlerIsShownAndTheGridGoesOn()
    {
        auto q = lotList();
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        lptest::MessageRecorder boxes;
        // Exceptions must not travel through Qt's event loop, so the grid has to catch what its
        // handlers throw and show it as a message.
        grid.onKeyUp = [](DBGrid&, QKeyEvent&) { throw DatabaseError(QStringLiteral("tasto rifiutato")); };
        grid.onDblClick = [](DBGrid&) { throw DatabaseError(QStringLiteral("doppio clic rifiutato")); };
        // Fails on record 3 only, so that the same handler lets the other moves through and the
        // last click can prove that the grid still works.
        q->afterScroll = [](DataSet& d) {
            if (d.recNo() == 3)
                throw DatabaseError(QStringLiteral("spostamento rifiutato"));
        };
        grid.setFocus();
        // The press of Down moves to record 2 without complaint; it is the release that calls
        // onKeyUp and gives the first message. The double click gives the second, and the click on
        // row 2, which is record 3, the third.
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 2, 1));
        QCOMPARE(boxes.texts(), QStringList({"tasto rifiutato", "doppio clic rifiutato", "spostamento rifiutato"}));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(grid, 4, 1));
        QCOMPARE(q->recNo(), 5);
    }

    // The pop-up menu opens on the record the user had chosen.
    void aRightClickKeepsTheCurrentRecord()
    {
        auto q = lotList();
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(q.get());
        PopupMenu menu;
        int popups = 0;
        menu.onPopup = [&](PopupMenu&) { ++popups; };
        menu.addAction(QStringLiteral("Elimina"));
        grid.setPopupMenu(&menu);
        q->open();
        showGrid(grid);
        q->setRecNo(2);
        grid.setSelectedIndex(1);
        const QPoint other = cellCenter(grid, 5, 3);
        // The sequence of a real right click, with the context menu event sent by hand between
        // press and release. The press alone must not move to the row under the mouse.
        QTest::mousePress(grid.viewport(), Qt::RightButton, {}, other);
        QContextMenuEvent context(QContextMenuEvent::Mouse, other, grid.viewport()->mapToGlobal(other));
        QCoreApplication::sendEvent(grid.viewport(), &context);
        QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, other);
        QTRY_VERIFY(menu.isVisible());
        QCOMPARE(popups, 1);
        menu.close();
        QCOMPARE(q->recNo(), 2);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.selectedIndex(), 1);
        // Although the current record stays at 2, the place of the right click is remembered: row
        // 5 is y = 6. A handler of the menu can thus still find out which cell was under the
        // mouse.
        QCOMPARE(grid.mouseCoord(grid.lastMousePress()).y, 6);
        // The left button still moves.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, other);
        QCOMPARE(q->recNo(), 6);
    }

    // Scrolled sideways, the indicator still marks the current record at the left edge, and a
    // click there still picks a record.
    void theIndicatorStaysInViewWhenScrolledSideways()
    {
        auto q = lotList();
        q->sql = QStringList{"SELECT ID, NUMEROCONTRATTO, NUMEROLOTTO, CAMION, DATAARRIVO, NUMEROPELLI, STATUS, NOTE,"
                             " NUMEROCONTRATTO AS C2, STATUS AS S2 FROM LOTTIPEL ORDER BY ID"};
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(q.get());
        q->open();
        // Ten columns of 150 pixels make 1500, against a grid 700 wide, which guarantees that
        // there is something to scroll sideways.
        for (int i = 0; i < grid.columnCount(); ++i)
            grid.column(i).setWidth(150);
        showGrid(grid);
        q->setRecNo(3);
        QTRY_VERIFY(grid.horizontalScrollBar()->maximum() > 0);
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(grid.columnViewportPosition(0) < 0);   // column 0 itself has scrolled away

        const QImage shot = grid.grab().toImage();
        // The picture is of the whole grid, frame and titles included, while row positions are
        // relative to the viewport; this offset converts the one into the other.
        const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
        const int rowY = grid.rowViewportPosition(2) + grid.rowHeight(2) / 2;
        // Counts the dark pixels on one horizontal line through the middle of the row, within the
        // width of the indicator at the left edge. The arrow crosses that line; a row without a
        // mark gives 0.
        auto darkIn = [&](int row) {
            const int y = origin.y() + grid.rowViewportPosition(row) + grid.rowHeight(row) / 2;
            int dark = 0;
            for (int x = origin.x(); x < origin.x() + DBGrid::kIndicatorWidth; ++x)
                dark += qGray(shot.pixel(x, y)) < 60;
            return dark;
        };
        QVERIFY(darkIn(2) > 0);    // the arrow of the current record
        QCOMPARE(darkIn(4), 0);

        // From the middle of row 2 two row heights further down is row 4, which is record 5. A
        // scrolled data column lies at the same place, so x must come out as 0 for the indicator
        // to have taken the click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(DBGrid::kIndicatorWidth / 2, rowY + 2 * grid.rowHeight(2)));
        QCOMPARE(q->recNo(), 5);
        QCOMPARE(grid.mouseCoord(grid.lastMousePress()).x, 0);
        // Picking a record by the indicator must not scroll the grid back sideways.
        QCOMPARE(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());
    }

    // A move of the dataset brings its row into view and leaves the columns where the user has
    // them: the last column worked in scrolled away, the next record keeps the grid at its start.
    void aMoveOfTheDataSetLeavesTheColumnsWhereTheUserHasThem()
    {
        auto q = lotList();
        q->sql = QStringList{"SELECT ID, NUMEROCONTRATTO, NUMEROLOTTO, CAMION, DATAARRIVO, NUMEROPELLI, STATUS, NOTE,"
                             " NUMEROCONTRATTO AS C2, STATUS AS S2 FROM LOTTIPEL ORDER BY ID"};
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(q.get());
        q->open();
        for (int i = 0; i < grid.columnCount(); ++i)
            grid.column(i).setWidth(150);
        showGrid(grid);
        QTRY_VERIFY(grid.horizontalScrollBar()->maximum() > 0);
        // The user works in the last column, then scrolls back to the first ones.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // The number of fields is also the model column of the last one, because the indicator
        // takes column 0.
        const int last = grid.columnCount();
        // The cell is wider than what may be visible of it, so the click goes 20 pixels from its
        // left edge and not to its centre.
        const QPoint cell(grid.columnViewportPosition(last) + 20, grid.rowViewportPosition(0) + grid.rowHeight(0) / 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(grid.currentIndex().column(), last);
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();

        // Records 2 and 3 are near the top, whereas 40 also makes the grid scroll down. The
        // current column remains the last one, out of view, and bringing the new row into view
        // must not bring that column along.
        for (int recNo : {2, 3, 40}) {
            q->setRecNo(recNo);
            QCoreApplication::processEvents();
            QCOMPARE(grid.horizontalScrollBar()->value(), 0);
            QCOMPARE(grid.currentIndex().row(), recNo - 1);
        }
    }

    // What a cell shows is painted inside the cell, whatever its alignment: numbers right-aligned,
    // texts left-aligned. Each cell of the first row holds ink of the text colour.
    void everyCellPaintsItsTextInsideTheCell()
    {
        auto q = lotList();
        DBGrid grid;
        grid.setReadOnly(true);
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        const QImage shot = grid.viewport()->grab().toImage();
        const QColor ink = grid.palette().color(QPalette::Text);
        // Counts the pixels close to the text colour. The differences of red, green and blue are
        // added and must stay under 200 of a possible 765, so that the softened edges of the
        // letters count too.
        auto inkIn = [&](const QRect& cell) {
            int dark = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    // The grabbed picture can have more pixels than the widget has units on a
                    // high-density screen. At a ratio of 2, x = 50 in the viewport is read at 100
                    // in the picture.
                    const QColor c = shot.pixelColor(x * shot.width() / grid.viewport()->width(),
                                                     y * shot.height() / grid.viewport()->height());
                    if (qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue()) < 200)
                        ++dark;
                }
            return dark;
        };
        const int row = 1;   // the second lot: not the current row, so drawn in the plain colours
        for (int column = 1; column < grid.model()->columnCount(); ++column) {
            const QModelIndex index = grid.model()->index(row, column);
            // Only the visible part of the cell can hold ink in the picture. Columns cut down to
            // less than 20 pixels, or without a text to show, are passed over because they would
            // prove nothing.
            const QRect cell = grid.visualRect(index).intersected(grid.viewport()->rect());
            if (cell.width() < 20 || grid.model()->data(index).toString().isEmpty())
                continue;
            const Qt::Alignment alignment(grid.model()->data(index, Qt::TextAlignmentRole).toInt());
            // The cell is narrowed by a pixel on each side so that grid lines are not taken for
            // text. The alignment is used only in the message, to tell which kind of column
            // failed.
            QVERIFY2(inkIn(cell.adjusted(1, 1, -1, -1)) > 5,
                     qPrintable(QStringLiteral("column %1 (%2) shows no text").arg(column)
                                    .arg(alignment & Qt::AlignRight ? "right" : "left")));
        }
    }

    void textBlobsShowTheirFirstLine()
    {
        // Characters 13 and 10 make a Windows line break inside the note, so neither of them may
        // be left at the end of the first line shown.
        m_company.exec(QStringLiteral("UPDATE LOTTIPEL SET NOTE='prima riga' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'seconda' WHERE ID=2"));
        // The change is committed before the list is opened, so that the query finds it whatever
        // transaction it reads in.
        if (m_company.tr.inTransaction())
            m_company.tr.commit();
        auto q = lotList();
        DBGrid grid;
        grid.dataSource()->setDataSet(q.get());
        q->open();
        showGrid(grid);
        // The field's index is shifted by one for the indicator. Looking it up by name keeps the
        // test independent of the place of NOTE in the statement.
        const int note = q->fieldByName("NOTE")->index() + 1;
        QCOMPARE(grid.model()->data(grid.model()->index(1, note)).toString(), QStringLiteral("prima riga"));
        QCOMPARE(grid.model()->data(grid.model()->index(2, note)).toString(), QStringLiteral("rosso 3"));
        // A lot without a note gives an empty string, not a placeholder for the blob.
        QCOMPARE(grid.model()->data(grid.model()->index(0, note)).toString(), QString());
        m_company.exec(QStringLiteral("UPDATE LOTTIPEL SET NOTE=NULL WHERE ID=2"));
    }

    // A value still in the cell's editor is part of the record: whoever posts the pending edit
    // (a command that reads the table first) gets what was typed, without Enter or a move.
    void aValueStillBeingTypedIsPostedWithThePendingEdit()
    {
        MemoryTable t;
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 20);
        t.addFieldDef(QStringLiteral("Valore"), FieldKind::Integer);
        t.open();
        t.append();
        t.field(0)->setAsString(QStringLiteral("riga"));
        t.field(1)->setValue(1);
        t.post();
        DBGrid grid;
        grid.dataSource()->setDataSet(&t);
        showGrid(grid);
        t.first();
        grid.setSelectedIndex(1);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selecting everything makes the typed digits replace the old value; otherwise they would
        // be added to the 1 already there.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("77"));
        // No Return is sent and the focus does not move: this call alone has to fetch the text
        // from the editor, put it into the field and post the record.
        t.checkBrowseMode();
        QCOMPARE(t.state(), DataSetState::Browse);
        // valueAt takes a record row and a field, both from 0 and without the indicator, unlike
        // the indexes of the model.
        QCOMPARE(t.valueAt(0, 1).toInt(), 77);
        // The editor may be already deleted or only hidden and waiting for its deletion; either
        // will do, as long as it is no longer on screen.
        QVERIFY(!grid.viewport()->findChild<QLineEdit*>() || !grid.viewport()->findChild<QLineEdit*>()->isVisible());
    }

    void anEditableGridWritesWhatIsTypedIntoTheRecord()
    {
        MemoryTable t;
        t.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 20);
        t.addFieldDef(QStringLiteral("Valore"), FieldKind::Integer);
        t.open();
        // Two records are needed so that Down has a record to go to; on the last one the move
        // would not test posting by leaving.
        for (int i = 0; i < 2; ++i) {
            t.append();
            t.field(0)->setAsString(QStringLiteral("riga %1").arg(i));
            t.field(1)->setValue(i);
            t.post();
        }
        DBGrid grid;
        grid.dataSource()->setDataSet(&t);
        showGrid(grid);
        t.first();
        grid.setSelectedIndex(1);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("42"));
        // Return passes the text to the field but does not post: the dataset stays in Edit, and
        // the indicator of the row shows that state until the record is left.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(t.state(), DataSetState::Edit);
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::UserRole).toInt(), int(DataSetState::Edit));
        QTest::keyClick(&grid, Qt::Key_Down);   // leaving the record posts it
        QCOMPARE(t.state(), DataSetState::Browse);
        QCOMPARE(t.recNo(), 2);
        QCOMPARE(t.valueAt(0, 1).toInt(), 42);

        // A text the field cannot hold is refused with the data-access layer's message.
        lptest::MessageRecorder boxes;
        t.first();
        QTest::keyClick(&grid, Qt::Key_F2);
        // Looked up afresh, because the editor of the first edit need not exist any more.
        editor = grid.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Exactly one error message is expected, and the value stays at the 42 posted before: a
        // refused text changes nothing in the record.
        QTRY_COMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().first().kind, MessageKind::Error);
        QCOMPARE(t.valueAt(0, 1).toInt(), 42);

        // Read-only fields and read-only grids take no typing.
        t.field(0)->readOnly = true;
        // Model column 1 is field 0, the one just made read-only; column 2 is field 1 and can
        // still be edited until the whole grid becomes read-only.
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable);
        grid.setReadOnly(true);
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable));
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The .moc file is
// included after it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
