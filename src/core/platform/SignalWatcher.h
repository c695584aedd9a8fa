#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a Qt signal on the event loop. The handler itself only writes
// the signal's number into a socket pair (async-signal-safe); the event loop reads it and emits
// terminationRequested, where any amount of work is allowed.
//
// One watcher handles the process's signals at a time: while one exists, another's watch()
// fails. Destroying the watcher gives the signals back their previous handling.
class SignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;
    SignalWatcher(const SignalWatcher &) = delete;
    SignalWatcher &operator=(const SignalWatcher &) = delete;

    // Starts delivering the signal; false when it cannot be watched (it then keeps whatever
    // handling it had). Watching a signal twice is harmless.
    bool watch(int signalNumber);
    bool isWatching(int signalNumber) const { return _previous.count(signalNumber) > 0; }

    // "SIGINT", "SIGTERM", or "signal N" for any other number.
    static QString signalName(int signalNumber);

signals:
    void terminationRequested(const QString &signalName);

private:
    bool ensurePipe();
    void readPending();

    int _readFd = -1;
    int _writeFd = -1;
    QSocketNotifier *_notifier = nullptr;
    // The handling each watched signal had before, restored on destruction. Opaque here so that
    // the header does not pull in <signal.h>.
    struct Previous;
    std::map<int, std::shared_ptr<Previous>> _previous;
};
