#include "state/Futures.h"

#include <QObject>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

// Work started through a gate does not start before the chain built on it is complete, and
// each continuation of the chain runs once. (Attached to work already running, a continuation
// could run twice under Qt 6.4, and the second run crashed the program.)
TEST(FuturesGate, workWaitsForTheWholeChainAndEachStepRunsOnce) {
    QObject context;
    std::atomic<int> worked{0};
    int continued = 0;
    int failed = 0;
    QFuture<int> chain;
    {
        Futures::Gate gate;
        chain = gate.run([&worked] { return ++worked; })
                    .then(&context, [&continued](int n) {
                        ++continued;
                        return n * 10;
                    })
                    .onFailed(&context, [&failed] {
                        ++failed;
                        return -1;
                    });
        // Whatever the pool had to do is done: the work has not begun behind the chain's back.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(worked.load(), 0);
        EXPECT_FALSE(chain.isFinished());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.isFinished(); }, 10000));
    EXPECT_EQ(chain.result(), 10);
    EXPECT_EQ(worked.load(), 1);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(failed, 0);
}

TEST(FuturesGate, aFailureOfTheWorkReachesTheChainsHandler) {
    QObject context;
    QFuture<int> chain;
    {
        Futures::Gate gate;
        chain = gate.run([]() -> int { throw std::runtime_error("no"); })
                    .then(&context, [](int n) { return n; })
                    .onFailed(&context, [](const std::runtime_error &) { return -1; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.isFinished(); }, 10000));
    EXPECT_EQ(chain.result(), -1);
}
