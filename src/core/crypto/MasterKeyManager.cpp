/*
 * Wraps the diary's master key under a password and reads it back, and makes and checks the record
 * that tells whether a typed password is right. unwrapMasterKey picks the path by the stored
 * text's prefix: "argon2id$" goes through a cost check, Argon2id and the cipher, and other
 * non-empty text is read as the legacy form, with key and IV from SHA-256. Both paths end in
 * decipherKey, which takes the plaintext as the Base64 of the key and checks its length. Password
 * records follow the same pattern: libsodium's own string form, or a legacy record compared
 * directly. Costs read from stored text are checked against the limits before the derivation runs.
 */
#include "crypto/MasterKeyManager.h"

#include "Error.h"
#include "crypto/Base64.h"
#include "crypto/PasswordEncryption.h"
#include "crypto/TextCipher.h"

#include <QList>
#include <openssl/evp.h>
#include <sodium.h>

#include <memory>
#include <optional>

namespace {

// "$" is not in either Base64 alphabet, so a legacy wrapped key can never start with this prefix,
// and the prefix alone decides between the two forms.
constexpr QLatin1StringView kFormPrefix("argon2id$");
constexpr QLatin1StringView kRecordPrefix("$argon2");
// 32 key bytes encode to 44 characters (11 groups of 4), and padding to the next multiple of 16
// gives 48.
constexpr qsizetype kWrappedCiphertextSize = 48; // 44 Base64 characters, padded
constexpr qsizetype kSha256Size = 32;

ErrorText wrongPasswordMessage() {
    return ErrorText(
        QT_TRANSLATE_NOOP("Errors", "The password does not open the stored master key."));
}

// The static runs sodium_init once, even when several threads arrive together. A failure is
// remembered too, so later calls throw as well.
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw CryptoError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The cryptography library could not be initialised.")));
}

// A QByteArray that is wiped when it goes out of scope, for passwords and plaintexts that must
// pass through Qt or OpenSSL calls as QByteArray.
struct WipedBytes {
    QByteArray bytes;
    ~WipedBytes() { secureWipe(bytes); }
};

// Both ends of each range are allowed. wrapMasterKey applies the same test as the readers, so a
// key is not written with a cost that would be refused on reading.
bool kdfParamsInBounds(const KdfParams &p) {
    return p.memLimitKiB >= MasterKeyManager::kMinMemLimitKiB &&
           p.memLimitKiB <= MasterKeyManager::kMaxMemLimitKiB &&
           p.opsLimit >= MasterKeyManager::kMinOpsLimit &&
           p.opsLimit <= MasterKeyManager::kMaxOpsLimit;
}

// The salt's length is not passed on: libsodium reads a fixed crypto_pwhash_SALTBYTES from the
// pointer, so callers must check or make the salt at full size first. The memory limit is kept in
// KiB and libsodium takes bytes, hence the factor 1024.
SecureBytes argon2id(const QString &password, QByteArrayView salt, const KdfParams &params,
                     qsizetype outputSize) {
    ensureSodium();
    const WipedBytes utf8{password.toUtf8()};
    SecureBytes out(outputSize);
    if (crypto_pwhash(out.data(), static_cast<unsigned long long>(out.size()),
                      utf8.bytes.constData(), static_cast<unsigned long long>(utf8.bytes.size()),
                      reinterpret_cast<const unsigned char *>(salt.data()), params.opsLimit,
                      static_cast<size_t>(params.memLimitKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw CryptoError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Key derivation failed (not enough memory?).")));
    return out;
}

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

// One context and one fetched digest serve all 10001 rounds of the legacy derivation; the
// one-shot helpers would look the algorithm up again on every round.
class Sha256 {
public:
    Sha256() : _ctx(EVP_MD_CTX_new()) {
        // Fetched once and shared by all Sha256 objects, then kept for the life of the process.
        // The context belongs to the object, so one object must not be used by two threads at
        // once.
        static EVP_MD *const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        _md = md;
        if (!_ctx || !_md)
            throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "SHA-256 is not available.")));
    }
    // `out` needs 32 bytes and may be the same buffer as `data`: the input is taken in by the
    // update before the final step writes. The legacy derivation relies on this. The init call
    // resets the context, so one object can digest again and again.
    void digest(const void *data, size_t size, unsigned char *out) {
        if (EVP_DigestInit_ex2(_ctx.get(), _md, nullptr) != 1 ||
            EVP_DigestUpdate(_ctx.get(), data, size) != 1 ||
            EVP_DigestFinal_ex(_ctx.get(), out, nullptr) != 1)
            throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "SHA-256 failed.")));
    }

private:
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> _ctx;
    const EVP_MD *_md = nullptr;
};

