/*
 * Calls whatever handler onPopup holds at each showing, through guarded(); an empty one is
 * skipped.
 */
#include "platform/PopupMenu.h"

#include "platform/HandlerGuard.h"

namespace lp {

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (onPopup)
            guarded(parentWidget(), [this] { onPopup(*this); });
    });
}

} // namespace lp
