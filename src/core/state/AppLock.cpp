// Unlocking, locking and the activity that keeps the diary open.

#include "state/AppLock.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"
#include "services/SettingsService.h"
#include "state/EntryBook.h"
#include "state/Futures.h"
#include "state/Preferences.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryLock.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QString AppLock::maskPassword(const std::optional<QString> &password) {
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

QFuture<bool> AppLock::verifyPassword(const QString &password) {
    PasswordVault::Secrets secrets;
    PasswordVault::Secrets fileSecrets;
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
        PLOG() << "Entered: \"" << maskPassword(password) << "\"";
        path = _preferences.diaryPath();
        // Without a record in the preferences only a diary that carries its key can open, and
        // no file is made where there is none.
        if (!secrets.passwordRecord && !QFileInfo::exists(path))
            return Futures::finished(false);
        // The file is made ready, and held against other processes, before the worker reads
        // it; the lock of a store still open on it (an unstored edit kept over a lock) serves.
        lock = _book.holdsKey() && _book.store().path() == path ? _book.store().lock()
                                                                : DiaryStore::prepare(path);
        try {
            fileSecrets = DiaryKeys::readFile(path);
        } catch (const StorageError &e) {
            // The preferences' copy may still open it (and reading the rows salvages them).
            PWARN() << "Could not read the key the diary carries: " << e.message();
        }
        PLOG() << "The diary carries its key: "
               << (DiaryKeys::opensWithPassword(fileSecrets) ? "yes" : "no");
        if (!secrets.passwordRecord && !DiaryKeys::opensWithPassword(fileSecrets))
            return Futures::finished(false);
    } catch (const std::exception &e) {
        PWARN() << "Could not open the diary: " << errorText(e);
        return Futures::failed<bool>(cannotOpen(errorTextOf(e)));
    }

    // The key work and reading the whole diary both take long enough to freeze the window:
    // they run on a worker with a connection of its own. Nothing is written there: the new
    // forms are committed on this thread first, and only then are old rows re-enciphered.
    struct Opened : OpenedCopy {
        bool sealed = false;
    };
    using MaybeOpened = std::optional<Opened>;
    const KdfParams params = _keyDerivation;
    const QDate today = _clock.todayMidnight().date();
    const QString language = _preferences.settings().languageCode.value_or(QString());
    const DiaryLoader::Tags tags = Preferences::storedTags();
    const std::optional<KnownKey> known = takeAdoptedKey(password);
    Futures::Gate gate;
    return _workers
        .track(gate.run([=]() -> MaybeOpened {
            auto copy =
                openEitherCopy(secrets, fileSecrets, password, params, path, today, tags, known);
            if (!copy)
                return std::nullopt;
            DateFormats::prepareLanguage(language);
            return Opened{std::move(*copy)};
        }))
        .then(this,
              [this, secrets, fileSecrets, lock](MaybeOpened opened) {
                  if (!opened)
                      return opened;
                  // The preferences first, then the file: a crash between the two writes
                  // leaves two copies that both open with this password.
                  const bool commitPreferences =
                      opened->fromFile ? opened->readsDiary && !(secrets == opened->kept)
                                       : opened->unlocked.migrated.has_value();
                  bool preferencesInLine = !opened->fromFile || !commitPreferences;
                  if (commitPreferences) {
                      try {
                          PasswordVault::commit(*opened->kept.passwordRecord,
                                                *opened->kept.wrappedKey);
                          preferencesInLine = true;
                          PLOG() << (opened->fromFile
                                         ? "Stored password and key taken from the diary file"
                                         : "Stored password and key rewritten in the current "
                                           "forms");
                      } catch (const std::exception &e) {
                          // A key made just now that cannot be stored would be lost at exit,
                          // and with it everything written under it: no unlock then.
                          if (opened->unlocked.keyIsNew)
                              throw;
                          // The old forms still open the same key; the next unlock tries again.
                          PWARN() << "Could not rewrite the stored password and key: "
                                  << errorText(e);
                          opened->diary.weakRows.clear();
                          preferencesInLine = false;
                      }
                  }
                  if (opened->readsDiary && preferencesInLine && !(fileSecrets == opened->kept)) {
                      try {
                          storeKeysInDiary(opened->kept, lock);
                          PLOG() << "The diary file carries the stored password and key anew";
                      } catch (const std::exception &e) {
                          // The preferences open it; the next unlock tries again.
                          PWARN() << "Could not store the key in the diary file: " << errorText(e);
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
        .then(
            this,
            [this, tags, secrets, lock](MaybeOpened opened) {
                if (!opened)
                    return false;
                // A re-key that got to its end but not to dropping the key before it.
                if (secrets.previousWrappedKey && !opened->unlocked.migrated && !opened->fromFile) {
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
                _book.open(opened->unlocked.masterKey, lock);
                PLOG() << "Loaded " << opened->diary.entries.size() << " entries from database";
                const QString damagedCopy = opened->diary.damagedCopy;
                const int unreadable = opened->diary.lostUncounted ? -1 : opened->diary.unreadable;
                _book.take(std::move(opened->diary));
                finishUnlock();
                // Once, now: the next unlock reads the rebuilt file and finds nothing amiss.
                if (!damagedCopy.isEmpty())
                    emit errorReported(_preferences.l10n().diaryDamaged(unreadable, damagedCopy));
                else if (unreadable > 0)
                    emit errorReported(_preferences.l10n().entriesUnreadable(unreadable));
                return true;
            })
        .onFailed(this, [](const std::exception &e) -> bool {
            PWARN() << "Could not open the diary: " << errorText(e);
            throw cannotOpen(errorTextOf(e));
        });
}

AppLock::AppLock(const Clock &clock, KdfParams keyDerivation, Preferences &preferences,
                 EntryBook &book, QObject *parent)
    : QObject(parent), _clock(clock), _keyDerivation(keyDerivation), _preferences(preferences),
      _book(book) {}

void AppLock::finishUnlock() {
    _book.loadEntryForDate(_clock.todayMidnight());
    _isAuthenticated = true;
    _lastActivity = _clock.now();
    emit changed();
    emit unlocked();
}

void AppLock::unlock() {
    _isLocked = false;
    _isAuthenticated = true;
    _lastActivity = _clock.now();
    emit changed();
}

void AppLock::lock() {
    _adopted.reset();
    // What was typed last is stored before anything is let go: a crash or a power cut while
    // locked must not take it.
    if (!_isLocked)
        _book.saveBeforeNavigation();
    _isLocked = true;
    _book.release();
    emit changed();
}

void AppLock::checkAppLock() {
    const AppSettings &settings = _preferences.settings();
    if (!settings.isAppLockEnabled || !_lastActivity || settings.lockTimeoutMinutes == 0)
        return;
    const qint64 idleMs = _lastActivity->msecsTo(_clock.now());
    if (idleMs > qint64(settings.lockTimeoutMinutes) * 60'000)
        lock();
}

void AppLock::updateActivity() {
    _lastActivity = _clock.now();
}

void AppLock::forget() {
    _adopted.reset();
    _isAuthenticated = false;
    _isLocked = false;
}

bool AppLock::isSetUp() const {
    return _preferences.namesDataDirectory() && PasswordVault::hasStoredSecrets();
}
