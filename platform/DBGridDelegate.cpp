#include "platform/DBGridDelegate.h"

#include "platform/db/DataSet.h"
#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace lp {

void paintRecordIndicator(QPainter& painter, const QRect& rect, int state, const QColor& background)
{
    painter.fillRect(rect, background);
    if (state < 0 || state == int(DataSetState::Inactive))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    const QPointF c = QRectF(rect).center();
    if (state == int(DataSetState::Browse)) {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 2, c.y() - 4);
        arrow.lineTo(c.x() + 2, c.y());
        arrow.lineTo(c.x() - 2, c.y() + 4);
        arrow.closeSubpath();
        painter.fillPath(arrow, Qt::black);
    } else {
        painter.drawText(rect, Qt::AlignCenter,
                         state == int(DataSetState::Edit) ? QStringLiteral("I") : QStringLiteral("*"));
    }
    painter.restore();
}

DBGridDelegate::DBGridDelegate(DBGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void DBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() == 0) {
        paintRecordIndicator(*painter, option.rect, index.data(Qt::UserRole).toInt(), toQColor(m_grid.fixedColor()));
        return;
    }
    if (m_grid.onDrawColumnCell) {
        if (Field* f = m_grid.gridModel()->fieldAt(index.column() - 1)) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            // A host painter that fails leaves the cell to the grid: painting never raises.
            try {
                painter->save();
                const bool painted = m_grid.onDrawColumnCell(*painter, opt, *f, index.row());
                painter->restore();
                if (painted)
                    return;
            } catch (...) {
                painter->restore();
            }
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* DBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const Field* f = m_grid.gridModel()->fieldAt(index.column() - 1);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && f->kind() == FieldKind::String && f->size() > 0)
        line->setMaxLength(f->size());
    return editor;
}

} // namespace lp
