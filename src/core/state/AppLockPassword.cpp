// Setting and changing the password.

#include "state/AppLock.h"

#include "Error.h"
#include "Log.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "state/EntryBook.h"
#include "state/Preferences.h"
#include "storage/DiaryStore.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QFuture<void> AppLock::setPassword(const QString &password) {
    std::optional<QString> record;
    try {
        record = SettingsService::getPasswordRecord();
    } catch (const PennoryError &e) {
        return Futures::failed<void>(e);
    }
    std::optional<SecureBytes> openKey;
    if (record) {
        // A change: the key that is open in memory is re-wrapped, so the old password is
        // not needed and no store is left that no password opens.
        if (!_book.holdsKey())
            return Futures::failed<void>(PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first."))));
        openKey = _book.store().masterKey();
    } else if (DiaryStore::folderHoldsEncipheredDiary(
                   QFileInfo(_preferences.diaryPath()).absolutePath())) {
        // A new key beside entries enciphered under another would hide them for good.
        return Futures::failed<void>(StorageError(ErrorText(QT_TRANSLATE_NOOP(
            "Errors",
            "This folder holds a diary locked with another key; choose another folder."))));
    }
    const bool completesSetup = !record;
    // What the preferences held, for a change the file could not take.
    PasswordVault::Secrets before;
    if (!completesSetup) {
        try {
            before = PasswordVault::readSecrets();
        } catch (const PennoryError &e) {
            return Futures::failed<void>(e);
        }
    }
    const KdfParams params = _keyDerivation;
    auto pending = std::make_shared<PendingKeyWork>();
    Futures::Gate gate;
    pending->work = gate.run(
        [password, openKey, params] { return PasswordVault::create(password, openKey, params); });
    // Committing is one step that either the continuation or the shutdown runs, whichever
    // comes first: a close during setup's key work must not leave settings without a key.
    pending->commit = [this, completesSetup, before](const PasswordVault::Created &created) {
        // The preferences first, then the file: a crash between the two leaves copies of which
        // one opens with the old password and one with the new, never neither.
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, completesSetup);
        const PasswordVault::Secrets kept{created.passwordRecord, created.wrappedKey, std::nullopt};
        if (!completesSetup) {
            try {
                storeKeysInDiary(kept);
            } catch (const std::exception &) {
                // Left so, the file's copy would keep opening with the old password and win
                // an unlock with it: the change is undone instead.
                if (before.passwordRecord && before.wrappedKey)
                    PasswordVault::commit(*before.passwordRecord, *before.wrappedKey);
                throw;
            }
        }
        try {
            _book.open(created.masterKey);
        } catch (const std::exception &e) {
            // The key is stored: the next unlock opens the diary with it.
            _book.close();
            PWARN() << "Could not open the database: " << errorText(e);
            return;
        }
        if (completesSetup) {
            try {
                storeKeysInDiary(kept);
            } catch (const std::exception &e) {
                // The preferences hold the key; the first unlock gives the file its copy.
                PWARN() << "Could not store the key in the diary file: " << errorText(e);
            }
        }
    };
    _pendingKeyWork = pending;
    return pending->work.then(this, [this, pending](const PasswordVault::Created &created) {
        const bool wasPending = !pending->done;
        pending->done = true;
        if (_pendingKeyWork == pending)
            _pendingKeyWork.reset();
        if (wasPending)
            pending->commit(created);
        emit changed();
    });
}

void AppLock::finishPendingKeyWork() {
    const std::shared_ptr<PendingKeyWork> pending = std::exchange(_pendingKeyWork, nullptr);
    if (!pending || pending->done)
        return;
    PLOG() << "Waiting for the password's key work before exit";
    pending->work.waitForFinished();
    pending->done = true;
    try {
        pending->commit(pending->work.result());
        PLOG() << "Key work committed before exit";
    } catch (const std::exception &e) {
        PWARN() << "Key work could not be committed before exit: " << errorText(e);
    }
}

QFuture<bool> AppLock::checkCurrentPassword(const QString &password) const {
    std::optional<QString> record;
    try {
        record = SettingsService::getPasswordRecord();
    } catch (const std::exception &e) {
        return Futures::failed<bool>(PennoryError(errorTextOf(e)));
    }
    if (!record || password.isEmpty())
        return Futures::finished(false);
    // Argon2id takes a noticeable part of a second: never on the UI thread.
    return QtConcurrent::run([record = *record, password] {
        return MasterKeyManager::checkPasswordRecord(record, password) != PasswordCheck::Mismatch;
    });
}
