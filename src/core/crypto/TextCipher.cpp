#include "crypto/TextCipher.h"

#include "Error.h"
#include "crypto/SecureBytes.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <climits>
#include <memory>

namespace {

ErrorText lengthFailure() {
    return ErrorText(
        QT_TRANSLATE_NOOP("Errors", "Input data length must be a multiple of cipher's block size"));
}
ErrorText padFailure() {
    return ErrorText(QT_TRANSLATE_NOOP("Errors", "Invalid or corrupted pad block"));
}

// Fetched once: an implicit fetch on every init would cost a provider lookup per field, and the
// whole diary is deciphered at load. Deliberately never freed: a static destructor could run
// after OpenSSL's own exit-time cleanup.
const EVP_CIPHER *ctrCipher(qsizetype keySize) {
    static EVP_CIPHER *const aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
    static EVP_CIPHER *const aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CTR", nullptr);
    static EVP_CIPHER *const aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr);
    const EVP_CIPHER *cipher = nullptr;
    switch (keySize) {
    case 16:
        cipher = aes128;
        break;
    case 24:
        cipher = aes192;
        break;
    case 32:
        cipher = aes256;
        break;
    default:
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cipher key must be 16, 24 or 32 bytes, not %1."),
                      {QString::number(keySize)}));
    }
    if (!cipher)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The AES-CTR cipher is not available.")));
    return cipher;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Applies the keystream in place. CTR is its own inverse, so this serves both directions.
void applyKeystream(char *buffer, qsizetype size, QByteArrayView key, QByteArrayView iv) {
    const EVP_CIPHER *cipher = ctrCipher(key.size());
    if (iv.size() != TextCipher::kIvSize)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cipher IV must be 16 bytes, not %1."),
                      {QString::number(iv.size())}));
    // Freeing the context also cleanses its key schedule.
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_EncryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char *>(key.data()),
                            reinterpret_cast<const unsigned char *>(iv.data()), nullptr) != 1)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The cipher could not be initialised.")));
    auto *bytes = reinterpret_cast<unsigned char *>(buffer);
    qsizetype done = 0;
    while (done < size) {
        const int chunk = static_cast<int>(qMin<qsizetype>(size - done, INT_MAX / 2));
        int written = 0;
        if (EVP_EncryptUpdate(ctx.get(), bytes + done, &written, bytes + done, chunk) != 1 ||
            written != chunk)
            throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "The cipher failed.")));
        done += chunk;
    }
}

// The plaintext is copied straight into the padded buffer, which is then enciphered in place.
QByteArray padAndEncrypt(const char *plain, qsizetype size, QByteArrayView key, QByteArrayView iv) {
    const qsizetype pad = TextCipher::kBlockSize - size % TextCipher::kBlockSize;
    QByteArray out(size + pad, Qt::Uninitialized);
    if (size > 0)
        memcpy(out.data(), plain, static_cast<size_t>(size));
    memset(out.data() + size, static_cast<int>(pad), static_cast<size_t>(pad));
    applyKeystream(out.data(), out.size(), key, iv);
    return out;
}

// Deciphers and strips the padding, checking it strictly: 1 to 16 bytes, all equal to their
// count. The padded plaintext is wiped on failure so that a wrong-key attempt leaves nothing.
qsizetype decryptInPlace(char *buffer, qsizetype size, QByteArrayView key, QByteArrayView iv) {
    if (size % TextCipher::kBlockSize != 0)
        throw CryptoError(lengthFailure());
    applyKeystream(buffer, size, key, iv);
    const int pad = size > 0 ? static_cast<unsigned char>(buffer[size - 1]) : 0;
    bool valid = pad > 0 && pad <= TextCipher::kBlockSize && pad <= size;
    for (qsizetype i = size - pad; valid && i < size; ++i)
        valid = static_cast<unsigned char>(buffer[i]) == pad;
    if (!valid) {
        sodium_memzero(buffer, size_t(size));
        throw CryptoError(padFailure());
    }
    return size - pad;
}

QByteArray decryptAndUnpad(QByteArrayView ciphertext, QByteArrayView key, QByteArrayView iv) {
    QByteArray out(ciphertext.data(), ciphertext.size());
    try {
        out.truncate(decryptInPlace(out.data(), out.size(), key, iv));
    } catch (...) {
        secureWipe(out);
        throw;
    }
    return out;
}

} // namespace

QByteArray TextCipher::encrypt(const QString &text, QByteArrayView key, QByteArrayView iv) {
    QByteArray utf8 = text.toUtf8();
    QByteArray out = padAndEncrypt(utf8.constData(), utf8.size(), key, iv);
    secureWipe(utf8);
    return out;
}

QString TextCipher::decrypt(QByteArrayView ciphertext, QByteArrayView key, QByteArrayView iv) {
    QByteArray plain = decryptAndUnpad(ciphertext, key, iv);
    QString text = QString::fromUtf8(plain);
    secureWipe(plain);
    return text;
}

QByteArray TextCipher::encryptBytes(QByteArrayView plaintext, QByteArrayView key,
                                    QByteArrayView iv) {
    return padAndEncrypt(plaintext.data(), plaintext.size(), key, iv);
}

QByteArray TextCipher::decryptBytes(QByteArrayView ciphertext, QByteArrayView key,
                                    QByteArrayView iv) {
    return decryptAndUnpad(ciphertext, key, iv);
}

qsizetype TextCipher::decryptInPlace(char *buffer, qsizetype size, QByteArrayView key,
                                     QByteArrayView iv) {
    return ::decryptInPlace(buffer, size, key, iv);
}
