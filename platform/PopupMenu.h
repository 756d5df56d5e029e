#pragma once
// A context menu with one pop-up handler, run each time the menu is about to show, so that the
// owner of the menu can prepare its entries; whoever replaces the handler keeps the previous one
// and calls it.

#include <QMenu>
#include <functional>

namespace lp {

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    std::function<void(PopupMenu&)> onPopup;
};

} // namespace lp
