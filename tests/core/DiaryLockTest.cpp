#include "platform/DiaryLock.h"
#include "Error.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString diaryPath() {
    return TestEnv::documentsDir() + QStringLiteral("/diary.db");
}

QString errorOfAcquiring(DiaryLock &lock) {
    try {
        lock.acquire();
    } catch (const StorageError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(DiaryLockTest, secondHolder_isRefusedUntilTheFirstCloses) {
    const QString lockPath = diaryPath() + QStringLiteral(".lock");
    auto first = std::make_unique<DiaryLock>(diaryPath());
    DiaryLock second(diaryPath());

    first->acquire();
    first->acquire(); // reopening the same diary keeps the lock
    EXPECT_TRUE(first->isHeld());
    EXPECT_TRUE(QFileInfo::exists(lockPath));
    EXPECT_EQ(errorOfAcquiring(second),
              QStringLiteral("This diary is open in another Pennory window."));
    EXPECT_FALSE(second.isHeld());

    first->release();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_EQ(errorOfAcquiring(second), QString());
    EXPECT_TRUE(second.isHeld());

    // Going away releases too.
    second.release();
    first->acquire();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}

TEST(DiaryLockTest, lockOfAProcessThatDied_isTakenOver) {
    const QString lockPath = DiaryLock::lockPathFor(diaryPath());
    // A child takes the lock and ends without releasing it, as a crash would.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        QLockFile lock(lockPath);
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lockPath));

    DiaryLock lock(diaryPath());
    EXPECT_EQ(errorOfAcquiring(lock), QString());
    EXPECT_TRUE(lock.isHeld());
}

TEST(DiaryLockTest, folderThatIsMissing_givesAStorageErrorAndNoLock) {
    DiaryLock lock(TestEnv::root() + QStringLiteral("/no such folder/diary.db"));
    EXPECT_FALSE(errorOfAcquiring(lock).isEmpty());
    EXPECT_FALSE(lock.isHeld());
}
