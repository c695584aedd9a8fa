/*
 * Pins down the stored forms of the diary's secrets: the enciphered password text, the master key
 * wrapped in the legacy and in the Argon2id form, and the password record. The helpers at the top
 * rebuild each cipher form step by step, and the tests compare their bytes with what
 * PasswordEncryption and MasterKeyManager write, or feed them forms built by hand. The kind of
 * exception matters throughout: for a wrapped key, FormatError means the text is not in a known
 * form, CryptoError that it is but does not yield a key. SecureBytes, which carries the keys, is
 * checked first.
 */
#include "BuildConfig.h"
#include "Error.h"
#include "crypto/Base64.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordEncryption.h"
#include "crypto/SecureBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sodium.h>

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

// Every check of a stored form here recomputes it from the raw primitives (OpenSSL, libsodium)
// instead of going back through the code under test.
namespace {

// One pass over 8192 KiB (8 MiB), well below the default of two passes over 64 MiB, because many
// tests derive a key several times. The passes come first here, while the stored text puts m
// before t.
const KdfParams kFast{1, 8192};

// A repeatable 32-byte key that differs by seed: seed 1 starts 31, 38, 45. The sum is cut to one
// byte, so larger values wrap round.
SecureBytes sampleKey(char seed = 1) {
    SecureBytes key(32);
    for (int i = 0; i < 32; ++i)
        key.data()[i] = static_cast<unsigned char>(seed * 31 + i * 7);
    return key;
}

QByteArray sha256(const QByteArray &bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(bytes.constData()),
           static_cast<size_t>(bytes.size()), digest);
    return QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_LENGTH);
}

