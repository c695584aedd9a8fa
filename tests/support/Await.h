#pragma once

#include <QFuture>
#include <QTest>
#include <gtest/gtest.h>

// Runs the event loop until the future is done (its continuations run on this thread).
template <typename T> T await(QFuture<T> future, int timeoutMs = 60000) {
    const bool done = QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
    EXPECT_TRUE(done) << "future did not finish";
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}
