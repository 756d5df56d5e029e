#pragma once
// Colours as the suite stores them in its settings tables and report definitions: 0x00BBGGRR, or
// a system colour index with bit 31 set. Plain numbers; platform/ColorValue turns them into the
// colours a window paints with.

#include <QtGlobal>

namespace lp {

using ColorValue = qint32;

constexpr ColorValue kSystemColorFlag = ColorValue(0x80000000u);
constexpr ColorValue clBackground = kSystemColorFlag | 1;   // the desktop
constexpr ColorValue clWindow = kSystemColorFlag | 5;
constexpr ColorValue clWindowText = kSystemColorFlag | 8;
constexpr ColorValue clHighlight = kSystemColorFlag | 13;
constexpr ColorValue clBtnFace = kSystemColorFlag | 15;

constexpr ColorValue clBlack = 0x00000000;
constexpr ColorValue clRed = 0x000000FF;
constexpr ColorValue clYellow = 0x0000FFFF;

constexpr bool isSystemColor(ColorValue value) { return (value & kSystemColorFlag) != 0; }

} // namespace lp
