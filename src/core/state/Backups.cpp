#include "state/Backups.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "l10n/AppLocalizations.h"
#include "state/AppLock.h"
#include "state/EntryBook.h"
#include "state/Preferences.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryLock.h"
#include "storage/DiaryStore.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPromise>
#include <memory>

namespace {

PennoryError lockedError() {
    return PennoryError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
}

} // namespace

Backups::Backups(const Clock &clock, Preferences &preferences, AppLock &lock, EntryBook &book,
                 QObject *parent)
    : QObject(parent), _clock(clock), _preferences(preferences), _lock(lock), _book(book) {
    connect(&_lock, &AppLock::unlocked, this, &Backups::backUpIfDue);
}

QString Backups::defaultFolder() const {
    return DiaryBackup::defaultFolderFor(_preferences.diaryPath());
}

QString Backups::folder() const {
    const std::optional<QString> &chosen = _preferences.settings().backupFolder;
    return chosen && !chosen->isEmpty() ? *chosen : defaultFolder();
}

BackupPolicy Backups::policy() const {
    const AppSettings &s = _preferences.settings();
    return {s.backupKeepDaily, s.backupKeepWeekly, s.backupKeepMonthly};
}

void Backups::backUpIfDue() {
    const QDate today = _clock.todayMidnight().date();
    if (isCopying() || _restoring || !_book.holdsKey())
        return;
    if (_failedOn == today && _failedFor == _book.store().path())
        return;
    if (_preferences.settings().lastBackupDate == today.toString(Qt::ISODate))
        return;
    const QString diary = _book.store().path();
    const SecureBytes key = _book.store().masterKey();
    const QString target = folder();
    const BackupPolicy keep = policy();
    PLOG() << "Writing the daily backup";
    _copying = true;
    Futures::Gate gate;
    _copy = gate.run([=] {
        DiaryBackup::write(diary, target, DiaryBackup::fileNameFor(today), key);
        // Only a copy that passed its check lets older ones go.
        const QStringList removed = DiaryBackup::prune(target, keep);
        PLOG() << "Daily backup written; " << removed.size() << " older backups removed";
    });
    // Only the worker is waited for when this object goes; its end is taken in through a
    // watcher that goes with this object, as a wait here would keep this thread from ever
    // taking it in.
    _workers.track(_copy);
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, today, diary] {
        watcher->deleteLater();
        const QFuture<void> done = _copy;
        _copy = {};
        _copying = false;
        try {
            QFuture<void>(done).waitForFinished();
        } catch (const std::exception &e) {
            _failedOn = today;
            _failedFor = diary;
            const ErrorText why(
                QT_TRANSLATE_NOOP("Errors", "The daily backup could not be written: %1"),
                {errorTextOf(e)});
            PWARN() << why.english();
            emit errorReported(_preferences.l10n().text(why));
            return;
        }
        if (_preferences.diaryPath() != diary) {
            // Another diary was opened while this one's copy was written: the day's copy is
            // still due for that one, and the date noted belongs to it.
            if (!_lock.isLocked())
                backUpIfDue();
            return;
        }
        try {
            _preferences.update(
                _preferences.settings().copyWith({.lastBackupDate = today.toString(Qt::ISODate)}));
        } catch (const std::exception &e) {
            // The copy is there; the next unlock today writes it again.
            PWARN() << "Could not note the daily backup: " << errorText(e);
        }
    });
    watcher->setFuture(_copy);
}

void Backups::waitForCopy() {
    QFuture<void> copy = _copy;
    try {
        copy.waitForFinished();
    } catch (...) {
        // Reported by its continuation.
    }
}

void Backups::removeDefaultFolderCopies() {
    waitForCopy();
    DiaryBackup::removeAll(defaultFolder());
}

QFuture<QString> Backups::backUpNow(const QString &chosenFolder) {
    if (!_book.holdsKey() || _lock.isLocked())
        return Futures::failed<QString>(lockedError());
    if (chosenFolder.isEmpty())
        return Futures::failed<QString>(
            PennoryError(ErrorText(QT_TRANSLATE_NOOP("Errors", "No folder was given."))));
    const QString diary = _book.store().path();
    const SecureBytes key = _book.store().masterKey();
    const QString name = DiaryBackup::fileNameFor(_clock.todayMidnight().date());
    Futures::Gate gate;
    return _workers.track(
        gate.run([=] { return DiaryBackup::write(diary, chosenFolder, name, key); }));
}

QFuture<std::optional<DiaryBackup::Info>> Backups::latestGoodBackup() {
    const QString where = folder();
    const SecureBytes key = _book.holdsKey() ? _book.store().masterKey() : SecureBytes();
    Futures::Gate gate;
    return _workers.track(gate.run([=] { return DiaryBackup::latestGood(where, key); }));
}

