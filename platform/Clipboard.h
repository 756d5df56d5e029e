#pragma once
// The system clipboard's text. Both calls need the host's GUI application object; without it
// they do nothing and read empty.

#include <QString>

namespace lp {

void setClipboardText(const QString& text);
QString clipboardText();

} // namespace lp
