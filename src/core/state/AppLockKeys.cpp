// The two copies of the key material: the preferences' and the one the diary file carries.

#include "state/AppLock.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "platform/PreferencesStore.h"
#include "state/EntryBook.h"
#include "state/Futures.h"
#include "state/Preferences.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryLock.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <exception>
#include <sodium.h>

namespace {

// Length in bytes of both the random key and the hash made with it; it lies within the 16 to 64
// bytes that crypto_generichash accepts for each.
constexpr qsizetype kProofSize = 32;

// A keyed hash of the password: tells the same password again without keeping it, and, its
// key being random and in memory only, gives nothing to guess the password against.
void proveOf(const QString &password, const SecureBytes &key, SecureBytes &proof) {
    QByteArray utf8 = password.toUtf8();
    crypto_generichash(proof.data(), size_t(proof.size()),
                       reinterpret_cast<const unsigned char *>(utf8.constData()),
                       size_t(utf8.size()), key.constData(), size_t(key.size()));
    // The UTF-8 buffer is a plain copy of the password made here, so it is wiped once hashed.
    secureWipe(utf8);
}

} // namespace

// Each candidate goes through the same steps: get its key, load the diary with it, settle a re-key
// that was cut off, then judge whether the key reads anything. Say the preferences' copy opens but
// finds no entries and 12 unreadable rows: it is set aside and the file's copy is tried, which
// wins if it reads entries.
std::optional<AppLock::OpenedCopy>
AppLock::openEitherCopy(const PasswordVault::Secrets &preferences,
                        const PasswordVault::Secrets &file, const QString &password,
                        KdfParams params, const QString &path, const QDate &openDay,
                        DiaryLoader::Tags tags, const std::optional<KnownKey> &known) {
    struct Candidate {
        // Points at the caller's arguments, which outlive the list.
        const PasswordVault::Secrets *secrets;
        bool fromFile;
    };
    QList<Candidate> candidates;
    // With no record here and no usable copy in the file, the list stays empty and the result is
    // absent, as for a wrong password.
    if (preferences.passwordRecord)
        candidates.append({&preferences, false});
    // Alike in the usual case: one key derivation, as before the file carried a copy.
    if (DiaryKeys::opensWithPassword(file) && !(file == preferences))
        candidates.append({&file, true});

    std::optional<OpenedCopy> firstOpened;
    std::exception_ptr firstFailure;
    for (const Candidate &candidate : candidates) {
        std::optional<PasswordVault::Unlocked> unlocked;
        try {
            // The known key skips the derivation only for identical key material. Nothing is
            // marked as migrated, because adoptDiary() already put any migrated pair into these
            // secrets.
            if (known && known->secrets == *candidate.secrets)
                unlocked = PasswordVault::Unlocked{known->masterKey, std::nullopt, false};
            else
                unlocked = PasswordVault::unlock(*candidate.secrets, password, params);
        } catch (const PennoryError &e) {
            // The record matched but its key does not open: a damaged copy, which the other
            // one may make up for.
            PWARN() << "A stored copy of the key does not open: " << e.message();
            // When both copies are damaged, the error of the first one tried is reported.
            if (!firstFailure)
                firstFailure = std::current_exception();
            continue;
        }
        // A mismatch on one copy does not end the search: a password change cut off between its
        // two writes leaves copies that open with different passwords.
        if (!unlocked)
            continue;
        OpenedCopy opened{std::move(*unlocked), {}, {}, candidate.fromFile, false};
        // Loading happens outside the try block, so an exception here ends the whole call instead
        // of moving on to the other copy.
        opened.diary = DiaryLoader::load(path, opened.unlocked.masterKey, openDay, tags, 0,
                                         DiaryLoader::OnDamage::Salvage);
        // Must come before the lines below: it may replace the key, the migrated pair and the
        // diary that they read.
        resolveInterruptedRekey(*candidate.secrets, password, path, openDay, tags, opened.unlocked,
                                opened.diary);
        const PasswordVault::Secrets &current =
            opened.unlocked.migrated ? *opened.unlocked.migrated : *candidate.secrets;
        opened.kept = {current.passwordRecord, current.wrappedKey, std::nullopt};
        // An empty diary counts as read: 0 entries with 0 unreadable rows gives true, as does 3
        // entries with 2 unreadable, while 0 entries with 5 unreadable gives false.
        opened.readsDiary = !opened.diary.entries.isEmpty() || opened.diary.unreadable == 0;
        if (opened.readsDiary)
            return opened;
        if (!firstOpened)
            firstOpened = std::move(opened);
    }
    // If one copy is damaged and the password does not match the other, the damage is reported
    // rather than a wrong password.
    if (!firstOpened && firstFailure)
        std::rethrow_exception(firstFailure);
    return firstOpened;
}

