#pragma once

#include "Error.h"
#include "crypto/SecureBytes.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <exception>
#include <utility>

// Futures that are done at once, for operations that can answer without starting any work.
namespace Futures {

template <typename T> QFuture<T> finished(T value) {
    QPromise<T> p;
    p.start();
    p.addResult(value);
    p.finish();
    return p.future();
}

template <typename T, typename E> QFuture<T> failed(const E &error) {
    QPromise<T> p;
    p.start();
    p.setException(std::make_exception_ptr(error));
    p.finish();
    return p.future();
}

// Work for the thread pool whose continuations are all attached before it can finish.
//
// Qt 6.4 runs a continuation twice when it is attached in the window between its future
// finishing on a worker and that worker running the continuations: the second run meets a
// promise the first one took, and the process crashes. Work started through a gate waits for
// the gate to open, which it does when it goes out of scope: after a `return work.then(...)`
// has built the whole chain.
class Gate {
public:
    Gate() { _opened.start(); }
    ~Gate() { _opened.finish(); }
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;

    // The work reads the diary: the worker's stack is wiped after it (see StackWipe).
    template <typename Fn> auto run(Fn &&work) {
        return _opened.future().then(QtFuture::Launch::Async,
                                     wipingStackAfter(std::forward<Fn>(work)));
    }

private:
    QPromise<void> _opened;
};

// The workers whose continuations run on an object: the object waits for them before it goes,
// so that a continuation never looks for an object that is gone.
//
// A finished worker is let go at the next turn of the event loop, not kept until the next one
// starts: a future holds on to its result and to the continuations attached to it for as long
// as any copy of it lives, and those hold what the caller gave them (a password, a read of the
// diary) that a lock must not leave behind.
class Workers {
public:
    // The watchers are children of `owner`, on its thread.
    explicit Workers(QObject *owner) : _owner(owner) {}
    ~Workers() {
        for (const QPointer<QFutureWatcher<void>> &watcher : std::as_const(_running)) {
            if (!watcher)
                continue;
            try {
                watcher->waitForFinished();
            } catch (...) {
                // Its failure was for the continuation that will not run now.
            }
        }
    }
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    template <typename T> QFuture<T> track(QFuture<T> work) {
        _running.removeIf([](const QPointer<QFutureWatcher<void>> &w) { return w.isNull(); });
        auto *watcher = new QFutureWatcher<void>(_owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
        watcher->setFuture(QFuture<void>(work));
        _running.append(watcher);
        return work;
    }

private:
    QObject *_owner;
    QList<QPointer<QFutureWatcher<void>>> _running;
};

} // namespace Futures
