/*
 * Turns a typed password into the master key and keeps the password record and the wrapped key
 * together in the preferences store. readSecrets() takes a snapshot, and unlock() works from that
 * snapshot without touching the store. What unlock() or create() returns stays in memory until the
 * caller passes it to a commit function, which gathers its changes in one Batch and hands them
 * over in a single write.
 */
#include "crypto/PasswordVault.h"

#include "Error.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {
// waitForFinished() rethrows what the worker threw, which here would replace the outcome of the
// password check, so it is dropped. A default-constructed future, as when no wrapped key is
// stored, counts as finished and returns at once.
void waitQuietly(QFuture<SecureBytes> &future) {
    try {
        future.waitForFinished();
    } catch (...) {
    }
}
} // namespace

KdfParams PasswordVault::defaultParams() {
    return KdfParams{};
}

PasswordVault::Secrets PasswordVault::readSecrets() {
    Secrets s;
    s.passwordRecord = SettingsService::getPasswordRecord();
    // An empty stored value counts as absent, so unlock() gets either no wrapped key or a text to
    // open.
    const auto wrapped = PreferencesStore::instance().getString(SettingsService::kMasterKeyKey);
    if (wrapped && !wrapped->isEmpty())
        s.wrappedKey = wrapped;
    const auto previous =
        PreferencesStore::instance().getString(SettingsService::kPreviousMasterKeyKey);
    if (previous && !previous->isEmpty())
        s.previousWrappedKey = previous;
    return s;
}

std::optional<PasswordVault::Unlocked>
PasswordVault::unlock(const Secrets &secrets, const QString &password, KdfParams params) {
    if (!secrets.passwordRecord)
        return std::nullopt;
    // Checking the record and unwrapping the key are two Argon2id runs of their own: they run
    // side by side, so an unlock costs about one. When the password turns out to be wrong the
    // unwrapping is waited for and its (failed) result dropped.
    QFuture<SecureBytes> unwrapped;
    // The worker gets its own copies of the wrapped text and the password, so it does not depend
    // on the caller's references.
    if (secrets.wrappedKey)
        unwrapped = QtConcurrent::run([wrapped = *secrets.wrappedKey, password] {
            return MasterKeyManager::unwrapMasterKey(wrapped, password);
        });
    PasswordCheck check = PasswordCheck::Mismatch;
    try {
        check = MasterKeyManager::checkPasswordRecord(*secrets.passwordRecord, password);
    } catch (...) {
        // The exception goes on only after the worker has ended, so no unwrapping outlives this
        // call.
        waitQuietly(unwrapped);
        throw;
    }
    if (check == PasswordCheck::Mismatch) {
        waitQuietly(unwrapped);
        return std::nullopt;
    }

    Unlocked result;
    bool rewrap = false;
    if (secrets.wrappedKey) {
        try {
            // Blocks until the worker is done. Qt hands over an exception not derived from
            // QException as QUnhandledException; the catch below takes the original out of it
            // again.
            result.masterKey = unwrapped.result();
        } catch (const QUnhandledException &e) {
            // The worker's own failure (a key that does not open, a damaged form) is the one
            // the caller must see.
            if (e.exception())
                std::rethrow_exception(e.exception());
            throw;
        }
        rewrap = MasterKeyManager::isLegacyWrappedKey(*secrets.wrappedKey);
    } else {
        // A store from before field encryption: the first unlock makes the key.
        result.masterKey = MasterKeyManager::_generateMasterKey();
        result.keyIsNew = true;
        rewrap = true;
    }
    // Record and key are rewritten together even if only one is out of date: with a record made at
    // 3 passes and params asking for 2, needsRehash() is true and the key is wrapped anew as well,
    // under a fresh salt. When no condition holds, `migrated` stays empty and there is nothing to
    // commit.
    if (rewrap || check == PasswordCheck::MatchLegacy ||
        MasterKeyManager::needsRehash(*secrets.passwordRecord, params)) {
        result.migrated = Secrets{
            MasterKeyManager::hashPassword(password, params),
            MasterKeyManager::wrapMasterKey(result.masterKey, password, params), std::nullopt};
    }
    return result;
}

PasswordVault::Created PasswordVault::create(const QString &password,
                                             std::optional<SecureBytes> masterKey,
                                             KdfParams params) {
    Created c;
    c.masterKey = masterKey ? std::move(*masterKey) : MasterKeyManager::_generateMasterKey();
    // Record and wrapping are two separate Argon2id runs, done one after the other, so this takes
    // about as long as both.
    c.passwordRecord = MasterKeyManager::hashPassword(password, params);
    c.wrappedKey = MasterKeyManager::wrapMasterKey(c.masterKey, password, params);
    return c;
}

void PasswordVault::commit(const QString &passwordRecord, const QString &wrappedKey,
                           bool completesSetup) {
    PreferencesStore::Batch batch;
    batch.setString(SettingsService::kPasswordKey, passwordRecord)
        .setString(SettingsService::kMasterKeyKey, wrappedKey)
        .remove(SettingsService::kPreviousMasterKeyKey);
    // Without completesSetup the stored flag is left as it is, not set to true.
    if (completesSetup)
        batch.setBool(SettingsService::kFirstRunKey, false);
    PreferencesStore::instance().write(batch);
}

void PasswordVault::commitRekey(const QString &passwordRecord, const QString &wrappedKey,
                                const QString &previousWrappedKey) {
    // Unlike commit(), this sets the previous key instead of removing it, and leaves the first-run
    // flag alone.
    PreferencesStore::instance().write(
        PreferencesStore::Batch()
            .setString(SettingsService::kPasswordKey, passwordRecord)
            .setString(SettingsService::kMasterKeyKey, wrappedKey)
            .setString(SettingsService::kPreviousMasterKeyKey, previousWrappedKey));
}

void PasswordVault::forgetPreviousKey() {
    PreferencesStore::instance().write(
        PreferencesStore::Batch().remove(SettingsService::kPreviousMasterKeyKey));
}

void PasswordVault::commitAdopted(const Secrets &secrets, const AppSettings &settings) {
    PreferencesStore::Batch batch;
    batch.setString(SettingsService::kSettingsKey, settings.toJsonText())
        .setString(SettingsService::kPasswordKey, secrets.passwordRecord.value_or(QString()))
        .setString(SettingsService::kMasterKeyKey, secrets.wrappedKey.value_or(QString()))
        .setBool(SettingsService::kFirstRunKey, false)
        .remove(SettingsService::kRowsTaggedKey);
    // A previous key left in the preferences belongs to another diary and must not stay beside the
    // adopted pair, so its absence in `secrets` means removal.
    if (secrets.previousWrappedKey)
        batch.setString(SettingsService::kPreviousMasterKeyKey, *secrets.previousWrappedKey);
    else
        batch.remove(SettingsService::kPreviousMasterKeyKey);
    PreferencesStore::instance().write(batch);
}

bool PasswordVault::hasStoredSecrets() {
    try {
        const Secrets s = readSecrets();
        return s.passwordRecord || s.wrappedKey;
    } catch (const std::exception &) {
        // Something of the wrong type is stored: the store is not empty.
        return true;
    }
}