void AppLock::storeKeysInDiary(const PasswordVault::Secrets &secrets,
                               const std::shared_ptr<DiaryLock> &held) {
    const QString path = _preferences.diaryPath();
    // The path is compared because the open book may belong to a different file than the one the
    // preferences name now.
    if (_book.holdsKey() && _book.store().path() == path) {
        DiaryKeys::write(_book.store().database(), secrets);
        return;
    }
    // A held lock for another path does not count. The lock is declared before the connection, so
    // the connection closes first.
    const std::shared_ptr<DiaryLock> lock =
        held && held->isHeld() && held->databasePath() == path ? held : DiaryStore::prepare(path);
    SqliteDatabase db(path);
    DiaryKeys::write(db, secrets);
}

void AppLock::keepKeyWithOpenDiary() {
    const PasswordVault::Secrets secrets = PasswordVault::readSecrets();
    if (!_book.holdsKey() || !DiaryKeys::opensWithPassword(secrets))
        throw StorageError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The key of the open diary could not be read.")));
    SqliteDatabase &db = _book.store().database();
    // Matching copies cause no write.
    if (!(DiaryKeys::read(db) == secrets))
        DiaryKeys::write(db, secrets);
}

QFuture<bool> AppLock::adoptDiary(const QString &folder, const QString &password) {
    const QString target = QDir::cleanPath(folder);
    const QString path = DiaryStore::pathFor(target);
    PasswordVault::Secrets found;
    try {
        if (target.isEmpty() || !QFileInfo::exists(path))
            throw PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "This folder holds no diary (diary.db).")));
        found = DiaryKeys::readFile(path);
        if (!DiaryKeys::opensWithPassword(found))
            throw PennoryError(ErrorText(
                QT_TRANSLATE_NOOP("Errors",
                                  "This diary.db does not carry its key: it opens only together "
                                  "with the preferences file it was set up with, copied to %1."),
                {QDir::toNativeSeparators(PreferencesStore::instance().filePath())}));
    } catch (const std::exception &e) {
        PWARN() << "Could not take the chosen folder's diary: " << errorText(e);
        return Futures::failed<bool>(PennoryError(errorTextOf(e)));
    }

    PLOG() << "Checking the password against the key the chosen folder's diary carries";
    const KdfParams params = _keyDerivation;
    Futures::Gate gate;
    // The worker gets copies of what it needs and does only the key derivation; settings and
    // members are touched in the continuation, on this object's thread.
    return _workers
        .track(gate.run([found, password, params]() -> std::optional<KnownKey> {
            auto unlocked = PasswordVault::unlock(found, password, params);
            // A key made just now (a record without a wrapped key) would not be the one the
            // rows are under.
            if (!unlocked || unlocked->keyIsNew)
                return std::nullopt;
            KnownKey opened{unlocked->migrated ? *unlocked->migrated : found,
                            std::move(unlocked->masterKey)};
            // Kept so that resolveInterruptedRekey() can still try the previous key at the unlock
            // that follows; without it, that check returns at once.
            opened.secrets.previousWrappedKey = found.previousWrappedKey;
            return opened;
        }))
        .then(this,
              [this, target, password](std::optional<KnownKey> opened) {
                  if (!opened) {
                      PLOG() << "The password does not open the chosen folder's diary";
                      return false;
                  }
                  AppSettings settings =
                      _preferences.settings().copyWith({.dataDirectory = target});
                  // Compared before the new settings are stored. Choosing the same folder again
                  // keeps its backup date and backup folder.
                  if (QDir::cleanPath(_preferences.settings().dataDirectory) != target) {
                      // Another diary: the day's copy of the one before is not its copy, and
                      // a backup folder chosen for that one would mix the two diaries' days.
                      settings.lastBackupDate.reset();
                      settings.backupFolder.reset();
                  }
                  // Stored before anything in memory changes: if this throws, the settings in use
                  // and the adopted key stay as they were, and the future fails.
                  PasswordVault::commitAdopted(opened->secrets, settings);
                  _preferences.assumeStored(settings);
                  PLOG() << "Set up from the key the chosen folder's diary carries";
                  Adopted adopted{std::move(*opened), SecureBytes(kProofSize),
                                  SecureBytes(kProofSize)};
                  randombytes_buf(adopted.proofKey.data(), size_t(kProofSize));
                  proveOf(password, adopted.proofKey, adopted.proof);
                  _adopted = std::move(adopted);
                  emit changed();
                  return true;
              })
        .onFailed(this, [](const std::exception &e) -> bool {
            PWARN() << "Could not take the chosen folder's diary: " << errorText(e);
            throw PennoryError(errorTextOf(e));
        });
}

// The adopted key is removed before the password is compared, so a different password discards it
// too and the unlock then derives its key in full.
std::optional<AppLock::KnownKey> AppLock::takeAdoptedKey(const QString &password) {
    if (!_adopted)
        return std::nullopt;
    Adopted adopted = std::move(*_adopted);
    _adopted.reset();
    SecureBytes proof(kProofSize);
    proveOf(password, adopted.proofKey, proof);
    if (!(proof == adopted.proof))
        return std::nullopt;
    return std::move(adopted.key);
}