SecureBytes sha256OfPrefixed(const char *prefix, const QString &password) {
    const WipedBytes input{(QLatin1StringView(prefix) + password).toUtf8()};
    SecureBytes digest(kSha256Size);
    Sha256().digest(input.bytes.constData(), static_cast<size_t>(input.bytes.size()),
                    digest.data());
    return digest;
}

// The plaintext of both forms is the Base64 text of the key.
QByteArray encipherKey(const SecureBytes &key, QByteArrayView wrapKey, QByteArrayView iv) {
    // Straight from the key's own buffer: a temporary copy of the raw key would be freed
    // without being wiped.
    const WipedBytes keyText{
        QByteArray::fromRawData(key.view().data(), key.view().size()).toBase64()};
    return TextCipher::encryptBytes(keyText.bytes, wrapKey, iv);
}

// A wrong password gives a wrong wrap key, which shows either as a cipher failure or as output
// that is not Base64; both are reported as a wrong password.
SecureBytes decipherKey(QByteArrayView ciphertext, QByteArrayView wrapKey, QByteArrayView iv) {
    WipedBytes keyText;
    try {
        keyText.bytes = TextCipher::decryptBytes(ciphertext, wrapKey, iv);
    } catch (const CryptoError &) {
        throw CryptoError(wrongPasswordMessage());
    }
    // Bytes above 0x7f become characters that Base64 rejects, as they should.
    QString text = QString::fromLatin1(keyText.bytes);
    bool ok = false;
    WipedBytes raw{Base64::decode(text, &ok)};
    // Wiped before the checks below, so the key's text is cleared on the throwing paths as well.
    secureWipe(text);
    if (!ok)
        throw CryptoError(wrongPasswordMessage());
    // Text that decodes cleanly to another length is not put down to the password; the message
    // names both sizes instead.
    if (raw.bytes.size() != MasterKeyManager::kMasterKeySize)
        throw CryptoError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The stored master key opens to %1 bytes instead of %2."),
            {QString::number(raw.bytes.size()),
             QString::number(MasterKeyManager::kMasterKeySize)}));
    return SecureBytes(raw.bytes);
}

FormatError malformedForm() {
    return FormatError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "The stored master key is damaged or of an unknown form.")));
}

// A decimal number as written by wrapMasterKey: digits only, no sign, no leading zero.
bool parseNumber(QStringView text, quint64 &value) {
    // Ten digits at most, so the value stays below 10,000,000,000 and cannot overflow 64 bits. "0"
    // is read, "07" is not. Whether the number is sensible is left to the bounds check.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<quint64>(c.unicode() - u'0');
    }
    return true;
}

struct Cost {
    quint64 m = 0, t = 0, p = 0;
};

// "m=<KiB>,t=<passes>,p=<lanes>", in exactly that order; absent when it does not read.
std::optional<Cost> parseCost(QStringView text) {
    // split keeps empty fields, so a trailing comma makes four fields and is refused.
    // "m=65536,t=3,p=1" gives m = 65536, t = 3 and p = 1 once the two-character labels are cut
    // off.
    const auto fields = text.split(u',');
    Cost c;
    if (fields.size() != 3 || !fields[0].startsWith(u"m=") || !fields[1].startsWith(u"t=") ||
        !fields[2].startsWith(u"p=") || !parseNumber(fields[0].sliced(2), c.m) ||
        !parseNumber(fields[1].sliced(2), c.t) || !parseNumber(fields[2].sliced(2), c.p))
        return std::nullopt;
    return c;
}

bool costInBounds(const Cost &c) {
    // KdfParams takes the passes first and the memory second, the reverse of the text's order. One
    // lane is required because crypto_pwhash has no lane parameter and computes with one.
    return c.p == 1 && kdfParamsInBounds(KdfParams{c.t, c.m});
}

QString costText(const Cost &c) {
    return QStringLiteral("m=%1, t=%2, p=%3").arg(c.m).arg(c.t).arg(c.p);
}

// Text that does not read as a cost is a damaged form; a cost that reads but lies outside the
// limits gets its own message showing the numbers.
KdfParams parseKdfParams(QStringView text) {
    const std::optional<Cost> cost = parseCost(text);
    if (!cost)
        throw malformedForm();
    if (!costInBounds(*cost))
        throw FormatError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The stored master key uses unsupported parameters (%1)."),
            {costText(*cost)}));
    return KdfParams{cost->t, cost->m};
}

