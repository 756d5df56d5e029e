#include "controls/TEditData.h"

#include "controls/DateTyping.h"

#include <QKeyEvent>

namespace lp {

TEditData::TEditData(QWidget* parent) : QLineEdit(parent) {}

// The aid works on the text the key has produced, right after the box has taken the key: so
// it is the same for fast typists whose keys overlap, for auto-repeat and for any keyboard
// layout, whatever key combination gave the character.
void TEditData::keyPressEvent(QKeyEvent* event)
{
    const DateTypingGuard guard(*this);
    QLineEdit::keyPressEvent(event);
    guard.afterKey(*this, *event);
}

void TEditData::inputMethodEvent(QInputMethodEvent* event)
{
    const DateTypingGuard guard(*this);
    QLineEdit::inputMethodEvent(event);
    guard.afterInputMethod(*this, *event);
}

} // namespace lp
