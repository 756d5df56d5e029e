#include "platform/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace lp {

namespace {

struct SystemColor {
    int role;       // QPalette::ColorRole, or -1
    QRgb classic;
};

// Indexes 0..30 of the system colour table.
constexpr SystemColor kSystemColors[] = {
    {-1, 0xC8C8C8},                         // 0 scroll bar
    {-1, 0x3A6EA5},                         // 1 desktop background
    {-1, 0x0A246A},                         // 2 active caption
    {-1, 0x808080},                         // 3 inactive caption
    {QPalette::Window, 0xD4D0C8},           // 4 menu
    {QPalette::Base, 0xFFFFFF},             // 5 window
    {-1, 0x000000},                         // 6 window frame
    {QPalette::WindowText, 0x000000},       // 7 menu text
    {QPalette::Text, 0x000000},             // 8 window text
    {-1, 0xFFFFFF},                         // 9 caption text
    {-1, 0xD4D0C8},                         // 10 active border
    {-1, 0xD4D0C8},                         // 11 inactive border
    {-1, 0x808080},                         // 12 application workspace
    {QPalette::Highlight, 0x0A246A},        // 13 highlight
    {QPalette::HighlightedText, 0xFFFFFF},  // 14 highlight text
    {QPalette::Button, 0xD4D0C8},           // 15 button face
    {QPalette::Dark, 0x808080},             // 16 button shadow
    {-1, 0x808080},                         // 17 grey text
    {QPalette::ButtonText, 0x000000},       // 18 button text
    {-1, 0xD4D0C8},                         // 19 inactive caption text
    {QPalette::Light, 0xFFFFFF},            // 20 button highlight
    {QPalette::Shadow, 0x404040},           // 21 3D dark shadow
    {QPalette::Midlight, 0xD4D0C8},         // 22 3D light
    {QPalette::ToolTipText, 0x000000},      // 23 info text
    {QPalette::ToolTipBase, 0xFFFFE1},      // 24 info background
    {-1, 0xB5B5B5},                         // 25
    {QPalette::Link, 0x000080},             // 26 hot light
    {-1, 0xA6CAF0},                         // 27 gradient active caption
    {-1, 0xC0C0C0},                         // 28 gradient inactive caption
    {QPalette::Highlight, 0x316AC5},        // 29 menu highlight
    {QPalette::Window, 0xECE9D8},           // 30 menu bar
};

} // namespace

QColor toQColor(ColorValue value)
{
    if (isSystemColor(value)) {
        const int index = value & 0xFF;
        if (index >= int(std::size(kSystemColors)))
            return QColor(Qt::black);
        const SystemColor& c = kSystemColors[index];
        if (c.role >= 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::ColorRole(c.role));
        return QColor(c.classic);
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

ColorValue fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return ColorValue(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

} // namespace lp
