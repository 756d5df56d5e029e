/*
 * Puts its own answerer in place of the message boxes while it lives; nested recorders must end in
 * reverse order, as each gives back the one it found.
 */
#include "tests/support/MessageRecorder.h"

namespace lptest {

MessageRecorder::MessageRecorder(lp::Answer defaultAnswer) : m_default(defaultAnswer)
{
    // The lambda keeps this, so the recorder must stay at its address.
    m_previous = lp::setMessageAnswerer([this](const lp::MessageRecord& record) {
        m_records.append(record);
        if (!m_answers.empty()) {
            const lp::Answer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return record.buttons == lp::Buttons::Ok ? lp::Answer::Ok : m_default;
    });
}

MessageRecorder::~MessageRecorder() { lp::setMessageAnswerer(std::move(m_previous)); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& r : m_records)
        out << r.text;
    return out;
}

} // namespace lptest
