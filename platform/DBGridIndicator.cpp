/*
 * Repeats column 0 at the left edge of the grid once the columns are scrolled sideways. follow
 * places, shows or hides the strip according to the scroll bar and the widget beneath it;
 * paintEvent then draws either an empty header section or the indicators of the rows in view, with
 * positions from the grid and states from the model. The constructor flag decides which of the two
 * an instance covers.
 */
#include "platform/DBGridIndicator.h"

#include "platform/db/DataSet.h"
#include "platform/DBGrid.h"
#include "platform/DBGridDelegate.h"
#include "platform/DBGridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace lp {

DBGridIndicator::DBGridIndicator(DBGrid& grid, bool titles) : QWidget(&grid), m_grid(grid), m_titles(titles)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DBGridIndicator::follow()
{
    const QHeaderView* header = m_grid.horizontalHeader();
    const bool scrolled = m_grid.horizontalScrollBar()->value() > 0 && header->count() > 0;
    const QWidget* under = m_titles ? static_cast<const QWidget*>(header) : m_grid.viewport();
    if (!scrolled || !under->isVisible()) {
        hide();
        return;
    }
    const int width = header->sectionSize(0);
    QRect area = under->geometry();
    // The strip is a child of the grid, so the header's corner is converted to grid coordinates.
    if (m_titles)
        area.moveTopLeft(header->mapTo(&m_grid, QPoint(0, 0)));
    setGeometry(area.x(), area.y(), width, area.height());
    show();
    raise();
    update();
}

void DBGridIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fixed = toQColor(m_grid.fixedColor());
    if (m_titles) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect();
        option.section = 0;
        option.position = QStyleOptionHeader::Beginning;
        option.orientation = Qt::Horizontal;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        return;
    }
    // Qt erases nothing under an opaque widget, so the space below the last row has to be filled
    // here.
    painter.fillRect(rect(), m_grid.palette().color(QPalette::Base));
    DBGridModel* model = m_grid.gridModel();
    const int rows = model->rowCount();
    // rowAt gives -1 when no row lies at the top, which becomes 0; an empty model then ends the
    // loop at once.
    for (int row = std::max(0, m_grid.rowAt(0)); row >= 0 && row < rows; ++row) {
        const int y = m_grid.rowViewportPosition(row);
        if (y > height())
            break;
        const QRect cell(0, y, width(), m_grid.rowHeight(row));
        paintRecordIndicator(painter, cell, model->data(model->index(row, 0), Qt::UserRole).toInt(), fixed);
        if (m_grid.showGrid()) {
            painter.setPen(m_grid.palette().color(QPalette::Mid));
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
        }
    }
}

} // namespace lp
