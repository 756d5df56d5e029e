/*
 * Reads and writes a grid column's look in the grid's model, looked up by field position on each
 * call, so no look is cached in the column itself. Visibility belongs to the field instead. Title
 * and colour changes are announced through columnChanged, while a new width goes straight to the
 * header.
 */
#include "platform/DBGridColumn.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/db/Field.h"

#include <QHeaderView>

namespace lp {

DBGridColumnProps& DBGridColumn::props() const { return m_grid.m_model->props(m_index); }
Field* DBGridColumn::field() const { return m_grid.m_model->fieldAt(m_index); }
int DBGridColumn::width() const { return props().width; }

void DBGridColumn::setWidth(int width)
{
    props().width = width;
    QHeaderView* header = m_grid.horizontalHeader();
    // Section 0 is the record indicator, so field 2 is section 3. A missing or hidden section is
    // not resized; the width is then only stored.
    if (m_index + 1 < header->count() && !header->isSectionHidden(m_index + 1)) {
        ++m_grid.m_syncing;
        header->resizeSection(m_index + 1, width);
        --m_grid.m_syncing;
    }
}

QString DBGridColumn::title() const { return props().title; }

void DBGridColumn::setTitle(const QString& title)
{
    props().title = title;
    m_grid.m_model->columnChanged(m_index);
}

ColorValue DBGridColumn::color() const { return props().color; }

void DBGridColumn::setColor(ColorValue color)
{
    props().color = color;
    m_grid.m_model->columnChanged(m_index);
}

ColorValue DBGridColumn::titleColor() const { return props().titleColor; }

void DBGridColumn::setTitleColor(ColorValue color)
{
    props().titleColor = color;
    m_grid.m_model->columnChanged(m_index);
}

bool DBGridColumn::visible() const
{
    Field* f = field();
    return f && f->visible();
}

void DBGridColumn::setVisible(bool visible)
{
    props();   // raises for a column that does not exist
    field()->setVisible(visible);
}

} // namespace lp
