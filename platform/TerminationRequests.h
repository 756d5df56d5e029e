#pragma once
// Requests of the operating system to end the program (SIGTERM, SIGINT on Linux). Each reaches
// the event loop as the signal requested(), on the thread that made the object. While the object
// lives, the database client library does not shut its connections down on these signals (its
// own reaction), so that the program can end in order: roll back, close windows and connections.

#include <QObject>

class QSocketNotifier;

namespace lp {

class TerminationRequests : public QObject {
    Q_OBJECT
public:
    // One object per process; it needs the application object (an event loop).
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

    // The client library puts its own handler in front at its first connection, and then does not
    // always pass the signal on: called after that connection, this puts ours back in front.
    void takeOver();

signals:
    // The number of the signal that asked for the end (SIGTERM, SIGINT).
    void requested(int signalNumber);

private:
    void readPending();
    QSocketNotifier* m_notifier = nullptr;
    bool m_unnamedPending = false;
};

} // namespace lp
