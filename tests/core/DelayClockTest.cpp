/*
 * Checks that timers, one-shot calls and Qt animations follow a clock moved by hand while a
 * ManualDelayClock exists, and real time when there is none. The manual tests create the clock
 * first, then start their timers, and advance() runs whatever falls due before it returns. The
 * last test creates no clock and has to wait on the event loop.
 */
#include "platform/DelayClock.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

TEST(DelayClockTest, dueCallsRunInTimeOrderAndNotBeforeTheirTime) {
    ManualDelayClock clock;
    QObject owner;
    QStringList log;
    auto note = [&](const QString &what) {
        // The time is read inside the callback, so the log shows when a call was due and not where
        // the advance ends: tick@700 is logged during advance(1200).
        log << QStringLiteral("%1@%2").arg(what).arg(DelayClock::nowMs());
    };

    DelayTimer save(&owner);
    save.setSingleShot(true);
    save.setInterval(2000);
    QObject::connect(&save, &DelayTimer::timeout, [&] { note("save"); });
    DelayTimer tick(&owner);
    tick.setInterval(700);
    QObject::connect(&tick, &DelayTimer::timeout, [&] { note("tick"); });
    save.start();
    tick.start();
    DelayClock::singleShot(700, &owner, [&] { note("once"); });

    clock.advance(1200);
    EXPECT_EQ(log, (QStringList{"tick@700", "once@700"})) << "ties run in the order started";
    save.start(); // restarted at 1200: now due at 3200
    // This moves from 1200 to 3199. Ticks at 1400, 2100 and 2800 take the log from 2 lines to 5,
    // and the save is still one millisecond away.
    clock.advance(1999);
    EXPECT_EQ(log.size(), 5) << log.join(' ').toStdString();
    EXPECT_EQ(log.last(), "tick@2800");
    EXPECT_TRUE(save.isActive());
    clock.advance(1);
    EXPECT_EQ(log.last(), "save@3200");
    EXPECT_FALSE(save.isActive());
    EXPECT_TRUE(tick.isActive());

    tick.stop();
    clock.advance(5000);
    EXPECT_EQ(log.size(), 6) << "a stopped timer stays quiet";
    // 1200 + 1999 + 1 + 5000 = 8200.
    EXPECT_EQ(clock.now(), 8200);
}

TEST(DelayClockTest, aCallWhoseContextIsGoneIsDropped) {
    ManualDelayClock clock;
    bool called = false;
    {
        QObject context;
        // Both calls are due at 10, but the context dies at the end of this block, before the
        // clock moves. The flag lives outside the block, so a late call would show in it.
        DelayClock::singleShot(10, &context, [&] { called = true; });
        DelayTimer timer(&context);
        QObject::connect(&timer, &DelayTimer::timeout, [&] { called = true; });
        timer.start(10);
    }
    clock.advance(100);
    EXPECT_FALSE(called);
}

TEST(DelayClockTest, animationsMoveOnlyWithTheManualClock) {
    ManualDelayClock clock;
    QVariantAnimation animation;
    // Going from 0 to 200 in 200 ms with the default linear easing, the value equals the
    // milliseconds elapsed.
    animation.setStartValue(0.0);
    animation.setEndValue(200.0);
    animation.setDuration(200);
    QSignalSpy finished(&animation, &QVariantAnimation::finished);
    animation.start();

    clock.advance(90);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 90.0);
    // 90 + 109 = 199, one short of the end.
    clock.advance(109);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(finished.count(), 0);
    clock.advance(1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 200.0);

    // A second animation, started after the first ended, starts from its own beginning.
    animation.start();
    clock.advance(50);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 50.0);
    clock.advance(150);
    EXPECT_EQ(finished.count(), 2);

    // Restarted while running (as a reversed fade is), it runs its full length from there.
    clock.advance(1000);
    animation.start();
    clock.advance(100);
    animation.stop();
    animation.start();
    // Counted from the second start this is 30; had the 100 ms before the stop been kept, it would
    // be 130. Then 30 + 169 + 1 reaches 200.
    clock.advance(30);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 30.0);
    clock.advance(169);
    EXPECT_EQ(finished.count(), 2);
    clock.advance(1);
    EXPECT_EQ(finished.count(), 3);
}

// Without a manual clock the same calls are real timers.
TEST(DelayClockTest, withoutAManualClockTimersAreReal) {
    EXPECT_FALSE(DelayClock::isManual());
    QObject owner;
    DelayTimer timer(&owner);
    timer.setSingleShot(true);
    bool timerFired = false;
    bool shotFired = false;
    QObject::connect(&timer, &DelayTimer::timeout, [&] { timerFired = true; });
    timer.start(1);
    DelayClock::singleShot(1, &owner, [&] { shotFired = true; });
    // qWaitFor() keeps the event loop running, which real timers need, and returns false if its
    // time runs out first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired && shotFired; }));
    EXPECT_FALSE(timer.isActive());
}
