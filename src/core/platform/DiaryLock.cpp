#include "platform/DiaryLock.h"

#include "Error.h"
#include "Log.h"

#include <QLockFile>

DiaryLock::DiaryLock(const QString &databasePath) : _databasePath(databasePath) {}

DiaryLock::~DiaryLock() = default;

QString DiaryLock::lockPathFor(const QString &databasePath) {
    return databasePath + QStringLiteral(".lock");
}

void DiaryLock::acquire() {
    if (isHeld())
        return;
    auto lock = std::make_unique<QLockFile>(lockPathFor(_databasePath));
    // A diary stays open for as long as its window does: age says nothing about the holder.
    // (Where the file system has no native locks, Qt would otherwise take over any lock older
    // than 30 seconds.)
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        _lock = std::move(lock);
        return;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        PLOG() << "The diary file is locked by another process";
        throw StorageError(QStringLiteral("This diary is open in another Pennory window."));
    case QLockFile::PermissionError:
        PLOG() << "The diary's lock file cannot be made: no permission";
        throw StorageError(QStringLiteral(
            "The diary cannot be opened for writing: its folder does not allow changes."));
    default:
        PLOG() << "The diary's lock file cannot be made (error " << int(lock->error()) << ")";
        throw StorageError(QStringLiteral("The diary cannot be opened: its lock file could not "
                                          "be made."));
    }
}

void DiaryLock::release() {
    _lock.reset();
}

bool DiaryLock::isHeld() const {
    return _lock && _lock->isLocked();
}
