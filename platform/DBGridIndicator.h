#pragma once
// The record indicator of the data-aware grid while its columns are scrolled sideways: a strip
// over the left edge of the cells (and of the titles) that shows column 0 where it always is, so
// the current record stays marked. Mouse events pass through it to the grid.

#include <QWidget>

namespace lp {

class DBGrid;

class DBGridIndicator : public QWidget {
public:
    DBGridIndicator(DBGrid& grid, bool titles);

    // Places the strip over the grid's cells or titles; shown only while scrolled sideways.
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DBGrid& m_grid;
    bool m_titles;
};

} // namespace lp
