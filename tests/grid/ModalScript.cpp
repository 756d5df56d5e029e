/*
 * Answers each modal dialog with the next queued step, and puts the previous driver back on
 * destruction.
 */
#include "tests/grid/ModalScript.h"

#include <QDialog>
#include <QtTest>

namespace gridtest {

ModalScript::ModalScript()
{
    m_previous = lp::setModalDriver([this](QDialog& dialog) {
        m_opened << QString::fromLatin1(dialog.metaObject()->className());
        // With no step left the dialog is rejected without being shown, though its class name is
        // already recorded.
        if (m_steps.empty())
            return int(QDialog::Rejected);
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        dialog.setResult(0);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        const int result = step(dialog);
        if (dialog.isVisible())
            dialog.done(result);
        return dialog.result();
    });
}

ModalScript::~ModalScript() { lp::setModalDriver(std::move(m_previous)); }

} // namespace gridtest