SecureBytes unwrapArgon2(const QString &stored, const QString &password) {
    // Four parts: the name, the cost, the salt and the ciphertext. The name is not looked at
    // again, since unwrapMasterKey has already matched the prefix.
    const auto parts = QStringView(stored).split(u'$');
    if (parts.size() != 4)
        throw malformedForm();
    const KdfParams params = parseKdfParams(parts[1]);
    bool saltOk = false, ciphertextOk = false;
    const QByteArray salt = Base64::decode(parts[2], &saltOk);
    const QByteArray ciphertext = Base64::decode(parts[3], &ciphertextOk);
    // Checked before the slow derivation. A short salt would be read past its end, and a
    // ciphertext of another length would otherwise come out as a wrong password rather than as
    // damage.
    if (!saltOk || !ciphertextOk || salt.size() != MasterKeyManager::kSaltSize ||
        ciphertext.size() != kWrappedCiphertextSize)
        throw malformedForm();
    // One derivation yields both secrets: the first kMasterKeySize bytes are the wrap key, the
    // rest the IV. wrapMasterKey must split them the same way. `all` only views this buffer, which
    // has to outlive it.
    const SecureBytes derived =
        argon2id(password, salt, params, MasterKeyManager::kMasterKeySize + TextCipher::kIvSize);
    const QByteArrayView all = derived.view();
    return decipherKey(ciphertext, all.first(MasterKeyManager::kMasterKeySize),
                       all.sliced(MasterKeyManager::kMasterKeySize));
}

SecureBytes unwrapLegacy(const QString &stored, const QString &password) {
    bool ok = false;
    const QByteArray ciphertext = Base64::decode(stored, &ok);
    if (!ok)
        throw malformedForm();
    const WipedBytes iv{MasterKeyManager::_getIVFromPassword(password)};
    // The derived key is a temporary that lives until the whole call returns, so its view stays
    // valid inside decipherKey.
    return decipherKey(ciphertext, MasterKeyManager::_deriveKeyFromPassword(password).view(),
                       iv.bytes);
}

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>": the cost is checked before
// libsodium is asked to pay it.
void requireRecordParamsInBounds(const QString &record) {
    const auto parts = QStringView(record).split(u'$');
    // The text starts with "$", so part 0 is empty, part 1 is the algorithm, and the cost is part
    // 2, or part 3 when a version such as "v=19" stands before it.
    qsizetype i = 2;
    if (i < parts.size() && parts[i].startsWith(u"v="))
        ++i;
    const std::optional<Cost> cost =
        parts.size() >= 5 && i < parts.size() ? parseCost(parts[i]) : std::nullopt;
    if (!cost)
        throw FormatError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The stored password record is damaged.")));
    if (!costInBounds(*cost))
        throw FormatError(ErrorText(
            QT_TRANSLATE_NOOP("Errors",
                              "The stored password record asks for an unsupported cost (%1)."),
            {costText(*cost)}));
}

// Equal lengths are compared in constant time; a different length says only that.
bool sameSecret(const QString &a, const QString &b) {
    const WipedBytes x{a.toUtf8()}, y{b.toUtf8()};
    return x.bytes.size() == y.bytes.size() &&
           (x.bytes.isEmpty() || sodium_memcmp(x.bytes.constData(), y.bytes.constData(),
                                               static_cast<size_t>(x.bytes.size())) == 0);
}

} // namespace

SecureBytes MasterKeyManager::_generateMasterKey() {
    ensureSodium();
    SecureBytes key(kMasterKeySize);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    return key;
}

SecureBytes MasterKeyManager::_deriveKeyFromPassword(const QString &password) {
    SecureBytes digest = sha256OfPrefixed(kLegacyKeySalt, password);
    Sha256 sha;
    // Each round hashes the previous digest in place, leaving no intermediate copies. The prefix,
    // the count and the order are part of the legacy form: change one and keys already wrapped no
    // longer open.
    for (int i = 0; i < kLegacyRehashCount; ++i)
        sha.digest(digest.constData(), static_cast<size_t>(digest.size()), digest.data());
    return digest;
}

// The first half of the 32-byte digest. It is copied out because the digest is a temporary, gone
// when the statement ends. The copy does not wipe itself, so callers hold it in a WipedBytes.
QByteArray MasterKeyManager::_getIVFromPassword(const QString &password) {
    return sha256OfPrefixed(kLegacyIvPrefix, password)
        .view()
        .first(TextCipher::kIvSize)
        .toByteArray();
}

QString MasterKeyManager::wrapLegacy(const SecureBytes &key, const QString &password) {
    const WipedBytes iv{_getIVFromPassword(password)};
    return Base64::encode(encipherKey(key, _deriveKeyFromPassword(password).view(), iv.bytes));
}

