/*
 * Draws the cells of the grid and prepares their editors. paint sends column 0 to
 * paintRecordIndicator and offers every other cell that has a field to the grid's
 * onDrawColumnCell; paintText takes over when there is no handler or field, or when the handler
 * declines or throws. View column c stands for field c - 1 throughout. paintText asks
 * textFillsCell whether it can skip measuring the text area, and that answer is kept between calls
 * for the style last asked about.
 */
#include "platform/DBGridDelegate.h"

#include "platform/db/DataSet.h"
#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextLayout>
#include <QPainter>
#include <QPainterPath>

namespace lp {

void paintRecordIndicator(QPainter& painter, const QRect& rect, int state, const QColor& background)
{
    painter.fillRect(rect, background);
    // The model gives -1 for every row but the current one. The fill above comes first so that
    // such rows still get the fixed colour.
    if (state < 0 || state == int(DataSetState::Inactive))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    // The floating-point centre keeps half pixels. A cell of 12 by 20 at the origin has its centre
    // at (6, 10), so the arrow runs from (4, 6) to its tip at (8, 10) and back to (4, 14).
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
            // The handler gets a copy completed from the model. paintText below starts again from
            // the untouched option.
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            // A host painter that fails leaves the cell to the grid: painting never raises.
            try {
                // The save and restore pair undoes pen, font or clip changes of the handler, so
                // they cannot leak into paintText or the next cell.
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
    paintText(painter, option, index);
}

// One layout of the text a cell: the text is shaped once, drawn from that layout, and elided (as
// the standard painting elides) only when it does not fit.
void DBGridDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only text, alignment and background are read from the model here; initStyleOption, which
    // asks for more roles, is not called.
    QStyleOptionViewItem opt = option;
    opt.text = index.data(Qt::DisplayRole).toString();
    opt.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    opt.displayAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        opt.backgroundBrush = qvariant_cast<QBrush>(background);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The panel (selection, background) as the style draws it, without the text.
    const QString text = opt.text;
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    opt.text = text;
    // A cell holds its text alone: left to right, without icon or check box, the style gives the
    // text the whole cell, and asking it would lay the text out once more to measure it.
    const bool textAlone = textFillsCell(style) && opt.direction == Qt::LeftToRight &&
                           !(opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) &&
                           opt.decorationPosition == QStyleOptionViewItem::Left;
    const QRect area = textAlone ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    if (!text.isEmpty()) {
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        painter->setFont(opt.font);
        // The usual side padding of item text in Qt's common style. With a focus margin of 2 it is
        // 3, so a cell 64 wide leaves 58 for the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = area.adjusted(margin, 0, -margin, 0);
        QTextLayout layout(text, opt.font, painter->device());
        // The line is laid out from its left end and placed by the cell's alignment below: an
        // alignment inside the (very wide) line would put the glyphs far outside the cell.
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the natural width, not the cell, decides what is measured.
        line.setLineWidth(1e6);
        layout.endLayout();
        const qreal width = line.naturalTextWidth();
        if (width <= textRect.width()) {
            // QRect::right() is left + width - 1, hence the + 1. With left 3, width 58 and a text
            // of 20, right alignment starts at 61 - 20 = 41 and centring at 3 + 19 = 22.
            const qreal x = (opt.displayAlignment & Qt::AlignRight) ? textRect.right() + 1 - width
                            : (opt.displayAlignment & Qt::AlignHCenter) ? textRect.left() + (textRect.width() - width) / 2
                                                                        : textRect.left();
            // Text that fits is centred vertically whatever vertical flag the alignment carries.
            const qreal y = textRect.top() + (textRect.height() - line.height()) / 2;
            line.draw(painter, QPointF(x - line.x(), y));
        } else {
            const QString elided = QFontMetrics(opt.font, painter->device()).elidedText(text, opt.textElideMode, textRect.width());
            painter->drawText(textRect, int(opt.displayAlignment) | Qt::TextSingleLine, elided);
        }
        painter->restore();
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the base part (state, rectangle, palette), so the option keeps its own type
        // and version as a focus rectangle.
        focus.QStyleOption::operator=(opt);
        focus.rect = textAlone ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        // Some styles draw the focus frame only when the keyboard flag is set.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(QPalette::Highlight);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

bool DBGridDelegate::textFillsCell(const QStyle* style) const
{
    // The class lookup runs only when the style pointer differs from the last one. The cache
    // members are mutable because painting is const.
    if (style != m_checkedStyle) {
        m_checkedStyle = style;
        m_textFillsCell = style && !style->inherits("QStyleSheetStyle");
    }
    return m_textFillsCell;
}

QWidget* DBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const Field* f = m_grid.gridModel()->fieldAt(index.column() - 1);
    // fieldAt gives null for the indicator column, whose field index is -1, and an editor that is
    // not a line edit fails the cast; both are returned unchanged. A size of 0 sets no limit.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && f->kind() == FieldKind::String && f->size() > 0)
        line->setMaxLength(f->size());
    return editor;
}

} // namespace lp
