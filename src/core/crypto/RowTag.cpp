/*
 * Computes and checks an HMAC-SHA-256 tag over a row's id and four fields, so that a change to one
 * of them shows as a mismatch. deriveKey() turns the master key into a separate tag key per
 * purpose. A RowTag is built from a tag key and holds one MAC context, which compute() restarts
 * for each row and matches() uses through compute(). Because these calls share the context, one
 * object must not be used from two threads at once.
 */
#include "crypto/RowTag.h"

#include "Error.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

namespace {

// These texts are HKDF's info input and keep the two tag keys apart although both come from one
// master key. Changing a text changes its key, so tags already made under it would no longer
// match.
constexpr char kRowInfo[] = "pennory row tag v1";
constexpr char kSummaryInfo[] = "pennory summary tag v1";

// Fetched once and never freed, like the ciphers: a static destructor could run after
// OpenSSL's own exit-time cleanup.
EVP_MAC *hmac() {
    // Runs on the first call only; a failed fetch stays null, so every later call throws too.
    static EVP_MAC *const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!mac)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "HMAC is not available.")));
    return mac;
}

// Most significant byte first whatever the machine's byte order: 258 gives six zero bytes, then 1
// and 2.
void bigEndian(quint64 value, unsigned char out[8]) {
    for (int i = 7; i >= 0; --i, value >>= 8)
        out[i] = static_cast<unsigned char>(value & 0xff);
}

} // namespace

struct RowTag::Mac {
    EVP_MAC_CTX *ctx = nullptr;
    ~Mac() { EVP_MAC_CTX_free(ctx); }
};

SecureBytes RowTag::deriveKey(const SecureBytes &masterKey, Purpose purpose) {
    const QByteArrayView info = purpose == Purpose::Row ? QByteArrayView(kRowInfo)
                                                        : QByteArrayView(kSummaryInfo);
    EVP_KDF *kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX *ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    // The context holds its own reference to the algorithm, so this one can go at once; freeing
    // null does nothing.
    EVP_KDF_free(kdf);
    if (!ctx)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "HKDF is not available.")));
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY,
                                          const_cast<unsigned char *>(masterKey.constData()),
                                          static_cast<size_t>(masterKey.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char *>(info.data()),
                                          static_cast<size_t>(info.size())),
        OSSL_PARAM_construct_end(),
    };
    SecureBytes key(kSize);
    // An empty master key is refused without running the derivation. The result is kept in `ok` so
    // that the context is freed before the throw.
    const bool ok = !masterKey.isEmpty() &&
                    EVP_KDF_derive(ctx, key.data(), static_cast<size_t>(key.size()), params) == 1;
    EVP_KDF_CTX_free(ctx);
    if (!ok)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The row tag key could not be derived.")));
    return key;
}

RowTag::RowTag(const SecureBytes &tagKey) : _mac(std::make_unique<Mac>()) {
    if (tagKey.size() != kSize)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "A row tag key must be %1 bytes."),
                                    {QString::number(kSize)}));
    _mac->ctx = EVP_MAC_CTX_new(hmac());
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    // Set once here; each tag below starts again from this key without setting it anew.
    if (!_mac->ctx || EVP_MAC_init(_mac->ctx, tagKey.constData(),
                                   static_cast<size_t>(tagKey.size()), params) != 1)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The row tag could not be set up.")));
}

// Defined here because unique_ptr needs the complete Mac to delete it.
RowTag::~RowTag() = default;

QByteArray RowTag::compute(const Fields &row) {
    EVP_MAC_CTX *ctx = _mac->ctx;
    // A null key restarts the context under the key set in the constructor and drops whatever an
    // earlier call left, even one that failed halfway.
    bool ok = EVP_MAC_init(ctx, nullptr, 0, nullptr) == 1;
    unsigned char number[8];
    bigEndian(static_cast<quint64>(row.id), number);
    ok = ok && EVP_MAC_update(ctx, number, sizeof number) == 1;
    // Each length goes in before its bytes so that field boundaries count: title "ab" with content
    // "c" feeds 2, ab, 1, c, while "a" with "bc" feeds 1, a, 2, bc. The order of the fields is
    // part of the tag too. An empty field adds just its zero length.
    for (const QByteArrayView field : {row.date, row.createdAt, row.title, row.content}) {
        bigEndian(static_cast<quint64>(field.size()), number);
        ok = ok && EVP_MAC_update(ctx, number, sizeof number) == 1;
        if (!field.isEmpty())
            ok = ok && EVP_MAC_update(ctx, reinterpret_cast<const unsigned char *>(field.data()),
                                      static_cast<size_t>(field.size())) == 1;
    }
    QByteArray tag(kSize, Qt::Uninitialized);
    size_t written = 0;
    ok = ok && EVP_MAC_final(ctx, reinterpret_cast<unsigned char *>(tag.data()), &written,
                             static_cast<size_t>(tag.size())) == 1;
    if (!ok || written != size_t(kSize))
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The row tag could not be computed.")));
    return tag;
}

bool RowTag::matches(const Fields &row, QByteArrayView tag) {
    // Must come first, since the comparison below reads kSize bytes from both sides.
    if (tag.size() != kSize)
        return false;
    const QByteArray expected = compute(row);
    // Takes the same time wherever the first differing byte is.
    return CRYPTO_memcmp(expected.constData(), tag.data(), size_t(kSize)) == 0;
}
