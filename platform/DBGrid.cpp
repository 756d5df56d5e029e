/*
 * Shows a dataset's records as table rows and keeps the current cell and the dataset's current
 * record in step. Data comes in through a data source: bindDataSet hands the dataset to the model,
 * the model's reset leads to applyColumnsToView, and that ends by showing the current record.
 * Control runs both ways, as showCurrentRecord moves the view after the dataset and currentChanged
 * moves the dataset after the view. The counter m_syncing, raised around the grid's own changes,
 * stops one direction from answering the other. View columns are one higher than field indexes
 * because column 0 is the indicator, and m_lastColumn remembers the chosen column in view
 * numbering. Host handlers and record moves made from the view run through guarded, whose false
 * result means the step failed.
 */
#include "platform/DBGrid.h"

#include <QScrollBar>

#include "platform/DBGridDelegate.h"
#include "platform/DBGridHeader.h"
#include "platform/DBGridIndicator.h"
#include "platform/DBGridModel.h"
#include "platform/HandlerGuard.h"
#include "platform/DataSource.h"
#include "platform/Dialogs.h"
#include "platform/PopupMenu.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace lp {

// --- the grid ----------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    m_model = new DBGridModel(this);
    // The model asks back through this callback for the look of a new column, so colours and font
    // are read at the time of the call, not fixed here.
    m_model->columnDefaults = [this](const Field& f) {
        DBGridColumnProps p;
        p.width = defaultColumnWidth(f);
        p.title = f.displayLabel();
        p.color = m_model->gridColor;
        p.titleColor = m_fixedColor;
        return p;
    };
    m_model->titleColorIsPlain = [this](ColorValue color) {
        // The header draws a colour given by the model with its own palette's button and window
        // brushes replaced; the same brushes make the same picture.
        const QBrush brush(toQColor(color));
        const QPalette& palette = horizontalHeader()->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (palette.brush(group, QPalette::Button) != brush || palette.brush(group, QPalette::Window) != brush)
                return false;
        return true;
    };
    // Must exist before setDataSource(nullptr) at the end of the constructor, since dataSource()
    // falls back to it.
    m_ownSource = new DataSource(this);
    // Replaces the view's header, so it has to come before the settings, the event filter and the
    // connections below, which would otherwise go to the discarded one.
    setHorizontalHeader(new DBGridHeader(this));
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows share one fixed height taken from the font; moveCursor divides the viewport's height by
    // this size to find how many rows a page holds.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // Lets a section be as narrow as the indicator's 12 pixels, which a style's own minimum could
    // otherwise widen.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &DBGrid::sectionResized);
    connect(header, &QHeaderView::sectionMoved, this, &DBGrid::sectionMoved);
    connect(m_model, &DBGridModel::reset, this, &DBGrid::applyColumnsToView);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DBGrid::fetchVisibleRows);
    connect(m_model, &DBGridModel::readFailed, this, &DBGrid::reportReadFailure);
    m_cellIndicator = new DBGridIndicator(*this, false);
    m_titleIndicator = new DBGridIndicator(*this, true);
    auto follow = [this] {
        m_cellIndicator->follow();
        m_titleIndicator->follow();
    };
    // A sideways scroll changes what lies under the indicators, so both are placed again; a
    // vertical scroll or a change of rows alters just the marks beside the cells, and the cell
    // indicator is simply repainted.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_cellIndicator, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::dataChanged, m_cellIndicator, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, m_cellIndicator, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsInserted, m_cellIndicator, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_cellIndicator, qOverload<>(&QWidget::update));
    setReadOnly(false);
    // Binds the grid to its own source, so dataSource() has a result even when a host sets none.
    setDataSource(nullptr);
}

DBGrid::~DBGrid()
{
    disconnect(m_sourceConnection);
    disconnect(m_currentConnection);
}

// Passing null returns the grid to its own source. The old connection is dropped first, so a later
// change in the former source cannot rebind the grid.
void DBGrid::setDataSource(DataSource* source)
{
    disconnect(m_sourceConnection);
    m_source = source;
    DataSource* s = dataSource();
    m_sourceConnection = connect(s, &DataSource::dataSetChanged, this, &DBGrid::bindDataSet);
    bindDataSet(s->dataSet());
}

// m_source is a guarded pointer that turns null when the source is destroyed, and the grid's own
// source then takes over here.
DataSource* DBGrid::dataSource() const { return m_source ? m_source.data() : m_ownSource; }