// Bare AES-256-CTR, both directions, with no padding involved.
QByteArray aes256Ctr(const QByteArray &data, const QByteArray &key, const QByteArray &iv) {
    // Counter mode XORs the data with a key stream: the output is as long as the input, and
    // running the ciphertext through again gives the plaintext back.
    QByteArray out(data.size(), '\0');
    int n = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr,
                       reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    // A stream mode holds no partial block back, so this one call writes the whole output and no
    // final step is needed.
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(data.constData()),
                      static_cast<int>(data.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

QByteArray pkcs7(const QByteArray &plain) {
    // The padding is 1 to 16 bytes, each holding the count. The 44-character Base64 text of a key
    // gets 4 and becomes 48 bytes; text that already fills its blocks gets 16 more.
    const int pad = 16 - plain.size() % 16;
    return plain + QByteArray(pad, static_cast<char>(pad));
}

QByteArray argon2id(const QString &password, const QByteArray &salt, KdfParams params) {
    const QByteArray utf8 = password.toUtf8();
    // 48 bytes in one go: the first 32 serve as the AES key and the last 16 as the counter's
    // starting value.
    QByteArray out(48, '\0');
    // sodium_init returns 1 when the library was already set up and a negative number on failure,
    // so 0 and 1 are both fine.
    EXPECT_EQ(sodium_init() >= 0, true);
    // libsodium takes the memory in bytes, hence the factor 1024, and reads exactly 16 bytes of
    // salt without being told their length.
    EXPECT_EQ(crypto_pwhash(reinterpret_cast<unsigned char *>(out.data()), 48, utf8.constData(),
                            static_cast<unsigned long long>(utf8.size()),
                            reinterpret_cast<const unsigned char *>(salt.constData()),
                            params.opsLimit, params.memLimitKiB * 1024,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    return out;
}

// The new form built from scratch, for any plaintext (including ones the program never writes).
QString buildArgon2Form(const QByteArray &plaintext, const QString &password,
                        const QByteArray &salt, KdfParams params) {
    const QByteArray derived = argon2id(password, salt, params);
    // What is enciphered is the padded plaintext; for a master key the callers pass its Base64
    // text, not its raw bytes.
    const QByteArray ciphertext = aes256Ctr(pkcs7(plaintext), derived.left(32), derived.mid(32));
    // Four fields split by $, which cannot occur in Base64. The costs are stored beside the salt,
    // so a reader needs nothing but the password.
    return QStringLiteral("argon2id$m=%1,t=%2,p=1$%3$%4")
        .arg(params.memLimitKiB)
        .arg(params.opsLimit)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(ciphertext.toBase64()));
}

QByteArray legacyWrappingKey(const QString &password) {
    QByteArray d = sha256(("org.kestrel.pages.vault_seed_grit" + password).toUtf8());
    // With the first hash above this makes 10,001 rounds. Each later round hashes the raw 32-byte
    // digest, not its hex text.
    for (int i = 0; i < 10000; ++i)
        d = sha256(d);
    return d;
}

QByteArray legacyWrappingIv(const QString &password) {
    // One round over a different prefix, cut to the 16 bytes AES takes. It depends on the password
    // alone, so the legacy form has no salt field.
    return sha256(("wrap_vector_a_" + password).toUtf8()).left(16);
}

QByteArray passwordKey() {
    // The key comes from a phrase set at build time and not from the password, so the stored text
    // can be turned back into the password. Another phrase would make texts stored before
    // unreadable.
    return sha256(pennory::build::kPasswordKeyPhrase);
}
QByteArray passwordIv() {
    return sha256(pennory::build::kPasswordIvPhrase).left(16);
}

} // namespace

TEST(SecureBytesTest, copiesAreIndependentAndMovesEmptyTheSource) {
    SecureBytes original(QByteArray("0123456789abcdef"));
    SecureBytes copy = original;
    EXPECT_TRUE(copy == original);
    // Writing through the copy must leave the original as it was, which shows that the two do not
    // share a buffer.
    copy.data()[0] = 'X';
    EXPECT_EQ(original.toByteArray(), QByteArray("0123456789abcdef"));
    EXPECT_FALSE(copy == original);

    SecureBytes moved = std::move(original);
    // Reading the source after the move is intended: SecureBytes promises that it is empty then.
    EXPECT_TRUE(original.isEmpty());
    EXPECT_EQ(moved.toByteArray(), QByteArray("0123456789abcdef"));

    copy = moved; // reassignment replaces, not appends
    EXPECT_EQ(copy.toByteArray(), moved.toByteArray());
    // A buffer made from a size alone starts as zeros.
    EXPECT_EQ(SecureBytes(4).toByteArray(), QByteArray(4, '\0'));
}

TEST(SecureBytesTest, equalityComparesSizeAndContent) {
    struct Row {
        QByteArray a, b;
        bool equal;
    };
    // "abc" against "abcd" shows that a common start is not enough, and the two zero buffers that
    // bytes after the first zero do not end the comparison.
    const Row rows[] = {
        {"", "", true},        {"abc", "abc", true},
        {"abc", "abd", false}, {"abc", "abcd", false},
        {"", "a", false},      {QByteArray(32, '\0'), QByteArray(32, '\0'), true},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(SecureBytes(row.a) == SecureBytes(row.b), row.equal) << row.a.toHex().data();
        // The inequality operator is asked separately, so the two cannot drift apart.
        EXPECT_EQ(SecureBytes(row.a) != SecureBytes(row.b), !row.equal);
    }
}

TEST(PasswordEncryptionTest, storedTextIsDeterministicAndReadsBack) {
    // Outer spaces must survive, letters outside ASCII go through UTF-8, and the last password
    // holds characters with a meaning in other stored forms.
    const QString passwords[] = {QStringLiteral("hunter22"), QStringLiteral(" spaced out "),
                                 QStringLiteral("비밀번호입니다"), QStringLiteral("a:b$c=d")};
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString stored = PasswordEncryption::encryptPassword(password);
        // The same password gives the same text, since neither key nor starting value is random.
        EXPECT_EQ(stored, PasswordEncryption::encryptPassword(password));
        // This comparison fixes the exact bytes. Reading back alone would also pass if both
        // directions changed together.
        EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()),
                  aes256Ctr(pkcs7(password.toUtf8()), passwordKey(), passwordIv()));
        EXPECT_TRUE(PasswordEncryption::isEncrypted(stored));
        EXPECT_EQ(PasswordEncryption::decryptPassword(stored), password);
    }
    // Checked apart from the ciphertext, so a failure tells whether the derivation or the cipher
    // changed.
    EXPECT_EQ(PasswordEncryption::_getEncryptionKey().toByteArray(), passwordKey());
    EXPECT_EQ(PasswordEncryption::_getIV(), passwordIv());
}

