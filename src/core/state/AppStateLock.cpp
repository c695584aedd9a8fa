// The lock, activity and password operations of the application state.

#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"
#include "l10n/LocaleResolution.h"
#include "services/SettingsService.h"
#include "state/Futures.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryLock.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QString AppState::_maskPassword(const std::optional<QString> &password) {
    if (!password || password->isEmpty())
        return QStringLiteral("(empty)");
    // A fixed mask: one star per character would tell the password's length.
    return QStringLiteral("********");
}

namespace {
PennoryError cannotOpen(const ErrorText &reason) {
    return PennoryError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "Could not open the diary: %1"), {reason}));
}
} // namespace

QFuture<bool> AppState::verifyPassword(const QString &password) {
    PasswordVault::Secrets secrets;
    QString path;
    std::shared_ptr<DiaryLock> lock;
    try {
        secrets = PasswordVault::readSecrets();
        PLOG() << "Stored password: " << (secrets.passwordRecord ? "exists" : "null");
        // The record is one-way; only its presence is worth a line, and nothing of the typed
        // password (not even its length).
        PLOG() << "Stored: \""
               << (secrets.passwordRecord ? QStringLiteral("(record)") : QStringLiteral("(empty)"))
               << "\"";
        PLOG() << "Entered: \"" << _maskPassword(password) << "\"";
        if (!secrets.passwordRecord)
            return Futures::finished(false);
        path = diaryPath();
        // The file is made ready, and held against other processes, before the worker reads
        // it; the lock of a store still open on it (an unstored edit kept over a lock) serves.
        lock = _store && _store->path() == path ? _store->lock() : DiaryStore::prepare(path);
    } catch (const std::exception &e) {
        PWARN() << "Could not open the diary: " << errorText(e);
        return Futures::failed<bool>(cannotOpen(errorTextOf(e)));
    }

    // The key work and reading the whole diary both take long enough to freeze the window:
    // they run on a worker with a connection of its own. Nothing is written there: the new
    // forms are committed on this thread first, and only then are old rows re-enciphered.
    struct Opened {
        PasswordVault::Unlocked unlocked;
        DiaryLoader::Result diary;
        bool sealed = false;
    };
    using MaybeOpened = std::optional<Opened>;
    const KdfParams params = _environment.keyDerivation;
    const QDate today = clock().todayMidnight().date();
    const QString language = _settings.languageCode.value_or(QString());
    const DiaryLoader::Tags tags = storedTags();
    Futures::Gate gate;
    return track(gate.run([=]() -> MaybeOpened {
               auto unlocked = PasswordVault::unlock(secrets, password, params);
               if (!unlocked)
                   return std::nullopt;
               Opened opened{std::move(*unlocked), {}};
               opened.diary = DiaryLoader::load(path, opened.unlocked.masterKey, today, tags, 0,
                                                DiaryLoader::OnDamage::Salvage);
               _resolveInterruptedRekey(secrets, password, path, today, tags, opened.unlocked,
                                        opened.diary);
               DateFormats::prepareLanguage(language);
               return opened;
           }))
        .then(this,
              [](MaybeOpened opened) {
                  if (opened && opened->unlocked.migrated) {
                      const auto &migrated = *opened->unlocked.migrated;
                      try {
                          PasswordVault::commit(*migrated.passwordRecord, *migrated.wrappedKey);
                          PLOG() << "Stored password and key rewritten in the current forms";
                      } catch (const std::exception &e) {
                          // A key made just now that cannot be stored would be lost at exit,
                          // and with it everything written under it: no unlock then.
                          if (opened->unlocked.keyIsNew)
                              throw;
                          // The old forms still open the same key; the next unlock tries again.
                          PWARN() << "Could not rewrite the stored password and key: "
                                  << errorText(e);
                          opened->diary.weakRows.clear();
                      }
                  }
                  return opened;
              })
        .then(QtFuture::Launch::Async,
              [path, tags](MaybeOpened opened) {
                  // Summaries are put together in the clear here before they are enciphered.
                  const StackWipe wipe;
                  // Rows from before this key form stay weak on disk until rewritten: plain,
                  // or under one fixed IV where two of them XOR-ed show text without the key.
                  // Rows from before tags are tagged here, once, while the diary is known to
                  // hold only the person's own rows; from then on an untagged row is damaged.
                  if (opened) {
                      QList<qint64> rows = opened->diary.weakRows + opened->diary.untaggedRows;
                      std::sort(rows.begin(), rows.end());
                      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
                      try {
                          SqliteDatabase db(path);
                          DiaryStore::sealRows(db, opened->unlocked.masterKey, rows,
                                               tags == DiaryLoader::Tags::Required);
                          opened->sealed = true;
                      } catch (const StorageError &e) {
                          // Nothing was changed; the next unlock tries again.
                          PWARN() << "Could not tag the stored entries: " << errorText(e);
                      }
                      // Rows read in full get their summaries, so that the next unlock reads
                      // none of their bodies.
                      try {
                          SqliteDatabase db(path);
                          DiaryStore::storeSummaries(db, opened->unlocked.masterKey,
                                                     opened->diary.unsummarized);
                      } catch (const std::exception &e) {
                          // The entries are shown all the same; the next unlock tries again.
                          PWARN() << "Could not store the summaries of entries: " << errorText(e);
                      }
                      opened->diary.unsummarized.clear();
                  }
                  return opened;
              })
        .then(this,
              [this, tags, secrets, lock](MaybeOpened opened) {
                  if (!opened)
                      return false;
                  // A re-key that got to its end but not to dropping the key before it.
                  if (secrets.previousWrappedKey && !opened->unlocked.migrated) {
                      try {
                          PasswordVault::forgetPreviousKey();
                      } catch (const std::exception &e) {
                          PWARN() << "Could not drop the previous key: " << errorText(e);
                      }
                  }
                  if (opened->sealed && tags == DiaryLoader::Tags::Optional) {
                      try {
                          SettingsService::setRowsTagged();
                      } catch (const std::exception &e) {
                          // The rows carry their tags all the same; the mark waits for the
                          // next unlock.
                          PWARN() << "Could not note that every entry is tagged: " << errorText(e);
                      }
                  }
                  openStore(opened->unlocked.masterKey, lock);
                  PLOG() << "Loaded " << opened->diary.entries.size() << " entries from database";
                  const QString damagedCopy = opened->diary.damagedCopy;
                  const int unreadable =
                      opened->diary.lostUncounted ? -1 : opened->diary.unreadable;
                  _index.set(std::move(opened->diary));
                  finishUnlock();
                  // Once, now: the next unlock reads the rebuilt file and finds nothing amiss.
                  if (!damagedCopy.isEmpty())
                      reportError(l10n().diaryDamaged(unreadable, damagedCopy));
                  else if (unreadable > 0)
                      reportError(l10n().entriesUnreadable(unreadable));
                  return true;
              })
        .onFailed(this, [](const std::exception &e) -> bool {
            PWARN() << "Could not open the diary: " << errorText(e);
            throw cannotOpen(errorTextOf(e));
        });
}

