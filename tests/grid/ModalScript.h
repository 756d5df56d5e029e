#pragma once
// Works the modal dialogs of the code under test in turn: each dialog that opens is shown, handed
// to the next step of the script, and closed with the result the step returns (or the dialog's
// own result when the step closed it). Restores the real dialogs when it goes out of scope.

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace gridtest {

class ModalScript {
public:
    using Step = std::function<int(QDialog&)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void then(Step step) { m_steps.push_back(std::move(step)); }
    const QStringList& opened() const { return m_opened; }   // class names of the dialogs shown
    bool done() const { return m_steps.empty(); }

private:
    lp::ModalDriver m_previous;
    std::deque<Step> m_steps;
    QStringList m_opened;
};

} // namespace gridtest
