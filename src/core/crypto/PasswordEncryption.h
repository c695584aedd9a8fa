#pragma once

#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <QString>

// The password form that older stores kept under "app_password": the text cipher under a key
// and IV that are built into the program, so anyone with the program can read it back. It is
// kept only to read such stores; new stores keep an Argon2id record instead
// (MasterKeyManager::hashPassword). Thread-safe.
class PasswordEncryption {
public:
    // Base64 of the enciphered password; the same password always gives the same text.
    static QString encryptPassword(const QString &password);
    // Throws FormatError (not Base64) or CryptoError (not enciphered under the built-in key).
    static QString decryptPassword(const QString &stored);
    // Whether the stored text looks enciphered: Base64 longer than 16 characters.
    static bool isEncrypted(const QString &stored);

    static SecureBytes _getEncryptionKey();
    static QByteArray _getIV();
};