DataSet* DBGrid::dataSet() const { return dataSource()->dataSet(); }

// Drops the connections to the previous dataset before the model switches, so that dataset can no
// longer move this view. Null leaves the grid without a dataset.
void DBGrid::bindDataSet(DataSet* dataSet)
{
    disconnect(m_currentConnection);
    disconnect(m_updateConnection);
    m_model->setDataSet(dataSet);
    if (dataSet) {
        m_currentConnection = connect(dataSet, &DataSet::currentChanged, this, &DBGrid::showCurrentRecord);
        m_updateConnection = connect(dataSet, &DataSet::updateRecordRequested, this, &DBGrid::commitOpenEditor);
    }
}

// Runs when the dataset asks for pending input, so text still in an open editor reaches the
// record. It does nothing unless a cell is being edited.
void DBGrid::commitOpenEditor()
{
    if (m_committing || state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // Writing the value may make the dataset ask for pending input again; the flag turns that
    // nested call into a no-op.
    m_committing = true;
    commitData(editor);
    // NoHint closes the editor without moving to a neighbouring cell or opening another editor
    // there.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_committing = false;
}

void DBGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

ColorValue DBGrid::color() const { return m_model->gridColor; }

// The colour goes to two places: the model, which also gives it to new columns as their default,
// and the palette's Base, which fills the view's area outside the cells.
void DBGrid::setColor(ColorValue color)
{
    m_model->gridColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(color));
    setPalette(p);
}

// Takes the smaller of the two counts, so an index below the result is valid both in the dataset
// and in the model while one of them is still catching up. Without an active dataset the result is
// 0, which the other methods treat as having no columns.
int DBGrid::columnCount() const
{
    DataSet* ds = dataSet();
    return ds && ds->active() ? std::min(ds->fieldCount(), m_model->fieldColumnCount()) : 0;
}

void DBGrid::restoreDefaultColumns()
{
    DataSet* ds = dataSet();
    if (!ds || !ds->active())
        return;
    // Puts the fields back by their numbers, counted from 0, settling positions from the front.
    // With numbers in the order 2, 0, 1, the first pass gives 0, 2, 1 and the second 0, 1, 2.
    for (int n = 0; n < ds->fieldCount(); ++n)
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (ds->field(i)->fieldNo() == n) {
                ds->field(i)->setIndex(n);
                // The move has just changed the order that the inner loop walks, so the search
                // starts afresh for the next number.
                break;
            }
    for (int i = 0; i < ds->fieldCount(); ++i)
        ds->field(i)->setVisible(true);
    // Comes last, so the columns are made anew from the restored order and visibility.
    m_model->resetColumns();
}

// The wider of data and title wins. With digits of 7 pixels, a display width of 10 needs 10 * 7 +
// 4 = 74 pixels; a title measuring 90 needs 94, so the column gets 94.
int DBGrid::defaultColumnWidth(const Field& field) const
{
    const QFontMetrics fm = fontMetrics();
    // The digit is measured again when the font or the screen resolution changes, as the same font
    // can take a different number of pixels at another resolution; -1 means not measured yet.
    if (m_digitWidth < 0 || m_digitFont != font() || m_digitDpi != logicalDpiY()) {
        m_digitFont = font();
        m_digitDpi = logicalDpiY();
        m_digitWidth = fm.horizontalAdvance(QLatin1Char('0'));
    }
    const int data = field.displayWidth() * m_digitWidth + 4;
    const int title = fm.horizontalAdvance(field.displayLabel()) + 4;
    return std::max(data, title);
}

int DBGrid::selectedIndex() const
{
    if (columnCount() == 0)
        return -1;
    const QModelIndex current = currentIndex();
    // Without a current cell, or with the indicator current, the remembered column stands in. It
    // may exceed the present count: a remembered 5 with 3 columns gives min(5, 3) - 1 = 2.
    const int column = current.isValid() && current.column() > 0 ? current.column() : m_lastColumn;
    return std::min(column, columnCount()) - 1;
}

void DBGrid::setSelectedIndex(int index)
{
    if (index < 0 || index >= columnCount())
        return;
    // Remembered even when there is no row to select in, so showCurrentRecord uses this column
    // once a record can be shown.
    m_lastColumn = index + 1;
    const QModelIndex current = currentIndex();
    DataSet* ds = dataSet();
    // With no current cell the dataset's record number, which counts from 1, gives the row; -1
    // makes the test below skip the selection.
    const int row = current.isValid() ? current.row() : (ds ? ds->recNo() - 1 : -1);
    if (row >= 0 && row < m_model->rowCount()) {
        ++m_syncing;
        setCurrentIndex(m_model->index(row, index + 1));
        --m_syncing;
    }
}

