#include "crypto/PasswordEncryption.h"

#include "BuildConfig.h"
#include "Error.h"
#include "crypto/Base64.h"
#include "crypto/TextCipher.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

SecureBytes sha256(const char *phrase) {
    SecureBytes digest(32);
    if (EVP_Digest(phrase, std::strlen(phrase), digest.data(), nullptr, EVP_sha256(), nullptr) != 1)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "SHA-256 failed.")));
    return digest;
}

// Texts this short are taken for a plain password, even when they happen to be Base64.
constexpr qsizetype kMaxPlainLength = 16;

} // namespace

QString PasswordEncryption::encryptPassword(const QString &password) {
    return Base64::encode(TextCipher::encrypt(password, _getEncryptionKey().view(), _getIV()));
}

QString PasswordEncryption::decryptPassword(const QString &stored) {
    const QByteArray ciphertext = Base64::decodeOrThrow(stored);
    return TextCipher::decrypt(ciphertext, _getEncryptionKey().view(), _getIV());
}

bool PasswordEncryption::isEncrypted(const QString &stored) {
    // Strict Base64 already rules out the empty text and any space.
    return stored.size() > kMaxPlainLength && Base64::isValid(stored);
}

SecureBytes PasswordEncryption::_getEncryptionKey() {
    return sha256(pennory::build::kPasswordKeyPhrase);
}

QByteArray PasswordEncryption::_getIV() {
    return sha256(pennory::build::kPasswordIvPhrase)
        .view()
        .first(TextCipher::kIvSize)
        .toByteArray();
}
