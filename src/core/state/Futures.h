#pragma once

#include "Error.h"
#include "crypto/SecureBytes.h"

#include <QFuture>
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

} // namespace Futures