Field* DBGrid::selectedField() const
{
    const int i = selectedIndex();
    return i < 0 ? nullptr : m_model->fieldAt(i);
}

// Returns screen positions, not record numbers, and leaves -1 in a part that the point does not
// hit, such as the row below the last record.
GridCoord DBGrid::mouseCoord(const QPoint& position) const
{
    GridCoord cell;
    const QHeaderView* header = horizontalHeader();
    if (header->isVisible() && header->geometry().contains(position)) {
        const int x = position.x() - header->geometry().x();
        cell.x = onIndicator(QPoint(x, 0)) ? 0 : header->logicalIndexAt(x);
        cell.y = 0;
        return cell;
    }
    const QPoint inView = viewport()->mapFrom(this, position);
    if (!viewport()->rect().contains(inView))
        return cell;
    cell.x = onIndicator(inView) ? 0 : columnAt(inView.x());
    const int row = rowAt(inView.y());
    // rowAt(0) is the topmost row in view. With row 10 at the top, a point on row 12 gives 12 - 10
    // + 1 = 3, the third record on screen.
    if (row >= 0)
        cell.y = row - rowAt(0) + 1;
    return cell;
}

// --- keeping the view, the columns and the dataset together ----------------------------------

void DBGrid::applyColumnsToView()
{
    // While the counter is raised, sectionResized ignores the sizes set here, so hiding or
    // resizing a section by code does not overwrite a stored width.
    ++m_syncing;
    QHeaderView* header = horizontalHeader();
    if (header->count() > 0) {
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, kIndicatorWidth);
    }
    // The header counts the indicator too, hence the - 1; the smaller number keeps both the field
    // index and the section index in range.
    const int n = std::min(columnCount(), header->count() - 1);
    for (int i = 0; i < n; ++i) {
        const bool hidden = !m_model->fieldAt(i)->visible();
        setColumnHidden(i + 1, hidden);
        if (!hidden)
            header->resizeSection(i + 1, m_model->props(i).width);
    }
    // Lowered before the next call, because showCurrentRecord returns at once while the counter is
    // raised.
    --m_syncing;
    showCurrentRecord();
}

void DBGrid::showCurrentRecord()
{
    if (m_syncing)
        return;
    DataSet* ds = dataSet();
    if (!ds || !ds->active())
        return;
    const int row = ds->recNo() - 1;
    // A record whose row the model has not read yet is left alone; the view keeps its current
    // cell.
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = std::clamp(m_lastColumn, 1, std::max(1, columnCount()));
    // Steps right past hidden columns. From a remembered column 2 with 2 and 3 hidden the result
    // is 4; if there are just 3 columns, 4 is past the end and the current cell stays.
    // m_lastColumn itself is unchanged, so the choice returns when that column is shown again.
    for (int c = column; c <= columnCount() && isColumnHidden(c); ++c)
        column = c + 1;
    if (column > columnCount())
        return;
    const QModelIndex index = m_model->index(row, column);
    // A move of the dataset brings its row into view and leaves the columns where the user has them
    // (the current cell's change scrolls to the cell by itself: the place is taken before it).
    const int horizontal = horizontalScrollBar()->value();
    // The dataset is already on this record, so currentChanged must not send the move back to it.
    ++m_syncing;
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    --m_syncing;
    scrollTo(index);
    horizontalScrollBar()->setValue(horizontal);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    // Column 0 is not stored, so a visit to the indicator does not lose the chosen field column.
    if (current.column() > 0)
        m_lastColumn = current.column();
    DataSet* ds = dataSet();
    // A move within the same row changes the column alone and does not touch the dataset.
    if (!ds || !ds->active() || current.row() == ds->recNo() - 1)
        return;
    // The dataset announces its new record during this call; the raised counter keeps
    // showCurrentRecord from moving the view in the middle of it.
    ++m_syncing;
    const bool moved = guarded(this, [&] { ds->setRecNo(current.row() + 1); });
    --m_syncing;
    // The dataset refused or failed to move, so the view goes back to the record the dataset is
    // really on.
    if (!moved)
        showCurrentRecord();
}

