/*
 * Starts a first and a later instance over one id and folder and checks who holds the lock, who
 * listens on the socket and how the later one hands over. Two tests use a real first instance; the
 * other two hold the lock with a bare QLockFile, so that its socket can come late or not at all. A
 * later start must fail its claim before it asks for activation, and the outcome arrives as the
 * one bool of handOverFinished.
 */
#include "platform/SingleInstance.h"
#include "platform/DelayClock.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kId = QStringLiteral("app.example.Test");

QString folder() {
    return TestEnv::root() + QStringLiteral("/run");
}

} // namespace

TEST(SingleInstanceTest, laterStart_asksTheFirstAndIsConfirmed) {
    SingleInstance first(kId, folder());
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.isListening());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    // Two rounds show that the first instance goes on answering after it has served one request.
    // The spy on it is never cleared, so the expected total equals the round number.
    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(kId, folder());
        EXPECT_FALSE(later.claim());
        EXPECT_FALSE(later.isListening());
        // The spy must exist before the request, because it records only signals sent after it was
        // attached.
        QSignalSpy finished(&later, &SingleInstance::handOverFinished);
        later.requestActivation();
        ASSERT_TRUE(finished.wait(3000));
        EXPECT_EQ(finished.size(), 1);
        EXPECT_TRUE(finished.first().first().toBool());
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == start; }, 1000));
    }
}

TEST(SingleInstanceTest, firstStartThatEnded_leavesTheLockAndSocketFree) {
    {
        // The inner scope destroys the instance before the files are looked for, so its destructor
        // has to do the releasing.
        SingleInstance first(kId, folder());
        ASSERT_TRUE(first.claim());
    }
    EXPECT_FALSE(QFile::exists(folder() + "/" + kId + ".lock"));
    EXPECT_FALSE(QFile::exists(folder() + "/" + kId + ".socket"));
    SingleInstance next(kId, folder());
    EXPECT_TRUE(next.claim());
    EXPECT_TRUE(next.isListening());
}

TEST(SingleInstanceTest, firstStartThatListensLate_isStillReached) {
    // The lock is taken, the socket comes a moment later: the window between the two steps.
    QLockFile lock(SingleInstance(kId, folder()).lockPath());
    // The folder has to exist first: QLockFile creates its file there but not the directory.
    QDir().mkpath(folder());
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstance later(kId, folder());
    ASSERT_FALSE(later.claim());
    QSignalSpy finished(&later, &SingleInstance::handOverFinished);
    later.requestActivation();

    QLocalServer server;
    QByteArray received;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *socket = server.nextPendingConnection();
        // The socket pointer is captured by copy because the local variable is gone once the outer
        // lambda returns. The bytes and the server are captured by reference and outlive the wait
        // below.
        QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
            received += socket->readAll();
            socket->write("ok\n");
        });
    });
    // The delay of three retry intervals lets early attempts meet no listener. It runs inside the
    // wait below, which turns the event loop.
    QTimer::singleShot(3 * SingleInstance::kRetryIntervalMs,
                       [&] { server.listen(later.socketPath()); });
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_TRUE(finished.first().first().toBool());
    // The bytes of every connection are gathered in one array, so a request sent twice would fail
    // here too.
    EXPECT_EQ(received, QByteArray("activate\n"));
}

TEST(SingleInstanceTest, firstStartThatNeverAnswers_endsTheHandOverAsUndelivered) {
    // Declared first, so the manual clock is there before any delay starts and is destroyed last.
    ManualDelayClock clock;
    QLockFile lock(SingleInstance(kId, folder()).lockPath());
    QDir().mkpath(folder());
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstance later(kId, folder());
    ASSERT_FALSE(later.claim());
    QSignalSpy finished(&later, &SingleInstance::handOverFinished);
    later.requestActivation();
    // Each failed attempt is told through the event loop and retried a step later; the hand-over
    // ends at its deadline, not a step before.
    const auto step = [&](int ms) {
        QCoreApplication::processEvents();
        clock.advance(ms);
    };
    // Stops one interval short of the deadline. With an interval of 100 and a timeout of 1000, it
    // would make nine steps to 900, then 99 leads to 999 and the last 1 to 1000. This adds up only
    // if the timeout is a whole multiple of the interval.
    for (int waited = 0;
         waited + SingleInstance::kRetryIntervalMs < SingleInstance::kHandOverTimeoutMs;
         waited += SingleInstance::kRetryIntervalMs)
        step(SingleInstance::kRetryIntervalMs);
    step(SingleInstance::kRetryIntervalMs - 1);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(clock.now(), SingleInstance::kHandOverTimeoutMs - 1);
    step(1);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    // Time beyond the deadline must bring neither a further retry that reports nor a second end.
    for (int i = 0; i < 3; ++i)
        step(SingleInstance::kRetryIntervalMs);
    EXPECT_EQ(finished.size(), 1);
}
