#pragma once
// Records every message box the code under test shows and answers it; restores the real boxes
// when it goes out of scope.

#include "platform/Dialogs.h"

#include <QList>
#include <deque>

namespace lptest {

class MessageRecorder {
public:
    // Boxes are answered in turn from the queue; when it is empty, OK boxes get Ok and the others
    // the default answer.
    explicit MessageRecorder(lp::Answer defaultAnswer = lp::Answer::Ok);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void queue(lp::Answer answer) { m_answers.push_back(answer); }
    const QList<lp::MessageRecord>& records() const { return m_records; }
    QStringList texts() const;
    void clear() { m_records.clear(); }

private:
    lp::MessageAnswerer m_previous;
    QList<lp::MessageRecord> m_records;
    std::deque<lp::Answer> m_answers;
    lp::Answer m_default;
};

} // namespace lptest
