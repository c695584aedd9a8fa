#pragma once

#include "Error.h"

#include <QFuture>
#include <QPromise>
#include <exception>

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

} // namespace Futures
