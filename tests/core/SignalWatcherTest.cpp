#include "platform/SignalWatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

volatile std::sig_atomic_t g_previousHandlerCalls = 0;
extern "C" void countingHandler(int) {
    g_previousHandlerCalls = g_previousHandlerCalls + 1;
}

// Puts a counting handler on the signal for the test's duration, so a delivery that misses the
// watcher is counted instead of ending the test program.
class CountingHandler {
public:
    explicit CountingHandler(int signalNumber) : _signal(signalNumber) {
        g_previousHandlerCalls = 0;
        _old = std::signal(signalNumber, countingHandler);
    }
    ~CountingHandler() { std::signal(_signal, _old); }

private:
    int _signal;
    void (*_old)(int);
};

} // namespace

TEST(SignalWatcherTest, raisedSignal_arrivesOnTheEventLoopWithItsName) {
    for (const auto &[signalNumber, name] :
         {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        CountingHandler fallback(signalNumber);
        SignalWatcher watcher;
        QSignalSpy spy(&watcher, &SignalWatcher::terminationRequested);
        ASSERT_TRUE(watcher.watch(signalNumber));

        std::raise(signalNumber);
        // The handler only queued it: nothing is emitted until the event loop runs.
        EXPECT_EQ(spy.count(), 0);
        ASSERT_TRUE(spy.wait(2000));
        EXPECT_EQ(spy.takeFirst().at(0).toString(), name);

        // Two in a row are two requests; the shell decides what a repeat means.
        std::raise(signalNumber);
        std::raise(signalNumber);
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 2000));
        EXPECT_EQ(g_previousHandlerCalls, 0);
    }
}

TEST(SignalWatcherTest, destroyedWatcher_givesTheSignalBackToItsPreviousHandler) {
    CountingHandler previous(SIGTERM);
    {
        SignalWatcher watcher;
        ASSERT_TRUE(watcher.watch(SIGTERM));
        // One watcher owns the process's signals at a time.
        SignalWatcher second;
        EXPECT_FALSE(second.watch(SIGINT));
        std::raise(SIGTERM);
        EXPECT_EQ(g_previousHandlerCalls, 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(g_previousHandlerCalls, 1);

    SignalWatcher later;
    EXPECT_TRUE(later.watch(SIGINT));
}
