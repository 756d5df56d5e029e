#pragma once
// Colours as the suite stores them (platform/ColorCode) and as its windows set them.

#include "platform/ColorCode.h"

#include <QColor>

namespace lp {

// System colours take the application's palette where it has the role, the classic desktop
// colours otherwise.
QColor toQColor(ColorValue value);
ColorValue fromQColor(const QColor& color);

} // namespace lp
