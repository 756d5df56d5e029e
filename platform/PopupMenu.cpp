#include "platform/PopupMenu.h"

namespace lp {

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (onPopup)
            onPopup(*this);
    });
}

} // namespace lp
