/*
 * Drives DiaryLock through real lock files and real processes: two holders in one process, a child
 * that ended while holding, a child that is still holding, and a folder that does not exist. Most
 * checks go through errorOfAcquiring, where an empty string means the lock was obtained. Children
 * come from fork and end with _exit, which skips destructors, so the lock file stays behind for
 * the parent to find.
 */
#include "storage/DiaryLock.h"
#include "Error.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString diaryPath() {
    return TestEnv::documentsDir() + QStringLiteral("/diary.db");
}

// Masking with 07777 drops the file type bits: a regular file with st_mode 0100600 gives 0600. A
// failed stat gives -1, which no real mode can equal.
int modeOf(const QString &path) {
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

QByteArray contentOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On success the lock stays held by the caller's object. Only StorageError is turned into text; an
// exception of another type escapes and fails the test.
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
    // Held by pointer so that reset() can run the destructor while `second` is still alive.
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

// A child takes the lock and ends without releasing it, as a crash would: with this program's
// lock, or with the lock file an older version made (readable by others, the host in clear).
TEST(DiaryLockTest, lockOfAProcessThatDied_isTakenOverAndMadePrivate) {
    const QString lockPath = DiaryLock::lockPathFor(diaryPath());
    for (const bool olderVersion : {false, true}) {
        SCOPED_TRACE(olderVersion);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The exit status is the child's only report: 0 means it took the lock. Leaving by _exit
        // also keeps the child from running the rest of the test program.
        if (child == 0) {
            if (olderVersion) {
                QLockFile lock(lockPath);
                ::_exit(lock.tryLock(0) ? 0 : 1);
            }
            DiaryLock lock(diaryPath());
            try {
                lock.acquire();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        // Reaps the child as well as waiting for it: an ended process keeps its id as a zombie
        // until its parent collects it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(QFileInfo::exists(lockPath));

        DiaryLock lock(diaryPath());
        EXPECT_EQ(errorOfAcquiring(lock), QString());
        EXPECT_TRUE(lock.isHeld());
        EXPECT_EQ(modeOf(lockPath), 0600);
        EXPECT_EQ(contentOf(lockPath), lock.holderRecord());
    }
}

// The file is owner-only from its creation and names no host, machine or boot in clear; a
// live holder in another process is refused all the same, and released when it ends.
TEST(DiaryLockTest, lockFile_isPrivateAndNamesTheMachineOnlyByHash) {
    const QString lockPath = DiaryLock::lockPathFor(diaryPath());
    // One byte on toParent says whether the child got the lock. Nothing is written to toChild:
    // closing its last write end ends the child's read, so the child must first close its own
    // copy.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(toChild[1]);
        DiaryLock lock(diaryPath());
        char held = 0;
        try {
            lock.acquire();
            held = 1;
        } catch (...) {
        }
        (void)!::write(toParent[1], &held, 1);
        char done;
        (void)!::read(toChild[0], &done, 1); // until the parent has looked
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried to lock, so the file is not inspected too early.
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 1);

    EXPECT_EQ(modeOf(lockPath), 0600);
    const QByteArray content = contentOf(lockPath);
    EXPECT_TRUE(content.startsWith(QByteArray::number(child) + '\n'));
    for (const QByteArray &secret : {QSysInfo::machineHostName().toUtf8(),
                                     QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()}) {
        // An id the system cannot supply is empty, and contains() is true for an empty array, so
        // the check would fail for no reason.
        if (!secret.isEmpty()) {
            EXPECT_FALSE(content.contains(secret)) << secret.constData();
        }
    }
    EXPECT_TRUE(content.contains("sha256:"));

    DiaryLock mine(diaryPath());
    EXPECT_EQ(errorOfAcquiring(mine),
              QStringLiteral("This diary is open in another Pennory window."));

    ::close(toChild[1]); // the child ends without releasing
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(errorOfAcquiring(mine), QString());
    EXPECT_EQ(contentOf(lockPath), mine.holderRecord());
    for (int fd : {toChild[0], toParent[0], toParent[1]})
        ::close(fd);
}

TEST(DiaryLockTest, folderThatIsMissing_givesAStorageErrorAndNoLock) {
    DiaryLock lock(TestEnv::root() + QStringLiteral("/no such folder/diary.db"));
    EXPECT_FALSE(errorOfAcquiring(lock).isEmpty());
    EXPECT_FALSE(lock.isHeld());
}
