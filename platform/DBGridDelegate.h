#pragma once
// How the data-aware grid paints its cells: the record indicator in column 0, the other cells
// through the grid's own painter first (onDrawColumnCell), then as text, laid out and drawn
// once.

#include <QStyledItemDelegate>

class QPainter;
class QStyle;

namespace lp {

class DBGrid;

// The record indicator of a row in the given state (DataSetState as int, -1 for none): an arrow
// while browsing, "I" while editing, "*" while inserting, on the grid's fixed colour.
void paintRecordIndicator(QPainter& painter, const QRect& rect, int state, const QColor& background);

class DBGridDelegate : public QStyledItemDelegate {
public:
    explicit DBGridDelegate(DBGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Typing stops at the length of a text field.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Whether a style gives a cell's text the whole cell (any style but one of style sheets).
    bool textFillsCell(const QStyle* style) const;
    DBGrid& m_grid;
    mutable const QStyle* m_checkedStyle = nullptr;
    mutable bool m_textFillsCell = false;
};

} // namespace lp
