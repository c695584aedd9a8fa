#pragma once

#include "crypto/PasswordVault.h"
#include "platform/Clock.h"
#include "state/Futures.h"
#include "storage/DiaryLoader.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DiaryLock;
class EntryBook;
class Preferences;

// Who may read the diary: the password, the master key it opens, and the lock that lets go
// of both. Unlocking reads the diary into the entry book; locking wipes it from there.
class AppLock : public QObject {
    Q_OBJECT

public:
    // `keyDerivation` is the Argon2id cost of the password records and wrapped keys made from
    // now on.
    AppLock(const Clock &clock, KdfParams keyDerivation, Preferences &preferences, EntryBook &book,
            QObject *parent = nullptr);

    bool isLocked() const { return _isLocked; }
    // The Argon2id cost of the password records and wrapped keys made from now on.
    KdfParams keyDerivation() const { return _keyDerivation; }
    bool isAuthenticated() const { return _isAuthenticated; }
    const std::optional<QDateTime> &lastActivity() const { return _lastActivity; }
    // Setup got through its key step: the settings name a data directory and a password
    // record or wrapped key is stored.
    bool isSetUp() const;

    // True when the password opened the diary, false when it is not the password. Any other
    // failure (a damaged store, a diary.db that is not a database, a failed write, not enough
    // memory for the key work) fails the future with "Could not open the diary: <reason>".
    QFuture<bool> verifyPassword(const QString &password);
    void unlock();
    // Stores what was typed last, then lets go of the diary (see EntryBook::release()).
    void lock();
    // Locks when the person has been away longer than the settings allow.
    void checkAppLock();
    void updateActivity();
    // Back to a diary nobody has opened (everything was deleted).
    void forget();

    // Setup (no password yet): makes the master key. A change: re-wraps the open master key.
    // The record and the wrapped key are written in one atomic write, then into the diary
    // file as well; on failure nothing changed and the future carries the error (a change the
    // file cannot take is undone in the preferences; at setup the first unlock gives the file
    // its copy).
    // At setup it refuses to make a key over a data folder whose diary.db already holds
    // enciphered entries. The shutdown waits for its key work and commits it.
    QFuture<void> setPassword(const QString &password);
    // Waits for running key work of setPassword and stores its result (shutdown).
    void finishPendingKeyWork();
    // A change of password that also replaces the master key, so that the old password with an
    // old copy of the preferences reads nothing written from now on. The open entry is saved
    // first; then, on a worker, every entry is enciphered and tagged anew under a new key in
    // one exclusive transaction, which also takes the file's copy of the new password record
    // and wrapped key; only then are they stored in the preferences and the transaction
    // committed, and the free pages reclaimed. Any failure leaves the old key, the old
    // password and every row as they were, and fails the future.
    // progress(done, total) is called on this object's thread as rows are rewritten.
    QFuture<void>
    setPasswordWithNewKey(const QString &password,
                          const std::function<void(int done, int total)> &progress = {});
    // Setup from a data folder whose diary.db carries its key (a backup, a copy from another
    // account): the password is checked against the file's key material on a worker; when it
    // opens, the preferences take the file's password record and wrapped key and name the
    // folder, and the first run is over: verifyPassword() then opens the diary. False, and
    // nothing written, for a wrong password. A folder without a diary.db, or whose diary.db
    // keeps no key (the preferences file it was set up with holds it), fails the future.
    QFuture<bool> adoptDiary(const QString &folder, const QString &password);

    // Before another diary takes this one's place in the preferences: the open diary's file
    // carries the key material the preferences hold, so that it opens again from its folder
    // with its password. Throws StorageError when that cannot be written.
    void keepKeyWithOpenDiary();

    // Whether the typed text is the current password (Argon2id, on a worker). A damaged stored
    // record fails the future instead of answering false.
    QFuture<bool> checkCurrentPassword(const QString &password) const;

    // Part of unlocking, on its worker: after a re-key cut off between storing the new key and
    // committing its rows, the rows are still under the previous key. When the unlocked key
    // reads nothing and the previous one reads the diary, the previous key, its diary and the
    // pair to store (the record with the previous wrapped key) take their places.
    static void resolveInterruptedRekey(const PasswordVault::Secrets &secrets,
                                        const QString &password, const QString &path,
                                        const QDate &openDay, DiaryLoader::Tags tags,
                                        PasswordVault::Unlocked &unlocked,
                                        DiaryLoader::Result &diary);
    // A key already opened with the typed password (by adoptDiary()), and the copy of the key
    // material it came from.
    struct KnownKey {
        PasswordVault::Secrets secrets;
        SecureBytes masterKey;
    };
    // What opening the diary found, on the unlock's worker.
    struct OpenedCopy {
        PasswordVault::Unlocked unlocked;
        DiaryLoader::Result diary;
        // What both the preferences and the file hold once brought in line.
        PasswordVault::Secrets kept;
        // The file's copy opened, not the preferences'.
        bool fromFile = false;
        // The key read the diary (not only rows it cannot open): only then may the other copy
        // be written over, which might be the one holding the key of those rows.
        bool readsDiary = false;
    };
    // Part of unlocking, on its worker: the password is tried on the preferences' copy of the
    // key material, then on the diary file's when that differs. The first copy whose key reads
    // the diary wins; when none does, the first that opened at all. Absent when neither opens
    // with the password. A damaged copy fails only when no other one opens. A copy equal to
    // `known`'s (whose key the caller knows this password opens) is not derived again.
    static std::optional<OpenedCopy>
    openEitherCopy(const PasswordVault::Secrets &preferences, const PasswordVault::Secrets &file,
                   const QString &password, KdfParams params, const QString &path,
                   const QDate &openDay, DiaryLoader::Tags tags,
                   const std::optional<KnownKey> &known = std::nullopt);
    // What the log may say of a typed password.
    static QString maskPassword(const std::optional<QString> &password);

signals:
    void changed();
    // A password opened the diary and its entries are read (not emitted by unlock(), which
    // only lifts the cover).
    void unlocked();
    void errorReported(const QString &message);

private:
    void finishUnlock();
    // After the preferences: the open diary's file (or the data folder's) gets the same key
    // material. `held` is the file's lock when the caller holds it already. Throws
    // StorageError.
    void storeKeysInDiary(const PasswordVault::Secrets &secrets,
                          const std::shared_ptr<DiaryLock> &held = {});
    // The key adoptDiary() opened, when `password` is the one it was opened with; taken once.
    std::optional<KnownKey> takeAdoptedKey(const QString &password);

    struct PendingKeyWork {
        QFuture<PasswordVault::Created> work;
        std::function<void(const PasswordVault::Created &)> commit;
        bool done = false;
    };

    const Clock &_clock;
    const KdfParams _keyDerivation;
    Preferences &_preferences;
    EntryBook &_book;
    bool _isLocked = false;
    bool _isAuthenticated = false;
    std::optional<QDateTime> _lastActivity;
    std::shared_ptr<PendingKeyWork> _pendingKeyWork;
    // What adoptDiary() opened, kept for the unlock that follows it so that the same password
    // is not derived twice in a row. Of the password only a keyed hash is kept, under a key
    // made for it; all of it goes at that unlock, a lock or forget().
    struct Adopted {
        KnownKey key;
        SecureBytes proofKey;
        SecureBytes proof;
    };
    std::optional<Adopted> _adopted;
    // Last, so that it waits for the workers before anything they report to goes.
    Futures::Workers _workers{this};
};