void DBGrid::sectionResized(int logical, int, int newSize)
{
    // Keeps the widths the user drags. Sizes set by the grid itself, the indicator's section and
    // hidden sections are passed over.
    if (m_syncing || logical <= 0 || horizontalHeader()->isSectionHidden(logical))
        return;
    if (logical - 1 < columnCount())
        m_model->props(logical - 1).width = newSize;
}

void DBGrid::sectionMoved(int logical, int oldVisual, int newVisual)
{
    if (m_syncing)
        return;
    // The header must show the fields' own order: the move is made on the field once the header
    // has finished its own work, and the field's new order then rebuilds the header.
    QMetaObject::invokeMethod(this, [this, logical, oldVisual, newVisual] { moveFieldOfSection(logical, oldVisual, newVisual); },
                              Qt::QueuedConnection);
}

void DBGrid::moveFieldOfSection(int logical, int oldVisual, int newVisual)
{
    QHeaderView* header = horizontalHeader();
    ++m_syncing;
    // Undoes the header's own move, since order belongs to the fields. The call is queued, so the
    // header may have been rebuilt meanwhile; the section is moved back only if it still stands
    // where the user dropped it.
    if (header->visualIndex(logical) == newVisual)
        header->moveSection(newVisual, oldVisual);
    --m_syncing;
    // Dragging the indicator, or dropping a column in front of it, ends here with the header
    // restored and no field moved.
    if (logical <= 0 || newVisual <= 0 || logical - 1 >= columnCount())
        return;
    // The selection follows the moved field and is set first, so a rebuild caused by the next line
    // finds it. Dropping a column at visual place 2 stores 2 here and gives the field index 1.
    m_lastColumn = newVisual;
    m_model->fieldAt(logical - 1)->setIndex(newVisual - 1);
}

// --- mouse and keys ----------------------------------------------------------------------------

void DBGrid::recordPress(const QPoint& gridPosition, Qt::KeyboardModifiers modifiers)
{
    // Callers store the press before running MouseDown or DblClick, so a handler can ask where the
    // click was through lastMousePress and mouseCoord.
    m_lastPress = gridPosition;
    m_lastModifiers = modifiers;
}

// An empty hook for derived classes; it receives presses on both cells and titles, with the
// position in the grid's coordinates.
void DBGrid::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) {}

void DBGrid::DblClick()
{
    if (onDblClick)
        onDblClick(*this);
}

