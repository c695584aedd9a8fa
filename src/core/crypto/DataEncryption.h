#pragma once

#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <QString>

// Enciphers one database field (an entry's title or content) under the master key.
//
// Stored forms: "" (empty stays empty); Base64(IV) ":" Base64(ciphertext) with a fresh random
// IV per value (written now); Base64(ciphertext) alone under a fixed legacy IV (read only);
// anything else is plain text from before field encryption and is read back unchanged.
// Thread-safe.
class DataEncryption {
public:
    // Throws CryptoError only when the cipher or the random source fails.
    static QString encryptData(const QString &text, const SecureBytes &key);

    // A value with ":" deciphers or throws CryptoError ("Failed to decrypt data: " + cause); a
    // value without one deciphers as the legacy form or, failing that, comes back unchanged.
    static QString decryptData(const QString &text, const SecureBytes &key);

    // Whether the text has the shape of an enciphered value. Looks at the form only.
    static bool isEncrypted(const QString &text);
    // Only the current form: Base64 of a 16-byte IV, ":", Base64 of the ciphertext.
    static bool isCurrentForm(const QString &text);

    static QByteArray _generateRandomIV();
    static QByteArray _getLegacyIV();
};
