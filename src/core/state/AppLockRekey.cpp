// Changing the password together with the master key: every entry enciphered anew.

#include "state/AppLock.h"

#include "Error.h"
#include "Log.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "state/EntryBook.h"
#include "state/Futures.h"
#include "state/Preferences.h"
#include "state/StoreFirst.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "storage/Transaction.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// The rows rewritten under the new key, in a transaction still open on its own connection,
// and the new password record and wrapped key that belong to them.
struct Prepared {
    PasswordVault::Created created;
    QString previousWrappedKey;
    std::shared_ptr<SqliteDatabase> db;
    // Declared after the connection it runs on, so that it ends first.
    std::shared_ptr<Transaction> transaction;
};

} // namespace

QFuture<void> AppLock::setPasswordWithNewKey(const QString &password,
                                             const std::function<void(int, int)> &progress) {
    PasswordVault::Secrets old;
    std::optional<SecureBytes> oldKey;
    QString path;
    try {
        old = PasswordVault::readSecrets();
        if (_book.holdsKey())
            oldKey = _book.store().masterKey();
        if (!old.passwordRecord || !old.wrappedKey || !oldKey)
            throw PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
        // What was typed is stored under the key it was opened with before anything moves:
        // the rewrite below then carries it over with everything else.
        storeOpenEntryFirst(_book);
        path = _book.store().path();
    } catch (const std::exception &e) {
        return Futures::failed<void>(PennoryError(errorTextOf(e)));
    }

    const bool tagsRequired = SettingsService::rowsTagged();
    const KdfParams params = _keyDerivation;
    PLOG() << "Re-enciphering every entry under a new key";
    auto report = [this, progress](int done, int total) {
        if (progress)
            QMetaObject::invokeMethod(
                this, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
    Futures::Gate gate;
    return gate
        .run([password, params, path, oldKey = *oldKey, tagsRequired, report] {
            Prepared prepared;
            prepared.created = PasswordVault::create(password, std::nullopt, params);
            prepared.previousWrappedKey = MasterKeyManager::wrapMasterKey(oldKey, password, params);
            prepared.db = std::make_shared<SqliteDatabase>(path);
            // Exclusive from the start: once every row is rewritten, nothing another
            // connection holds can stand in the way of the commit.
            prepared.transaction =
                std::make_shared<Transaction>(*prepared.db, Transaction::Kind::Exclusive);
            DiaryStore::rekeyRows(*prepared.db, oldKey, prepared.created.masterKey, tagsRequired,
                                  report);
            // The file's copy of the key goes over in the same commit as its rows: whatever a
            // crash leaves, the file's rows and its key belong together.
            DiaryKeys::write(*prepared.db, {prepared.created.passwordRecord,
                                            prepared.created.wrappedKey, std::nullopt});
            return prepared;
        })
        .then(this,
              [this, old, path](Prepared prepared) {
                  // The new key is stored before the rows under it are committed: should the
                  // store fail, the rows are rolled back and the old key still opens them.
                  // The old key goes along, under the new password, for a crash between the
                  // two writes.
                  try {
                      PasswordVault::commitRekey(prepared.created.passwordRecord,
                                                 prepared.created.wrappedKey,
                                                 prepared.previousWrappedKey);
                  } catch (...) {
                      prepared.transaction->rollback();
                      throw;
                  }
                  try {
                      prepared.transaction->commit();
                  } catch (const std::exception &e) {
                      prepared.transaction->rollback();
                      // The rows are as they were, so the old pair must be stored again.
                      PasswordVault::commit(*old.passwordRecord, *old.wrappedKey);
                      throw;
                  }
                  prepared.transaction.reset();
                  // A lock while the rows were rewritten let go of the diary; the next unlock
                  // opens it with the new key.
                  if (_book.holdsKey() && _book.store().path() == path)
                      _book.store().useKey(prepared.created.masterKey);
                  PLOG() << "Every entry is now enciphered under the new key";
                  try {
                      PasswordVault::forgetPreviousKey();
                  } catch (const std::exception &e) {
                      // The next unlock drops it.
                      PWARN() << "Could not drop the previous key: " << errorText(e);
                  }
                  return prepared.db;
              })
        .then(QtFuture::Launch::Async,
              [](const std::shared_ptr<SqliteDatabase> &db) {
                  // The old ciphertexts must not linger in free pages, where the old key
                  // would still read them.
                  try {
                      db->exec(QStringLiteral("VACUUM"));
                  } catch (const StorageError &e) {
                      PWARN() << "Could not reclaim the free pages after re-keying: "
                              << e.message();
                  }
              })
        .then(this, [this] { emit changed(); });
}

void AppLock::resolveInterruptedRekey(const PasswordVault::Secrets &secrets,
                                      const QString &password, const QString &path,
                                      const QDate &openDay, DiaryLoader::Tags tags,
                                      PasswordVault::Unlocked &unlocked,
                                      DiaryLoader::Result &diary) {
    if (!secrets.previousWrappedKey || diary.unreadable == 0 || !diary.entries.isEmpty())
        return;
    SecureBytes previous;
    try {
        previous = MasterKeyManager::unwrapMasterKey(*secrets.previousWrappedKey, password);
    } catch (const PennoryError &e) {
        PLOG() << "The previous key does not open: " << e.message();
        return;
    }
    DiaryLoader::Result underPrevious = DiaryLoader::load(path, previous, openDay, tags);
    if (underPrevious.entries.isEmpty())
        return;
    PLOG() << "The last change of key did not reach its end; the diary keeps the key it is under";
    const QString record = unlocked.migrated && unlocked.migrated->passwordRecord
                               ? *unlocked.migrated->passwordRecord
                               : secrets.passwordRecord.value_or(QString());
    unlocked.masterKey = std::move(previous);
    unlocked.migrated = PasswordVault::Secrets{record, *secrets.previousWrappedKey, std::nullopt};
    diary = std::move(underPrevious);
}
