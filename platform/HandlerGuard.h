#pragma once
// How an event handler, a timer or a queued call ends when its work fails: the error reaches the
// user in an error box over parent and the handler stops there. Nothing is thrown past it.

#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <exception>

class QWidget;

namespace lp {

// Runs work; a program error shows its message, any other exception its text. Returns false when
// the work failed.
template <typename Work>
bool guarded(QWidget* parent, Work&& work) noexcept
{
    try {
        try {
            work();
            return true;
        } catch (const Error& e) {
            messageBox(MessageKind::Error, e.message(), Buttons::Ok, parent);
        } catch (const std::exception& e) {
            messageBox(MessageKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok, parent);
        }
    } catch (...) {
        // The box itself failed: the handler still ends here.
    }
    return false;
}

} // namespace lp
