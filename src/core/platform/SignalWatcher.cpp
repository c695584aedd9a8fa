#include "platform/SignalWatcher.h"

#include "Log.h"

#include <QSocketNotifier>
#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// The write end the handler uses; -1 while no watcher owns the signals. A lock-free atomic is
// safe to read inside a signal handler.
std::atomic<int> g_writeFd{-1};
const SignalWatcher *g_owner = nullptr;
static_assert(std::atomic<int>::is_always_lock_free);

#ifdef Q_OS_UNIX
extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // Non-blocking: with the buffer full the signal is dropped rather than the process hung;
        // one pending byte is enough to start the shutdown.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}
#endif
} // namespace

struct SignalWatcher::Previous {
#ifdef Q_OS_UNIX
    struct sigaction action {};
#endif
};

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent) {}

SignalWatcher::~SignalWatcher() {
#ifdef Q_OS_UNIX
    for (const auto &[signalNumber, previous] : _previous)
        ::sigaction(signalNumber, &previous->action, nullptr);
    if (g_owner == this) {
        g_writeFd.store(-1);
        g_owner = nullptr;
    }
    delete _notifier;
    if (_readFd >= 0)
        ::close(_readFd);
    if (_writeFd >= 0)
        ::close(_writeFd);
#endif
}

QString SignalWatcher::signalName(int signalNumber) {
#ifdef Q_OS_UNIX
    if (signalNumber == SIGINT)
        return QStringLiteral("SIGINT");
    if (signalNumber == SIGTERM)
        return QStringLiteral("SIGTERM");
#endif
    return QStringLiteral("signal %1").arg(signalNumber);
}

bool SignalWatcher::ensurePipe() {
#ifdef Q_OS_UNIX
    if (_readFd >= 0)
        return true;
    if (g_owner && g_owner != this)
        return false;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        PWARN() << "Could not create the signal pipe: " << qt_error_string(errno);
        return false;
    }
    _writeFd = fds[0];
    _readFd = fds[1];
    _notifier = new QSocketNotifier(_readFd, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readPending);
    g_owner = this;
    g_writeFd.store(_writeFd);
    return true;
#else
    return false;
#endif
}

bool SignalWatcher::watch(int signalNumber) {
#ifdef Q_OS_UNIX
    if (isWatching(signalNumber))
        return true;
    if (signalNumber <= 0 || signalNumber > 255 || !ensurePipe())
        return false;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls, so a signal never surfaces as a spurious EINTR in
    // storage code that happens to be running.
    action.sa_flags = SA_RESTART;
    auto previous = std::make_shared<Previous>();
    if (::sigaction(signalNumber, &action, &previous->action) != 0) {
        PWARN() << "Could not watch " << signalName(signalNumber) << ": " << qt_error_string(errno);
        return false;
    }
    _previous.emplace(signalNumber, std::move(previous));
    return true;
#else
    Q_UNUSED(signalNumber);
    return false;
#endif
}

void SignalWatcher::readPending() {
#ifdef Q_OS_UNIX
    unsigned char buffer[32];
    for (;;) {
        const ssize_t n = ::read(_readFd, buffer, sizeof buffer);
        if (n <= 0)
            break; // EAGAIN: drained
        for (ssize_t i = 0; i < n; ++i)
            emit terminationRequested(signalName(buffer[i]));
    }
#endif
}