TEST(PasswordEncryptionTest, isEncryptedLooksAtTheFormOnly) {
    struct Row {
        QString text;
        bool encrypted;
    };
    // The smallest enciphered password is one block of 16 bytes, 24 Base64 characters, so the text
    // of 16 characters cannot be one. The one of 20 passes the form check all the same, and the
    // next test shows where it fails.
    const Row rows[] = {
        {QString(), false},
        {QStringLiteral("QUJDREVGR0hJSktM"), false},    // Base64, 16 characters
        {QStringLiteral("QUJDREVGR0hJSktMTU5P"), true}, // Base64, 20 characters
        {QStringLiteral("my password is long"), false}, // not Base64
        {QStringLiteral("QUJDREVGR0hJSktM TU5P"), false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PasswordEncryption::isEncrypted(row.text), row.encrypted)
            << row.text.toStdString();
}

TEST(PasswordEncryptionTest, decryptingForeignTextFails) {
    // Looks enciphered, but 15 bytes are not a whole block.
    EXPECT_THROW(PasswordEncryption::decryptPassword(QStringLiteral("QUJDREVGR0hJSktMTU5P")),
                 CryptoError);
    // The space already breaks the form, so this is refused as a FormatError before any
    // deciphering.
    EXPECT_THROW(PasswordEncryption::decryptPassword(QStringLiteral("plain password")),
                 FormatError);
}

TEST(LegacyKeyFormTest, derivationMatchesTenThousandAndOneSha256Rounds) {
    // The second password fixes UTF-8 as the encoding, and the empty one shows that derivation
    // itself does not refuse it.
    const QString passwords[] = {QStringLiteral("password123"), QStringLiteral("일기장 🔒"),
                                 QString()};
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        EXPECT_EQ(MasterKeyManager::_deriveKeyFromPassword(password).toByteArray().toHex(),
                  legacyWrappingKey(password).toHex());
        EXPECT_EQ(MasterKeyManager::_getIVFromPassword(password).toHex(),
                  legacyWrappingIv(password).toHex());
    }
}

TEST(LegacyKeyFormTest, wrapsTo64CharactersAndUnwrapsWithThePasswordOnly) {
    const SecureBytes key = sampleKey();
    const QString password = QStringLiteral("old password");
    const QString stored = MasterKeyManager::wrapLegacy(key, password);
    // 32 key bytes become 44 Base64 characters, padded to 48 bytes, which are 64 characters again
    // with no = at the end.
    ASSERT_EQ(stored.size(), 64);
    const QByteArray plain = key.toByteArray().toBase64();
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()),
              aes256Ctr(pkcs7(plain), legacyWrappingKey(password), legacyWrappingIv(password)));
    EXPECT_TRUE(MasterKeyManager::isLegacyWrappedKey(stored));
    EXPECT_TRUE(MasterKeyManager::unwrapMasterKey(stored, password) == key);
    // One letter differs, which changes both key and starting value. The form holds no check value
    // of its own, so the error comes from what deciphers: padding, Base64 or length. With nothing
    // random here, the outcome is the same on each run.
    EXPECT_THROW(MasterKeyManager::unwrapMasterKey(stored, QStringLiteral("old passwore")),
                 CryptoError);
}

TEST(KeyWrapTest, roundTripsUnderThePasswordOnly) {
    const QString passwords[] = {QStringLiteral("secret"), QStringLiteral("pässwörd 🔑"),
                                 QStringLiteral(" padded ")};
    const SecureBytes key = MasterKeyManager::_generateMasterKey();
    ASSERT_EQ(key.size(), 32);
    // Two keys in a row must differ, so the generator cannot be returning a fixed value.
    EXPECT_FALSE(key == MasterKeyManager::_generateMasterKey());
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString stored = MasterKeyManager::wrapMasterKey(key, password, kFast);
        EXPECT_FALSE(MasterKeyManager::isLegacyWrappedKey(stored));
        EXPECT_TRUE(MasterKeyManager::unwrapMasterKey(stored, password) == key);
        // Trimming and adding a mark gives a text that differs from each password in the list, "
        // padded " becoming "padded!".
        EXPECT_THROW(MasterKeyManager::unwrapMasterKey(stored, password.trimmed() + u'!'),
                     CryptoError);
    }
}

