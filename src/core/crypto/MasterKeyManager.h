#pragma once

#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <QString>

// Argon2id cost of a wrapped master key: opsLimit passes over memLimitKiB KiB of memory.
struct KdfParams {
    quint64 opsLimit = 2;
    quint64 memLimitKiB = 65536;
};

enum class PasswordCheck {
    Mismatch,
    Match,       // an Argon2id record matched
    MatchLegacy, // an old record (enciphered or plain password) matched; replace it
};

// The pure key forms behind the stored master key and the stored password record. Nothing here
// reads or writes the preferences store, and every function is thread-safe, so unlocking can run
// on a worker thread.
//
// Wrapped master key, written form (one line):
//     argon2id$m=<KiB>,t=<passes>,p=1$<Base64 of 16-byte salt>$<Base64 of 48-byte ciphertext>
// Argon2id over the password's UTF-8 gives 48 bytes: the wrapping key (0-31) and the IV (32-47)
// of the text cipher, which enciphers the Base64 text of the 32-byte master key.
// Legacy form (read only): 64 Base64 characters, the same plaintext enciphered under a key and
// IV derived from the password by plain SHA-256, which is cheap to attack.
//
// Password record, written form: a libsodium Argon2id string ("$argon2id$v=19$..."). Legacy
// records (the built-in-key form of PasswordEncryption or the bare password) are read only.
class MasterKeyManager {
public:
    static constexpr qsizetype kMasterKeySize = 32;
    static constexpr qsizetype kSaltSize = 16;
    // Bounds for the parameters read from a stored key or password record: a damaged or
    // hand-edited value must not make an unlock take hours (it cannot be cancelled) or exhaust
    // memory. Anything outside is refused as a damaged store.
    static constexpr quint64 kMinMemLimitKiB = 8;
    static constexpr quint64 kMaxMemLimitKiB = 1048576; // 1 GiB
    static constexpr quint64 kMinOpsLimit = 1;
    static constexpr quint64 kMaxOpsLimit = 10;

    // Derivation constants of the legacy wrapping.
    static constexpr const char *kLegacyKeySalt = "org.kestrel.pages.vault_seed_grit";
    static constexpr const char *kLegacyIvPrefix = "wrap_vector_a_";
    static constexpr int kLegacyRehashCount = 10000;

    // 32 bytes from the system's CSPRNG.
    static SecureBytes _generateMasterKey();

    // Legacy wrapping key: SHA-256 of the salted password, then 10000 more SHA-256 rounds.
    static SecureBytes _deriveKeyFromPassword(const QString &password);
    // Legacy wrapping IV: the first 16 bytes of SHA-256 of the prefixed password.
    static QByteArray _getIVFromPassword(const QString &password);

    // The legacy 64-character form. Never written to a store; test fixtures and migration
    // checks build old stores with it.
    static QString wrapLegacy(const SecureBytes &key, const QString &password);

    // The Argon2id form with a fresh random salt. The key must be 32 bytes. Throws CryptoError
    // when the parameters are out of bounds or the derivation fails (e.g. out of memory).
    static QString wrapMasterKey(const SecureBytes &key, const QString &password,
                                 KdfParams params = {});

    // Accepts both forms. Throws FormatError for a malformed or unsupported stored value and
    // CryptoError when the password does not open it (or what it opens is not a 32-byte key).
    static SecureBytes unwrapMasterKey(const QString &stored, const QString &password);

    // A non-empty Base64 value that is not of the Argon2id form: unwrap it, then rewrap it.
    static bool isLegacyWrappedKey(const QString &stored);

    // A new Argon2id password record, by default at libsodium's interactive cost.
    static QString hashPassword(const QString &password, KdfParams params = {});

    // Compares the typed password with a stored record in constant time where the form allows.
    // An empty record never matches. Throws FormatError for an Argon2 record whose parameters
    // are out of bounds or unreadable (a damaged store, not a wrong password).
    static PasswordCheck checkPasswordRecord(const QString &record, const QString &typed);

    // True for legacy records and for Argon2id records of another cost than the given one.
    static bool needsRehash(const QString &record, KdfParams params = {});
};
