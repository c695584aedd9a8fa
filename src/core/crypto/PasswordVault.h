#pragma once

#include "crypto/MasterKeyManager.h"
#include "crypto/SecureBytes.h"
#include "models/AppSettings.h"

#include <QString>
#include <optional>

// The password record and the wrapped master key, always read and written as a pair.
//
// The key work (Argon2id) is split from the store access so that it can run on a worker thread:
// readSecrets() and commit() run on the UI thread, unlock() and create() anywhere.
class PasswordVault {
public:
    struct Secrets {
        std::optional<QString> passwordRecord;
        std::optional<QString> wrappedKey;
        // Left by a re-key that did not get to its end (see commitRekey).
        std::optional<QString> previousWrappedKey;
        bool operator==(const Secrets &) const = default;
    };

    // What checking a typed password found. When the store held a legacy form, the two new
    // forms to write back are ready in `migrated`.
    struct Unlocked {
        SecureBytes masterKey;
        std::optional<Secrets> migrated;
        // The store had a password but no wrapped key, so the key was made just now: it exists
        // only in memory until `migrated` has been committed.
        bool keyIsNew = false;
    };

    // A fresh pair for a password: a new record and the master key wrapped under it.
    struct Created {
        SecureBytes masterKey;
        QString passwordRecord;
        QString wrappedKey;
    };

    static Secrets readSecrets();
    // A password record or a wrapped key is stored: setup got as far as its key step.
    static bool hasStoredSecrets();

    // Absent when no record is stored or the password does not match it. Throws
    // CryptoError/FormatError when the password matches the record but the stored key does not
    // open (a damaged store): the caller must not create a new key over it.
    static std::optional<Unlocked> unlock(const Secrets &secrets, const QString &password,
                                          KdfParams params = {});

    // A new master key when none is given (setup), else the given one re-wrapped (a change of
    // password).
    static Created create(const QString &password, std::optional<SecureBytes> masterKey,
                          KdfParams params = {});

    // One atomic preferences write of both values (and, when setup ends with it, the first-run
    // flag); any previous key is dropped. Throws StorageError and changes nothing when it fails.
    static void commit(const QString &passwordRecord, const QString &wrappedKey,
                       bool completesSetup = false);
    // The same for a re-key, before its rows are committed: the key they are under until then
    // is kept beside the new one, wrapped under the new password, so that whichever of the two
    // the file holds after a crash, the new password opens it.
    static void commitRekey(const QString &passwordRecord, const QString &wrappedKey,
                            const QString &previousWrappedKey);
    // Once the rows are committed under the new key. Throws StorageError.
    static void forgetPreviousKey();
    // Setup from a diary.db that carries its key: the file's values, the settings naming its
    // folder and the end of the first run, in one atomic write. What the preferences held of
    // another diary goes, the mark that its rows are all tagged with it. Throws StorageError
    // and changes nothing when it fails.
    static void commitAdopted(const Secrets &secrets, const AppSettings &settings);

    // Key-derivation cost for new password records and wrapped keys.
    static KdfParams defaultParams();
};
