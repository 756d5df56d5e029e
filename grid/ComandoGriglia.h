#pragma once
// How the grid's commands end when they fail: the error reaches the user as a message box and the
// command stops there, as for any command of the application. Nothing is thrown past the box.

#include "grid/model/RicercaSql.h"
#include "platform/HandlerGuard.h"

#include <utility>

namespace kbx {

// Runs the command; an error is shown in an error box over parent. Returns false when the
// command failed.
template <typename Azione>
bool comando(QWidget* parent, Azione&& azione) noexcept
{
    return lp::guarded(parent, std::forward<Azione>(azione));
}

} // namespace kbx
