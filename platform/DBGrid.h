#pragma once
// The data-aware grid: a table view of a dataset reached through a data source. The first column
// is the record indicator; each other column shows one field, in the dataset's field order, with
// its own width, title, colour and title colour; a hidden field is a hidden column. Moving a
// column with the mouse moves its field. Rows are read from the dataset only as they scroll into
// view; the current record follows the dataset and the selected cell moves the dataset. No
// failure of the dataset or of a host's handler leaves an event handler of the grid: each is shown
// in an error box, and the grid stays usable with the records it has.

#include "platform/ColorValue.h"
#include "platform/DBGridColumn.h"
#include "platform/PopupMenu.h"

#include <QPointer>
#include <QTableView>
#include <functional>

namespace lp {

class DataSet;
class DataSource;
class DBGridIndicator;
class DBGridModel;
class Field;
class PopupMenu;

// A cell of the grid as the user sees it: x is the column (0 the indicator, 1 the first field
// column), y the row (0 the titles, 1 the first record on screen); -1 where there is none.
struct GridCoord {
    int x = -1;
    int y = -1;
};

class DBGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kIndicatorWidth = 12;

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Without a source of its own the grid has one, which setDataSet points.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    DataSet* dataSet() const;

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    ColorValue color() const;              // the cells' own colour
    void setColor(ColorValue color);
    ColorValue fixedColor() const { return m_fixedColor; }   // titles by default
    void setFixedColor(ColorValue color) { m_fixedColor = color; }

    int columnCount() const;               // field columns, the indicator not counted
    DBGridColumn column(int index) { return DBGridColumn(*this, index); }
    // Every column back to the look of a new column of its field, the fields in their first order.
    void restoreDefaultColumns();
    int defaultColumnWidth(const Field& field) const;

    int selectedIndex() const;             // the selected column, -1 when none
    void setSelectedIndex(int index);
    Field* selectedField() const;

    GridCoord mouseCoord(const QPoint& position) const;   // position in the grid's coordinates
    QPoint lastMousePress() const { return m_lastPress; }
    Qt::KeyboardModifiers lastMouseModifiers() const { return m_lastModifiers; }

    PopupMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(PopupMenu* menu) { m_popupMenu = menu; }

    int tag = 0;
    std::function<void(DBGrid&)> onDblClick;
    std::function<void(DBGrid&, QKeyEvent&)> onKeyDown;
    std::function<void(DBGrid&, QKeyEvent&)> onKeyUp;
    // Paints a cell itself; returns false to leave the painting to the grid.
    std::function<bool(QPainter&, const QStyleOptionViewItem&, Field&, int row)> onDrawColumnCell;

    DBGridModel* gridModel() const { return m_model; }

protected:
    void updateGeometries() override;
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);
    virtual void DblClick();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // A failed read of more rows: the server's message, shown after the view's own work.
    void reportReadFailure(const QString& message);
    bool onIndicator(const QPoint& inViewport) const;
    // Reads rows until the list's last row is below the bottom of the view.
    void fetchVisibleRows();
    friend class DBGridColumn;
    void bindDataSet(DataSet* dataSet);
    void applyColumnsToView();
    void showCurrentRecord();
    // An open cell editor writes what was typed into the record.
    void commitOpenEditor();
    void sectionResized(int logical, int oldSize, int newSize);
    void sectionMoved(int logical, int oldVisual, int newVisual);
    void moveFieldOfSection(int logical, int oldVisual, int newVisual);
    void recordPress(const QPoint& gridPosition, Qt::KeyboardModifiers modifiers);

    DBGridModel* m_model;
    DataSource* m_ownSource;
    QPointer<DataSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QMetaObject::Connection m_currentConnection;
    QMetaObject::Connection m_updateConnection;
    bool m_committing = false;
    QPointer<PopupMenu> m_popupMenu;
    bool m_readOnly = false;
    ColorValue m_fixedColor = clBtnFace;
    QPoint m_lastPress{-1, -1};
    Qt::KeyboardModifiers m_lastModifiers;
    int m_syncing = 0;
    int m_lastColumn = 1;
    bool m_readFailurePending = false;
    DBGridIndicator* m_cellIndicator = nullptr;
    DBGridIndicator* m_titleIndicator = nullptr;
    // The width of a digit in the grid's font, measured once for each font.
    mutable QFont m_digitFont;
    mutable int m_digitDpi = 0;
    mutable int m_digitWidth = -1;
};

} // namespace lp
