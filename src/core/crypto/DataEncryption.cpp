#include "crypto/DataEncryption.h"

#include "BuildConfig.h"
#include "Error.h"
#include "Log.h"
#include "crypto/Base64.h"
#include "crypto/TextCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

constexpr QChar kSeparator = u':';
// Shorter Base64 texts without ":" are taken for plain words, not for legacy ciphertext.
constexpr qsizetype kMinLegacyLength = 33;

QString decryptCurrentForm(const QString &text, qsizetype colon, const SecureBytes &key) {
    if (text.indexOf(kSeparator, colon + 1) >= 0)
        throw FormatError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Invalid encrypted data format")));
    const QStringView view(text);
    const QByteArray iv = Base64::decodeOrThrow(view.first(colon));
    const QByteArray ciphertext = Base64::decodeOrThrow(view.sliced(colon + 1));
    return TextCipher::decrypt(ciphertext, key.view(), iv);
}

} // namespace

QString DataEncryption::encryptData(const QString &text, const SecureBytes &key) {
    if (text.isEmpty())
        return {};
    const QByteArray iv = _generateRandomIV();
    const QByteArray ciphertext = TextCipher::encrypt(text, key.view(), iv);
    return Base64::encode(iv) + kSeparator + Base64::encode(ciphertext);
}

QString DataEncryption::decryptData(const QString &text, const SecureBytes &key) {
    if (text.isEmpty())
        return {};
    const qsizetype colon = text.indexOf(kSeparator);
    if (colon >= 0) {
        try {
            return decryptCurrentForm(text, colon, key);
        } catch (const std::exception &e) {
            // Only the length: a value that fails here may well be plain text after all.
            PLOG() << "Encrypted data length: " << text.size();
            throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Failed to decrypt data: %1"),
                                        {errorTextOf(e)}));
        }
    }
    // No ":": either the legacy form or plain text written before fields were enciphered.
    bool ok = false;
    const QByteArray ciphertext = Base64::decode(text, &ok);
    if (!ok)
        return text;
    try {
        return TextCipher::decrypt(ciphertext, key.view(), _getLegacyIV());
    } catch (const std::exception &) {
        return text;
    }
}

bool DataEncryption::isCurrentForm(const QString &text) {
    const QStringView view(text);
    const qsizetype colon = view.indexOf(kSeparator);
    if (colon < 0 || view.indexOf(kSeparator, colon + 1) >= 0)
        return false;
    // The first half is always a 16-byte IV: a plain "Todo:Done", whose halves are Base64
    // too, must not pass for ciphertext and vanish from the diary.
    bool ok = false;
    const QByteArray iv = Base64::decode(view.first(colon), &ok);
    return ok && iv.size() == TextCipher::kIvSize && Base64::isValid(view.sliced(colon + 1));
}

bool DataEncryption::isEncrypted(const QString &text) {
    if (text.isEmpty())
        return false;
    const QStringView view(text);
    const qsizetype colon = view.indexOf(kSeparator);
    if (colon >= 0 && view.indexOf(kSeparator, colon + 1) < 0)
        return isCurrentForm(text);
    // With two or more ":" the text cannot be Base64, so this is false for it too.
    return view.size() >= kMinLegacyLength && Base64::isValid(view);
}

QByteArray DataEncryption::_generateRandomIV() {
    QByteArray iv(TextCipher::kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), static_cast<int>(iv.size())) != 1)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The random source failed to produce an IV.")));
    return iv;
}

QByteArray DataEncryption::_getLegacyIV() {
    const char *phrase = pennory::build::kLegacyDataIvPhrase;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(phrase, std::strlen(phrase), digest, &length, EVP_sha256(), nullptr) != 1)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "SHA-256 failed.")));
    return QByteArray(reinterpret_cast<const char *>(digest), TextCipher::kIvSize);
}
