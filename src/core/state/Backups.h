#pragma once

#include "Error.h"
#include "platform/Clock.h"
#include "state/Futures.h"
#include "storage/BackupPolicy.h"
#include "storage/DiaryBackup.h"

#include <QDate>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class AppLock;
class DiaryLock;
class EntryBook;
class Preferences;

// The copies of the diary: one a day, made after the first unlock of the day, and one whenever
// the person asks; and putting one back in place of the diary.
//
// A copy is written and checked on a worker with a connection of its own, and only then are
// the copies the policy no longer keeps removed. A daily copy that fails is reported once
// (errorReported, in the display language), loses nothing (the copies made before stay) and is
// not tried again before the next day.
// A restore refused because the copy was made under another key (before a change of password
// that replaced the key): the password the copy was made with opens it. Also the answer to a
// password that does not open the copy.
class BackupNeedsItsPassword : public PennoryError {
public:
    using PennoryError::PennoryError;
};

class Backups : public QObject {
    Q_OBJECT

public:
    Backups(const Clock &clock, Preferences &preferences, AppLock &lock, EntryBook &book,
            QObject *parent = nullptr);

    // Where the daily copies go: the settings' folder, or "backups" beside diary.db.
    QString folder() const;
    // The "backups" folder beside diary.db, whatever the settings say.
    QString defaultFolder() const;
    BackupPolicy policy() const;
    // The copies in folder(), newest first.
    QList<DiaryBackup::Info> list() const { return DiaryBackup::list(folder()); }
    // A daily copy is being written (until its result has been taken in).
    bool isCopying() const { return _copying; }
    // A restore is under way: the diary is closed until it ends.
    bool isRestoring() const { return _restoring; }

    // Writes a checked copy of today's diary into the folder (made when missing); gives its
    // path. Fails while the diary is locked.
    QFuture<QString> backUpNow(const QString &folder);
    // The newest copy in folder() that passes its check (with the key when the diary is open):
    // what the password screen offers when the diary does not open. Read on a worker.
    QFuture<std::optional<DiaryBackup::Info>> latestGoodBackup();
    // Puts the copy in place of diary.db and reads it (see AppState::restoreBackup). With
    // `itsPassword`, the copy is opened with the key material it carries instead of the open
    // key, and that key material becomes the diary's.
    QFuture<void> restore(const QString &backupPath,
                          const std::optional<QString> &itsPassword = std::nullopt);

    // Waits for a daily copy being written (shutdown, clearing everything).
    void waitForCopy();
    // Removes every copy in the default folder (clearing everything). Throws StorageError.
    void removeDefaultFolderCopies();

    // Makes the daily copy unless one was made today: after an unlock.
    void backUpIfDue();

signals:
    void changed();
    void errorReported(const QString &message);

private:
    const Clock &_clock;
    Preferences &_preferences;
    AppLock &_lock;
    EntryBook &_book;
    QFuture<void> _copy;
    bool _copying = false;
    // The day a daily copy of the diary at _failedFor failed: no further try that day.
    QDate _failedOn;
    QString _failedFor;
    bool _restoring = false;
    // Held from the moment a restore closes the diary until it is read again.
    std::shared_ptr<DiaryLock> _restoreLock;
    // Last, so that it waits for the workers before anything they report to goes.
    Futures::Workers _workers{this};
};