QString MasterKeyManager::wrapMasterKey(const SecureBytes &key, const QString &password,
                                        KdfParams params) {
    // A key of another size could be wrapped, but unwrapping would refuse it, and the loss would
    // show only then.
    if (key.size() != kMasterKeySize)
        throw CryptoError(ErrorText(QT_TRANSLATE_NOOP("Errors", "A master key must be %1 bytes."),
                                    {QString::number(kMasterKeySize)}));
    if (!kdfParamsInBounds(params))
        throw CryptoError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "Key derivation parameters out of bounds (m=%1, t=%2)."),
            {QString::number(params.memLimitKiB), QString::number(params.opsLimit)}));
    ensureSodium();
    // A new salt for each wrapping changes both the wrap key and the IV, even when the password
    // stays the same.
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    const SecureBytes derived =
        argon2id(password, salt, params, kMasterKeySize + TextCipher::kIvSize);
    const QByteArrayView all = derived.view();
    const QByteArray ciphertext =
        encipherKey(key, all.first(kMasterKeySize), all.sliced(kMasterKeySize));
    return QStringLiteral("argon2id$m=%1,t=%2,p=1$%3$%4")
        .arg(params.memLimitKiB)
        .arg(params.opsLimit)
        .arg(Base64::encode(salt), Base64::encode(ciphertext));
}

SecureBytes MasterKeyManager::unwrapMasterKey(const QString &stored, const QString &password) {
    if (stored.isEmpty())
        throw FormatError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "No wrapped master key was given.")));
    if (stored.startsWith(kFormPrefix))
        return unwrapArgon2(stored, password);
    // Any other text lands here, so one holding a "$" fails as Base64 and is reported as damaged.
    return unwrapLegacy(stored, password);
}

bool MasterKeyManager::isLegacyWrappedKey(const QString &stored) {
    return !stored.isEmpty() && !stored.startsWith(kFormPrefix) && Base64::isValid(stored);
}

QString MasterKeyManager::hashPassword(const QString &password, KdfParams params) {
    ensureSodium();
    const WipedBytes utf8{password.toUtf8()};
    char record[crypto_pwhash_STRBYTES];
    // libsodium draws the salt itself and writes it with the cost and the hash into one
    // zero-terminated string, so a later check needs nothing but the record and the password.
    if (crypto_pwhash_str(record, utf8.bytes.constData(),
                          static_cast<unsigned long long>(utf8.bytes.size()), params.opsLimit,
                          size_t(params.memLimitKiB) * 1024) != 0)
        throw CryptoError(ErrorText(
            QT_TRANSLATE_NOOP("Errors", "The password could not be hashed (not enough memory?).")));
    return QString::fromLatin1(record);
}

PasswordCheck MasterKeyManager::checkPasswordRecord(const QString &record, const QString &typed) {
    // With no record nothing matches, not even an empty password.
    if (record.isEmpty())
        return PasswordCheck::Mismatch;
    if (record.startsWith(kRecordPrefix)) {
        requireRecordParamsInBounds(record);
        ensureSodium();
        const QByteArray stored = record.toUtf8();
        const WipedBytes utf8{typed.toUtf8()};
        // The salt and cost come from the record. A nonzero result also covers a record that
        // libsodium cannot read or a lack of memory, so those count as a mismatch.
        return crypto_pwhash_str_verify(stored.constData(), utf8.bytes.constData(),
                                        static_cast<unsigned long long>(utf8.bytes.size())) == 0
                   ? PasswordCheck::Match
                   : PasswordCheck::Mismatch;
    }
    // Legacy: the password enciphered under the built-in key, or, when that does not decipher,
    // the password itself.
    if (PasswordEncryption::isEncrypted(record)) {
        // Once the record deciphers, that comparison is final. Only a PennoryError leads on to
        // comparing the record itself, for a plain password that merely looks enciphered.
        try {
            QString deciphered = PasswordEncryption::decryptPassword(record);
            const bool same = sameSecret(deciphered, typed);
            secureWipe(deciphered);
            return same ? PasswordCheck::MatchLegacy : PasswordCheck::Mismatch;
        } catch (const PennoryError &) {
        }
    }
    return sameSecret(record, typed) ? PasswordCheck::MatchLegacy : PasswordCheck::Mismatch;
}

bool MasterKeyManager::needsRehash(const QString &record, KdfParams params) {
    if (!record.startsWith(kRecordPrefix))
        return true;
    ensureSodium();
    const QByteArray stored = record.toUtf8();
    // Zero means the record has exactly these costs. A higher cost, a lower one and an unreadable
    // record all ask for a new hash.
    return crypto_pwhash_str_needs_rehash(stored.constData(), params.opsLimit,
                                          size_t(params.memLimitKiB) * 1024) != 0;
}
