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
    // The record and the wrapped key are written in one atomic write; on failure nothing
    // changed and the future carries the error.
    // At setup it refuses to make a key over a data folder whose diary.db already holds
    // enciphered entries. The shutdown waits for its key work and commits it.
    QFuture<void> setPassword(const QString &password);
    // Waits for running key work of setPassword and stores its result (shutdown).
    void finishPendingKeyWork();
    // A change of password that also replaces the master key, so that the old password with an
    // old copy of the preferences reads nothing written from now on. The open entry is saved
    // first; then, on a worker, every entry is enciphered and tagged anew under a new key in
    // one exclusive transaction; only then are the new password record and wrapped key stored
    // and the transaction committed, and the free pages reclaimed. Any failure leaves the old
    // key, the old password and every row as they were, and fails the future.
    // progress(done, total) is called on this object's thread as rows are rewritten.
    QFuture<void>
    setPasswordWithNewKey(const QString &password,
                          const std::function<void(int done, int total)> &progress = {});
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
    // Last, so that it waits for the workers before anything they report to goes.
    Futures::Workers _workers{this};
};
