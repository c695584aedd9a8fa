#pragma once

#include <QByteArray>
#include <QString>

// Keeps two processes from writing the same diary file: a lock file beside it
// ("diary.db" -> "diary.db.lock"), held from the moment the file is opened until it is closed.
// A lock left by a process that has died is taken over; the lock of a running process never
// is, however old.
//
// The lock belongs to the process: connections of the same process to the file (a worker's
// reader) need no lock of their own.
//
// The file is owner-only and names its holder by process id and by hashes only: the machine
// as a SHA-256 of this diary's path, the host name and the machine id, and the boot likewise.
// That is enough to recognise the same machine and boot, and tells a reader of the folder
// nothing about either.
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

    // What the lock file holds while this process holds the lock.
    QByteArray holderRecord() const;

private:
    QString _databasePath;
    int _fd = -1;
};