QFuture<void> Backups::restore(const QString &backupPath,
                               const std::optional<QString> &itsPassword) {
    if (_restoring)
        return Futures::failed<void>(PennoryError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "A backup is being restored; wait until it ends."))));
    waitForCopy();
    const QString diary = _preferences.diaryPath();
    const QDateTime now = _clock.now();
    const QString keptName = DiaryBackup::keptBeforeRestoreName(now);
    const QString keptIn = folder();
    SecureBytes key;
    try {
        // What was typed last goes into the copy kept of the diary as it is now.
        if (_book.holdsKey() && _book.saveBeforeNavigation() == EntryBook::SaveResult::Failed)
            throw StorageError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved.")));
        // Locked, nothing of the diary is read back before the next unlock.
        if (_lock.isLocked())
            _book.release();
        if (_book.holdsKey()) {
            key = _book.store().masterKey();
            _restoreLock = _book.store().lock();
        } else {
            _restoreLock = std::make_shared<DiaryLock>(diary);
            _restoreLock->acquire();
        }
    } catch (const std::exception &e) {
        _restoreLock.reset();
        PWARN() << "Could not restore the backup: " << errorText(e);
        return Futures::failed<void>(PennoryError(errorTextOf(e)));
    }
    _restoring = true;
    // Nothing read from the old file outlives it: the open entry, the index with its
    // summaries, the search and the connection all go before the file is touched.
    _book.forget(_book.selectedDate());
    _book.close();
    emit changed();
    PLOG() << "Restoring a backup" << (key.isEmpty() ? " while locked" : "");

    const QDate openDay = _book.selectedDate().date();
    const DiaryLoader::Tags tags = Preferences::storedTags();
    const KdfParams params = _lock.keyDerivation();
    // Whatever became of the restore, the diary file is whole (the old one or the backup) and
    // is read again on the worker, so the window never waits for it.
    struct Outcome {
        std::optional<DiaryLoader::Result> loaded;
        std::optional<ErrorText> failure;
        bool needsItsPassword = false;
        // The key the diary is read with, and the key material the copy brought with it when
        // it was opened with its own password.
        SecureBytes key;
        std::optional<PasswordVault::Secrets> adopted;
    };
    Futures::Gate gate;
    const QFuture<Outcome> work = _workers.track(gate.run([=] {
        const StackWipe wipe;
        Outcome outcome;
        outcome.key = key;
        try {
            DiaryBackup::checkSound(backupPath);
            // Locked, nobody has a key to check with: the next unlock opens the copy with
            // whichever password it was made with.
            if (!key.isEmpty()) {
                if (itsPassword) {
                    const PasswordVault::Secrets carried = DiaryKeys::readFile(backupPath);
                    auto unlocked = DiaryKeys::opensWithPassword(carried)
                                        ? PasswordVault::unlock(carried, *itsPassword, params)
                                        : std::nullopt;
                    if (!unlocked || unlocked->keyIsNew ||
                        !DiaryBackup::keyOpens(backupPath, unlocked->masterKey)) {
                        outcome.needsItsPassword = true;
                        throw PennoryError(ErrorText(QT_TRANSLATE_NOOP(
                            "Errors", "The password does not open this backup.")));
                    }
                    PasswordVault::Secrets forms =
                        unlocked->migrated ? *unlocked->migrated : carried;
                    forms.previousWrappedKey.reset();
                    outcome.adopted = forms;
                    outcome.key = std::move(unlocked->masterKey);
                } else if (!DiaryBackup::keyOpens(backupPath, key)) {
                    // Sound, but under another key: the copy's own password may open it.
                    outcome.needsItsPassword =
                        DiaryKeys::opensWithPassword(DiaryKeys::readFile(backupPath));
                    DiaryBackup::check(backupPath, key); // throws the check's own failure
                }
            }
            const QString kept = DiaryBackup::keepBeforeRestore(diary, keptIn, keptName);
            PLOG() << "The diary before the restore was kept"
                   << (kept.isEmpty() ? " (there was none)" : "");
            DiaryBackup::replaceDiary(backupPath, diary);
        } catch (const std::exception &e) {
            PWARN() << "Could not restore the backup: " << errorText(e);
            outcome.failure = errorTextOf(e);
            // The diary stays as it was, under the key it had.
            outcome.adopted.reset();
            outcome.key = key;
        }
        if (!outcome.key.isEmpty())
            outcome.loaded = DiaryLoader::load(diary, outcome.key, openDay, tags);
        return outcome;
    }));
    // Taken in through a watcher that goes with this object, as the daily copy is: the
    // caller's future ends with it (cancelled, should this object go first).
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, promise] {
        watcher->deleteLater();
        std::optional<ErrorText> failure;
        bool needsItsPassword = false;
        try {
            Outcome outcome = watcher->result();
            failure = outcome.failure;
            needsItsPassword = outcome.needsItsPassword;
            if (outcome.adopted) {
                // The file is the copy now, with the key material it carries: the preferences
                // follow it. Should this write fail, the file's copy still opens with the
                // copy's password, and the unlock brings the preferences in line.
                try {
                    PasswordVault::commit(*outcome.adopted->passwordRecord,
                                          *outcome.adopted->wrappedKey);
                    PLOG() << "The restored copy's password and key were stored";
                } catch (const std::exception &e) {
                    PWARN() << "Could not store the restored copy's key: " << errorText(e);
                    outcome.loaded.reset();
                    _lock.lock();
                }
            }
            if (outcome.loaded) {
                _book.open(outcome.key, _restoreLock);
                _book.take(std::move(*outcome.loaded));
                _book.loadEntryForDate(_book.selectedDate());
                // A copy from before a change of password carries the record of then: the
                // file takes the password of now.
                try {
                    _lock.keepKeyWithOpenDiary();
                } catch (const std::exception &e) {
                    PWARN() << "Could not store the key in the diary file: " << errorText(e);
                }
            }
        } catch (const std::exception &e) {
            // The file could not be read again: the next unlock tries.
            PWARN() << "Could not open the diary again: " << errorText(e);
            failure = errorTextOf(e);
        }
        _restoreLock.reset();
        _restoring = false;
        emit changed();
        if (failure && needsItsPassword)
            promise->setException(std::make_exception_ptr(BackupNeedsItsPassword(*failure)));
        else if (failure)
            promise->setException(std::make_exception_ptr(PennoryError(*failure)));
        else
            PLOG() << "Backup restored";
        promise->finish();
    });
    watcher->setFuture(work);
    return promise->future();
}
