#include "platform/SingleInstance.h"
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

    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(kId, folder());
        EXPECT_FALSE(later.claim());
        EXPECT_FALSE(later.isListening());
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
        QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
            received += socket->readAll();
            socket->write("ok\n");
        });
    });
    QTimer::singleShot(3 * SingleInstance::kRetryIntervalMs,
                       [&] { server.listen(later.socketPath()); });
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(received, QByteArray("activate\n"));
}

TEST(SingleInstanceTest, firstStartThatNeverAnswers_endsTheHandOverAsUndelivered) {
    QLockFile lock(SingleInstance(kId, folder()).lockPath());
    QDir().mkpath(folder());
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstance later(kId, folder());
    ASSERT_FALSE(later.claim());
    QSignalSpy finished(&later, &SingleInstance::handOverFinished);
    later.requestActivation();
    ASSERT_TRUE(finished.wait(SingleInstance::kHandOverTimeoutMs + 2000));
    EXPECT_FALSE(finished.first().first().toBool());
    QTest::qWait(3 * SingleInstance::kRetryIntervalMs);
    EXPECT_EQ(finished.size(), 1);
}