bool DBGrid::onIndicator(const QPoint& inViewport) const
{
    if (horizontalHeader()->count() == 0 || inViewport.x() < 0)
        return false;
    // While scrolled sideways the indicator stays at the left edge, over whatever column is there.
    if (horizontalScrollBar()->value() > 0)
        return inViewport.x() < horizontalHeader()->sectionSize(0);
    return columnAt(inViewport.x()) == 0;
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    // The event arrives in the viewport's coordinates, while recordPress and MouseDown work in
    // those of the whole grid, titles included.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    recordPress(at, event->modifiers());
    guarded(this, [&] { MouseDown(event->button(), event->modifiers(), at); });
    if (event->button() == Qt::RightButton) {
        // The pop-up menu opens on the record the user had chosen: the current row stays.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && onIndicator(event->position().toPoint()) && event->button() == Qt::LeftButton) {
        // A click on the indicator selects the record and keeps the selected column.
        setFocus(Qt::MouseFocusReason);
        const int column = std::clamp(m_lastColumn, 1, std::max(1, columnCount()));
        const int horizontal = horizontalScrollBar()->value();
        // m_syncing is not raised here, so currentChanged moves the dataset to the clicked record.
        // The horizontal position is put back because making a cell current can scroll to it.
        setCurrentIndex(m_model->index(index.row(), column));
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The matching press was kept from the base view, so its release is too.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    recordPress(at, event->modifiers());
    // Qt sends a double-click event in place of the second press, so MouseDown is called here as
    // well, and a double click reports two presses.
    guarded(this, [&] { MouseDown(event->button(), event->modifiers(), at); });
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // Runs after the view's own handling, which may already have opened a cell editor.
    guarded(this, [this] { DblClick(); });
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = horizontalHeader();
    // Clicks on the titles go to the header's viewport, not to the grid's mouse methods, so they
    // are reported from here. A single press still passes on to the header, which needs it for
    // dragging and resizing columns.
    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = header->viewport()->mapTo(this, mouse->position().toPoint());
            recordPress(at, mouse->modifiers());
            guarded(this, [&] { MouseDown(mouse->button(), mouse->modifiers(), at); });
            if (event->type() == QEvent::MouseButtonDblClick) {
                guarded(this, [this] { DblClick(); });
                // Keeps the double click from the header, so its own double-click action does not
                // run after the handler.
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // The host's handler sees the key first. If it fails the key is dropped; otherwise the view
    // handles the key too, whether or not the handler accepted the event.
    if (onKeyDown && !guarded(this, [&] { onKeyDown(*this, *event); }))
        return;
    QTableView::keyPressEvent(event);
}

void DBGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (onKeyUp && !guarded(this, [&] { onKeyUp(*this, *event); }))
        return;
    QTableView::keyReleaseEvent(event);
}

void DBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    DataSet* ds = dataSet();
    const QModelIndex current = currentIndex();
    const int column = current.isValid() && current.column() > 0 ? current.column() : std::max(1, m_lastColumn);
    if (ds && ds->active()) {
        const bool ctrl = modifiers & Qt::ControlModifier;
        if (ctrl && (action == MoveEnd || action == MoveHome)) {
            // The dataset finds its own first or last record, and the view then takes the row from
            // it. With the counter raised, showCurrentRecord does not move the cell before this
            // method has returned its index.
            ++m_syncing;
            const bool moved = guarded(this, [&] { action == MoveEnd ? ds->last() : ds->first(); });
            --m_syncing;
            if (!moved) {
                // The rows read so far stay; the dataset's record is the one to show.
                const int row = ds->recNo() - 1;
                return row >= 0 && row < m_model->rowCount() ? m_model->index(row, column) : current;
            }
            return m_model->index(ds->recNo() - 1, column);
        }
        if (action == MoveDown || action == MovePageDown) {
            const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
            const int step = action == MoveDown ? 1 : std::max(1, viewport()->height() / rowHeight);
            // Rows must be read before the base method runs, as it can reach just those the model
            // already holds. With 20-pixel rows in a 205-pixel viewport a page is 10 rows, so from
            // row 95 reading goes on until row 105 exists or the model has no more.
            const int wanted = (current.isValid() ? current.row() : -1) + step;
            while (wanted >= m_model->rowCount() && m_model->canFetchMore(QModelIndex()))
                m_model->fetchMore(QModelIndex());
        }
    }
    QModelIndex index = QTableView::moveCursor(action, modifiers);
    // The keyboard may not rest on the indicator. Moving left from the first field column lands on
    // column 0 and is turned back to the remembered column.
    if (index.isValid() && index.column() == 0)
        index = m_model->index(index.row(), std::clamp(m_lastColumn, 1, std::max(1, columnCount())));
    return index;
}

void DBGrid::reportReadFailure(const QString& message)
{
    // Shown once the view has finished the scrolling or layout that asked for the rows.
    if (m_readFailurePending)
        return;
    // Further failures before the box opens are dropped, so one round of scrolling or layout gives
    // one message.
    m_readFailurePending = true;
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            // Cleared before the box opens, so a failure that occurs while it is on screen is
            // still reported afterwards.
            m_readFailurePending = false;
            // Runs straight from the event loop, which an exception must not pass through.
            try {
                messageBox(MessageKind::Error, message, Buttons::Ok, this);
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void DBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Placed again after the base has shifted the contents, so that the indicators stay at the
    // left edge.
    m_cellIndicator->follow();
    m_titleIndicator->follow();
}

void DBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The base view can ask for a layout while the constructor is still running, before the
    // indicators exist.
    if (m_cellIndicator) {
        m_cellIndicator->follow();
        m_titleIndicator->follow();
    }
    // The view's own reading ahead looks at the first column only, which a horizontal scroll
    // can move out of sight; rows are read on what is visible vertically instead.
    QMetaObject::invokeMethod(this, &DBGrid::fetchVisibleRows, Qt::QueuedConnection);
}

void DBGrid::fetchVisibleRows()
{
    // The model reports a failed read and reads no further, so this loop ends.
    while (m_model->canFetchMore(QModelIndex())) {
        const int rows = m_model->rowCount();
        // Stops once the last row ends below the viewport's bottom. With 20-pixel rows and a
        // height of 200, row 9 ends exactly at 200 and reading goes on; row 10 ends at 220 and
        // stops it. With no rows yet, reading starts at once.
        if (rows > 0 && rowViewportPosition(rows - 1) + rowHeight(rows - 1) > viewport()->height())
            break;
        m_model->fetchMore(QModelIndex());
        // A fetch that added no rows ends the loop even if the model still says there is more.
        if (m_model->rowCount() == rows)
            break;
    }
}

} // namespace lp