TEST(KeyWrapTest, writtenFormIsByteExact) {
    const SecureBytes key = sampleKey(7);
    const QString password = QStringLiteral("correct horse");
    const KdfParams params{3, 16384};
    const QString stored = MasterKeyManager::wrapMasterKey(key, password, params);
    // A salt of 16 bytes takes 22 characters and two =, a ciphertext of 48 bytes takes 64 and
    // none. The anchors forbid anything before or after the four fields.
    const QRegularExpression layout(QStringLiteral(
        "^argon2id\\$m=16384,t=3,p=1\\$([A-Za-z0-9+/]{22}==)\\$([A-Za-z0-9+/]{64})$"));
    const auto match = layout.match(stored);
    ASSERT_TRUE(match.hasMatch()) << stored.toStdString();
    const QByteArray salt = QByteArray::fromBase64(match.captured(1).toLatin1());
    const QByteArray ciphertext = QByteArray::fromBase64(match.captured(2).toLatin1());
    ASSERT_EQ(salt.size(), 16);
    ASSERT_EQ(ciphertext.size(), 48);

    // The salt is random, so the text cannot be compared as a whole; deriving from the salt found
    // in it and deciphering gives the padded Base64 text to compare instead.
    const QByteArray derived = argon2id(password, salt, params);
    EXPECT_EQ(aes256Ctr(ciphertext, derived.left(32), derived.mid(32)),
              pkcs7(key.toByteArray().toBase64()));

    // A fresh salt every time, so the same key and password never give the same text.
    EXPECT_NE(MasterKeyManager::wrapMasterKey(key, password, params).section(u'$', 2, 2),
              match.captured(1));
}

TEST(KeyWrapTest, defaultParametersAreWrittenAndRead) {
    const SecureBytes key = sampleKey(3);
    const QString stored = MasterKeyManager::wrapMasterKey(key, QStringLiteral("default"));
    // The default costs are part of the stored text. Changing them affects keys wrapped later,
    // while older ones still open with the costs written in them.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("argon2id$m=65536,t=2,p=1$")));
    EXPECT_TRUE(MasterKeyManager::unwrapMasterKey(stored, QStringLiteral("default")) == key);
}

TEST(KeyWrapTest, unwrapsFormsBuiltFromRawPrimitives) {
    const QString password = QStringLiteral("independent");
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const SecureBytes key = sampleKey(5);
    // wrapMasterKey has no part in this form, so the reader is tested apart from the writer.
    EXPECT_TRUE(
        MasterKeyManager::unwrapMasterKey(
            buildArgon2Form(key.toByteArray().toBase64(), password, salt, kFast), password) == key);

    // Whatever deciphers must still be a 32-byte key. A 31-byte key has a 44-character Base64
    // text too, so both forms keep their usual size and only the length check can object.
    const QByteArray shortKey(31, 'k');
    // 8 KiB is the least memory allowed; a cost out of range would give a FormatError, so the
    // CryptoError here points to the key's length.
    EXPECT_THROW(
        MasterKeyManager::unwrapMasterKey(
            buildArgon2Form(shortKey.toBase64(), password, salt, KdfParams{1, 8}), password),
        CryptoError);
    // wrapLegacy takes a key of 31 bytes, unlike wrapMasterKey with its 16-byte key below, so
    // unwrapping has to check the length.
    const QString legacy = MasterKeyManager::wrapLegacy(SecureBytes(shortKey), password);
    ASSERT_EQ(legacy.size(), 64);
    EXPECT_THROW(MasterKeyManager::unwrapMasterKey(legacy, password), CryptoError);
}

TEST(KeyWrapTest, rejectsMalformedAndUnsupportedForms) {
    const QString password = QStringLiteral("tamper");
    const QString valid = MasterKeyManager::wrapMasterKey(sampleKey(), password, kFast);
    // The parts are the name, the costs, the salt and the ciphertext. Each row below swaps one of
    // them and leaves the others valid, so just one rule is broken at a time.
    const QStringList parts = valid.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    const QString salt = parts[2], ciphertext = parts[3];
    auto form = [&](const QString &params, const QString &s, const QString &c) {
        return QStringLiteral("argon2id$%1$%2$%3").arg(params, s, c);
    };
    // Costs must be written exactly as the program writes them: m, t, p in that order, p=1, t from
    // 1 to 100, m from 8 to 4194304 KiB, with no sign, space or leading zero. 99999999999 does not
    // fit 32 bits and must not wrap into the range. After that come a salt of 15 bytes, a
    // character outside Base64, ciphertexts of 32 and 51 bytes, and a field too many or too few.
    const QString rows[] = {
        form(QStringLiteral("m=8192,t=1,p=2"), salt, ciphertext),
        form(QStringLiteral("m=4,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=4194305,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=8192,t=0,p=1"), salt, ciphertext),
        form(QStringLiteral("m=8192,t=101,p=1"), salt, ciphertext),
        form(QStringLiteral("m=99999999999,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=8192,t=1"), salt, ciphertext),
        form(QStringLiteral("t=1,m=8192,p=1"), salt, ciphertext),
        form(QStringLiteral("m=08192,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=8192 ,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=-8192,t=1,p=1"), salt, ciphertext),
        form(QStringLiteral("m=8192,t=1,p=1"), Base64::encode(QByteArray(15, 's')), ciphertext),
        form(QStringLiteral("m=8192,t=1,p=1"), salt.left(20) + u'!' + salt.mid(21), ciphertext),
        form(QStringLiteral("m=8192,t=1,p=1"), salt, Base64::encode(QByteArray(32, 'c'))),
        form(QStringLiteral("m=8192,t=1,p=1"), salt, ciphertext + QStringLiteral("AAAA")),
        valid + QStringLiteral("$extra"),
        QStringLiteral("argon2id$m=8192,t=1,p=1$") + salt,
        QStringLiteral("argon2id$"),
        QStringLiteral("not a stored key"),
        QString(),
    };
    for (const QString &stored : rows)
        EXPECT_THROW(MasterKeyManager::unwrapMasterKey(stored, password), FormatError)
            << stored.toStdString();
    // The untouched text still opens, so the refusals come from the changes and not from the
    // pieces they were built with.
    EXPECT_TRUE(MasterKeyManager::unwrapMasterKey(valid, password) == sampleKey());
}

