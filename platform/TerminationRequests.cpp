#include "platform/TerminationRequests.h"

#include <QSocketNotifier>
#include <QTimer>
#include <utility>
#include <ibase.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lp {

#ifdef Q_OS_UNIX
namespace {

int s_pipe[2] = {-1, -1};
struct sigaction s_previousTerm, s_previousInt;

// Async-signal-safe: one byte, the signal's number, into the pipe the event loop watches.
void notify(int signalNumber)
{
    const int saved = errno;
    if (s_pipe[1] >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    }
    errno = saved;
}

// The client library turns these signals into a shutdown of every connection of the process,
// which leaves a program running without its databases. The shutdown is refused and the request
// handed to the event loop instead (the library's own signal handler also calls ours).
int refuseSignalShutdown(const int reason, const int, void*)
{
    if (reason != fb_shutrsn_signal || s_pipe[1] < 0)
        return 0;
    // Which signal it was, the library does not say: the handler's own byte tells it.
    notify(0);
    return 1;
}

} // namespace

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent)
{
    if (s_pipe[0] >= 0 || ::pipe(s_pipe) != 0)
        return;
    for (const int fd : s_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readPending);

    struct sigaction action {};
    action.sa_handler = notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &s_previousTerm);
    sigaction(SIGINT, &action, &s_previousInt);

    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

void TerminationRequests::takeOver()
{
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationRequests::~TerminationRequests()
{
    if (!m_notifier)
        return;
    sigaction(SIGTERM, &s_previousTerm, nullptr);
    sigaction(SIGINT, &s_previousInt, nullptr);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void TerminationRequests::readPending()
{
    unsigned char byte = 0;
    while (::read(s_pipe[0], &byte, 1) == 1) {
        if (byte != 0) {
            m_unnamedPending = false;
            emit requested(int(byte));
        } else if (!m_unnamedPending) {
            // Only the library saw it (our handler was not called): a request to end all the same.
            m_unnamedPending = true;
            QTimer::singleShot(200, this, [this] {
                if (std::exchange(m_unnamedPending, false))
                    emit requested(SIGTERM);
            });
        }
    }
}

#else

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {}
TerminationRequests::~TerminationRequests() = default;
void TerminationRequests::takeOver() {}
void TerminationRequests::readPending() {}

#endif

} // namespace lp