const AppLocalizations &AppState::l10n() const {
    return AppLocalizations::forLanguage(LocaleResolution::resolveLanguage(_settings.languageCode));
}

void AppState::finishUnlock() {
    loadEntryForDate(clock().todayMidnight());
    _isAuthenticated = true;
    _lastActivity = clock().now();
    notify();
}

void AppState::unlockApp() {
    _isLocked = false;
    _isAuthenticated = true;
    _lastActivity = clock().now();
    notify();
}

void AppState::lockApp() {
    // What was typed last is stored before anything is let go: a crash or a power cut while
    // locked must not take it.
    if (!_isLocked)
        saveBeforeNavigation();
    _isLocked = true;
    releaseDiary();
    notify();
}

void AppState::releaseDiary() {
    // An edit that could not be stored is the one thing kept, with the key that can store it
    // (at the next unlock or at exit): losing the person's words would be worse than holding
    // one entry a little longer.
    const bool keepOpenEntry = _currentEntry && _currentChanged;
    if (!keepOpenEntry)
        setOpenEntry(std::nullopt);
    _index.clear();
    _search.clear();
    if (!keepOpenEntry)
        _store.reset(); // closes the file and wipes the key
    PLOG() << "Locked; the diary was let go" << (keepOpenEntry ? " but for an unsaved entry" : "");
}

void AppState::checkAppLock() {
    if (!_settings.isAppLockEnabled || !_lastActivity || _settings.lockTimeoutMinutes == 0)
        return;
    const qint64 idleMs = _lastActivity->msecsTo(clock().now());
    if (idleMs > qint64(_settings.lockTimeoutMinutes) * 60'000) {
        lockApp();
    }
}

void AppState::updateActivity() {
    _lastActivity = clock().now();
}

bool AppState::isSetUp() const {
    return hasPassword() && PasswordVault::hasStoredSecrets();
}

QFuture<void> AppState::setPassword(const QString &password) {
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
        if (!_store)
            return Futures::failed<void>(PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first."))));
        openKey = _store->masterKey();
    } else if (DiaryStore::folderHoldsEncipheredDiary(QFileInfo(diaryPath()).absolutePath())) {
        // A new key beside entries enciphered under another would hide them for good.
        return Futures::failed<void>(StorageError(ErrorText(QT_TRANSLATE_NOOP(
            "Errors",
            "This folder holds a diary locked with another key; choose another folder."))));
    }
    const bool completesSetup = !record;
    const KdfParams params = _environment.keyDerivation;
    auto pending = std::make_shared<PendingKeyWork>();
    Futures::Gate gate;
    pending->work = gate.run(
        [password, openKey, params] { return PasswordVault::create(password, openKey, params); });
    // Committing is one step that either the continuation or the shutdown runs, whichever
    // comes first: a close during setup's key work must not leave settings without a key.
    pending->commit = [this, completesSetup](const PasswordVault::Created &created) {
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, completesSetup);
        try {
            openStore(created.masterKey);
        } catch (const std::exception &e) {
            // The key is stored: the next unlock opens the diary with it.
            _store.reset();
            PWARN() << "Could not open the database: " << errorText(e);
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
        notify();
    });
}

void AppState::finishPendingKeyWork() {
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