TEST(KeyWrapTest, tamperedSaltOrPaddingFailsAsAWrongPassword) {
    const QString password = QStringLiteral("tamper");
    const QStringList parts =
        MasterKeyManager::wrapMasterKey(sampleKey(), password, kFast).split(u'$');
    QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    // One bit of salt changes the whole derived key and starting value, just as another password
    // would.
    salt[0] = static_cast<char>(salt[0] ^ 1);
    QByteArray ciphertext = QByteArray::fromBase64(parts[3].toLatin1());
    // In counter mode a flipped ciphertext bit flips the same plaintext bit. The last four of the
    // 48 bytes are padding of value 4, and 4 ^ 0x40 is 68, more than a block can hold.
    ciphertext[47] = static_cast<char>(ciphertext[47] ^ 0x40); // the last padding byte
    // Both keep their field lengths and valid Base64, so they pass the form check and fail later,
    // with a CryptoError.
    const QString rows[] = {
        QStringList{parts[0], parts[1], Base64::encode(salt), parts[3]}.join(u'$'),
        QStringList{parts[0], parts[1], parts[2], Base64::encode(ciphertext)}.join(u'$'),
    };
    for (const QString &stored : rows)
        EXPECT_THROW(MasterKeyManager::unwrapMasterKey(stored, password), CryptoError)
            << stored.toStdString();
}

TEST(KeyWrapTest, wrapRefusesBadKeysAndParameters) {
    const QString password = QStringLiteral("parameters");
    EXPECT_THROW(MasterKeyManager::wrapMasterKey(SecureBytes(16), password, kFast), CryptoError);
    // Each row steps just outside one limit: 0 and 101 passes, 7 and 4194305 KiB. The reader
    // refuses the same values as a FormatError; here they come from the caller, so it is a
    // CryptoError.
    const KdfParams rows[] = {{0, 8192}, {101, 8192}, {1, 7}, {1, 4194305}};
    for (const KdfParams &params : rows)
        EXPECT_THROW(MasterKeyManager::wrapMasterKey(sampleKey(), password, params), CryptoError)
            << params.opsLimit << " " << params.memLimitKiB;
}

TEST(KeyWrapTest, isLegacyWrappedKeyTellsTheForms) {
    EXPECT_TRUE(MasterKeyManager::isLegacyWrappedKey(
        MasterKeyManager::wrapLegacy(sampleKey(), QStringLiteral("pw1234"))));
    EXPECT_FALSE(MasterKeyManager::isLegacyWrappedKey(
        MasterKeyManager::wrapMasterKey(sampleKey(), QStringLiteral("pw1234"), kFast)));
    // A false answer does not mean the Argon2id form: empty and unknown text give it too.
    EXPECT_FALSE(MasterKeyManager::isLegacyWrappedKey(QString()));
    EXPECT_FALSE(MasterKeyManager::isLegacyWrappedKey(QStringLiteral("not a key")));
}

