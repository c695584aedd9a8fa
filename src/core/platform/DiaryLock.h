#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps two processes from writing the same diary file: a lock file beside it
// ("diary.db" -> "diary.db.lock"), held from the moment the file is opened until it is closed.
// A lock left by a process that has died is taken over; the lock of a running process never
// is, however old.
//
// The lock belongs to the process: connections of the same process to the file (a worker's
// reader) need no lock of their own.
class DiaryLock {
public:
    explicit DiaryLock(const QString &databasePath);
    ~DiaryLock(); // releases
    DiaryLock(const DiaryLock &) = delete;
    DiaryLock &operator=(const DiaryLock &) = delete;

    static QString lockPathFor(const QString &databasePath);

    // Takes the lock; does nothing when this object holds it already. Throws StorageError when
    // another process holds it, or when the lock file cannot be made (the folder is not
    // writable). The texts name no path.
    void acquire();
    void release();
    bool isHeld() const;

    QString databasePath() const { return _databasePath; }

private:
    QString _databasePath;
    std::unique_ptr<QLockFile> _lock;
};
