#pragma once
// A column of the data-aware grid, by its position among the fields: its width, title, colours
// and visibility, as the grid shows them.

#include "platform/ColorValue.h"

#include <QString>

namespace lp {

class DBGrid;
class Field;
struct DBGridColumnProps;

// One column bound to a field, by its position among the fields.
class DBGridColumn {
public:
    DBGridColumn(DBGrid& grid, int index) : m_grid(grid), m_index(index) {}

    int index() const { return m_index; }
    Field* field() const;
    int width() const;
    void setWidth(int width);
    QString title() const;
    void setTitle(const QString& title);
    ColorValue color() const;
    void setColor(ColorValue color);
    ColorValue titleColor() const;
    void setTitleColor(ColorValue color);
    bool visible() const;
    void setVisible(bool visible);

private:
    DBGridColumnProps& props() const;
    DBGrid& m_grid;
    int m_index;
};

} // namespace lp