TEST(PasswordRecordTest, argon2RecordVerifiesOnlyTheSamePassword) {
    const QString password = QStringLiteral("Tagebuch-2024");
    const QString record = MasterKeyManager::hashPassword(password);
    // The record starts with a $, unlike a wrapped key, which starts with argon2id$, so the two
    // cannot be taken for each other.
    EXPECT_TRUE(record.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(record, MasterKeyManager::hashPassword(password)); // salted
    EXPECT_EQ(MasterKeyManager::checkPasswordRecord(record, password), PasswordCheck::Match);
    EXPECT_EQ(MasterKeyManager::checkPasswordRecord(record, QStringLiteral("Tagebuch-2025")),
              PasswordCheck::Mismatch);
    // The password counts as typed; a space at the end is not trimmed away.
    EXPECT_EQ(MasterKeyManager::checkPasswordRecord(record, password + u' '),
              PasswordCheck::Mismatch);
    // A record just written meets the current costs. Otherwise it would be due for renewal again
    // after each rewrite.
    EXPECT_FALSE(MasterKeyManager::needsRehash(record));
}

TEST(PasswordRecordTest, legacyRecordsMatchAsLegacy) {
    const QString enciphered = PasswordEncryption::encryptPassword(QStringLiteral("hunter22"));
    struct Row {
        const char *name;
        QString record, typed;
        PasswordCheck expected;
    };
    // MatchLegacy says that the password is right but the record is in an old form. A record that
    // deciphers is compared by its plaintext, any other as the plain password itself. An empty
    // record matches nothing, not even an empty password.
    const Row rows[] = {
        {"enciphered, same", enciphered, QStringLiteral("hunter22"), PasswordCheck::MatchLegacy},
        {"enciphered, other", enciphered, QStringLiteral("hunter2"), PasswordCheck::Mismatch},
        // Once the record deciphers, typing the stored text itself must not open it.
        {"enciphered, typed as stored", enciphered, enciphered, PasswordCheck::Mismatch},
        {"plain, same", QStringLiteral("plain pass"), QStringLiteral("plain pass"),
         PasswordCheck::MatchLegacy},
        {"plain, case differs", QStringLiteral("plain pass"), QStringLiteral("Plain pass"),
         PasswordCheck::Mismatch},
        {"plain, untrimmed", QStringLiteral("plain pass"), QStringLiteral("plain pass "),
         PasswordCheck::Mismatch},
        // Base64-looking but not deciphering: compared as the plain password it is.
        {"undecipherable", QStringLiteral("QUJDREVGR0hJSktMTU5P"),
         QStringLiteral("QUJDREVGR0hJSktMTU5P"), PasswordCheck::MatchLegacy},
        {"empty record", QString(), QString(), PasswordCheck::Mismatch},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MasterKeyManager::checkPasswordRecord(row.record, row.typed), row.expected)
            << row.name;
}

// A damaged record is not a wrong password: saying "incorrect" would lock the person out with
// no hint. Nor may a record's own cost run unbounded: t = 2^32 - 1 is hours that cannot be
// cancelled.
TEST(PasswordRecordTest, damagedOrCostlyRecordsAreRefusedBeforeAnyWork) {
    // In turn: a record cut short, the endless pass count, two passes over 2097152 KiB (2 GiB),
    // and four lanes instead of one. The costs stand in the record's text, so they can be judged
    // before any hashing starts.
    const QString rows[] = {
        QStringLiteral("$argon2id$v=19$broken"),
        QStringLiteral("$argon2id$v=19$m=65536,t=4294967295,p=1$c2FsdHNhbHRzYWx0$aGFzaA"),
        QStringLiteral("$argon2id$v=19$m=2097152,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaA"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=4$c2FsdHNhbHRzYWx0$aGFzaA"),
    };
    for (const QString &record : rows)
        EXPECT_THROW(MasterKeyManager::checkPasswordRecord(record, QStringLiteral("anything")),
                     FormatError)
            << record.toStdString();
}

TEST(PasswordRecordTest, needsRehashForLegacyAndWeakRecords) {
    char weak[crypto_pwhash_STRBYTES];
    ASSERT_GE(sodium_init(), 0);
    // Made with libsodium directly at its lowest costs, since hashPassword offers no way here to
    // ask for less than its own.
    ASSERT_EQ(
        crypto_pwhash_str(weak, "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
        0);
    // Low cost does not make it legacy: the answer is Match, and needsRehash alone reports that
    // the record should be written anew.
    EXPECT_EQ(MasterKeyManager::checkPasswordRecord(QString::fromLatin1(weak), "pw"),
              PasswordCheck::Match);
    // An empty record needs writing too, although checkPasswordRecord matches it with nothing.
    const QString rows[] = {
        QString::fromLatin1(weak),
        PasswordEncryption::encryptPassword(QStringLiteral("hunter22")),
        QStringLiteral("plain pass"),
        QString(),
    };
    for (const QString &record : rows)
        EXPECT_TRUE(MasterKeyManager::needsRehash(record)) << record.toStdString();
}
