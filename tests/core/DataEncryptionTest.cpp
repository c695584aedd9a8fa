/*
 * Checks the Base64 codec and, on top of it, the encryption of single values. Two stored forms
 * have to be readable: the current one, with the Base64 of a 16-byte IV, a colon and the Base64 of
 * the ciphertext, and the legacy one, ciphertext alone under a fixed IV. A colon in the value
 * decides how decryptData treats a failure: with one it throws CryptoError, without one it returns
 * the value unchanged. The helpers build both forms from TextCipher and Base64, so decryption is
 * also tested on input that encryptData did not produce.
 */
#include "crypto/DataEncryption.h"
#include "BuildConfig.h"
#include "Error.h"
#include "Log.h"
#include "crypto/Base64.h"
#include "crypto/TextCipher.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

namespace {

const SecureBytes
    kKey(QByteArray::fromHex("8f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0"));
// As long as kKey, 32 bytes, so a failure under it comes from the key's value and not from its
// length.
const SecureBytes kOtherKey(QByteArray(32, '\x5a'));

// Works the fixed IV out a second time, apart from the code under test: the first 16 of the 32
// bytes of the phrase's SHA-256. strlen leaves the closing NUL out of the hash.
QByteArray legacyIvReference() {
    const char *phrase = pennory::build::kLegacyDataIvPhrase;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(phrase), std::strlen(phrase), digest);
    return QByteArray(reinterpret_cast<const char *>(digest), 16);
}

QString legacyValue(const QString &text, const SecureBytes &key) {
    return Base64::encode(TextCipher::encrypt(text, key.view(), legacyIvReference()));
}

// Takes the IV from the caller, where encryptData draws a new one each time, so a test value is
// the same in every run.
QString currentValue(const QString &text, const SecureBytes &key, const QByteArray &iv) {
    return Base64::encode(iv) + u':' + Base64::encode(TextCipher::encrypt(text, key.view(), iv));
}

} // namespace

TEST(Base64Test, encodesWithTheStandardAlphabetAndPadding) {
    struct Row {
        QByteArray bytes;
        const char *text;
    };
    // The rows cover inputs that leave one, two or no bytes in the last group. The last one
    // reaches the two special characters: the bits of fb ff split into 62, 63 and 60, which gives
    // "+", "/" and "8", then one "=".
    const Row rows[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {QByteArray("\xfb\xff", 2), "+/8="},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(Base64::encode(row.bytes), QLatin1StringView(row.text));
        // Starts as false, so a decoder that never sets it fails. The test of invalid texts starts
        // from true for the same reason.
        bool ok = false;
        EXPECT_EQ(Base64::decode(QString::fromLatin1(row.text), &ok), row.bytes);
        EXPECT_TRUE(ok) << row.text;
    }
}

TEST(Base64Test, decodesUrlSafeAlphabetToTheSameBytes) {
    const QByteArray bytes("\xfb\xef\xbe\xff\xfe", 5);
    bool ok = false;
    EXPECT_EQ(Base64::decode(u"------_-_-_-", &ok).toHex(),
              QByteArray::fromBase64("++++++/+/+/+").toHex());
    EXPECT_TRUE(ok);
    const QString standard = Base64::encode(bytes);
    QString urlSafe = standard;
    urlSafe.replace(u'+', u'-').replace(u'/', u'_');
    // Guards the sample: if its Base64 held neither "+" nor "/", the replacement would change
    // nothing and the check below would prove nothing.
    ASSERT_NE(urlSafe, standard);
    EXPECT_EQ(Base64::decode(urlSafe, &ok), bytes);
    EXPECT_TRUE(ok);
}

TEST(Base64Test, rejectsAnythingButStrictPaddedText) {
    // "Zh==" shows the strictest rule. "Zg==" is the one spelling of "f"; the "h" sets a bit that
    // belongs to no byte, and a lax decoder would read both as the same value.
    const char16_t *invalid[] = {
        u"Zg",        // padding missing
        u"Zg=",       // length not a multiple of 4
        u"Zm9v\n",    // trailing newline
        u" Zm9",      // leading space
        u"Zm 9",      // inner space
        u"Zg==Zm9v",  // padding before the end
        u"Z===",      // too much padding
        u"====",      //
        u"Zh==",      // leftover bits not zero (non-canonical)
        u"Zm9=",      //
        u"Zm9\u00e9", // non-ASCII
        u"Zm9.",      // foreign punctuation
        u"Zm=v",      // "=" inside the last group
    };
    for (const char16_t *text : invalid) {
        const QString s = QString::fromUtf16(text);
        bool ok = true;
        // An empty result alone does not mean failure, since empty text decodes to empty bytes as
        // well. The flag tells the two apart, and isValid and decodeOrThrow have to give the same
        // verdict.
        EXPECT_TRUE(Base64::decode(s, &ok).isEmpty()) << s.toStdString();
        EXPECT_FALSE(ok) << s.toStdString();
        EXPECT_FALSE(Base64::isValid(s)) << s.toStdString();
        EXPECT_THROW(Base64::decodeOrThrow(s), FormatError) << s.toStdString();
    }
}

TEST(Base64Test, roundTripsEveryLengthAndAgreesWithQt) {
    QByteArray bytes;
    // One byte is appended at the end of each round, so bytes holds exactly n bytes while it is
    // checked, starting with none.
    for (int n = 0; n <= 70; ++n) {
        const QString text = Base64::encode(bytes);
        EXPECT_EQ(text.toLatin1(), bytes.toBase64());
        EXPECT_TRUE(Base64::isValid(text));
        EXPECT_EQ(Base64::decodeOrThrow(text), bytes) << n;
        bytes.append(static_cast<char>((n * 37 + 11) & 0xff));
    }
}

TEST(DataEncryptionTest, encryptsIntoTheCurrentFormAndBack) {
    // One text contains colons, which must not disturb the split at the separator: both halves are
    // Base64, and its alphabet has no colon.
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("Monday"),
        QStringLiteral("time: 10:30"),
        QStringLiteral("{\"ops\":[{\"insert\":\"오늘 🙂\\n\"}]}"),
        QString(100 * 1024, u'Q'),
    };
    // Sixteen bytes make 22 characters and "==", so the IV part is always 24 characters long and
    // the colon comes right after it.
    const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{22}==:([A-Za-z0-9+/]+=*)$"));
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const QString stored = DataEncryption::encryptData(text, kKey);
        const auto match = form.match(stored);
        ASSERT_TRUE(match.hasMatch()) << stored.left(80).toStdString();
        // The IV written in front is the one that enciphered the value.
        const QByteArray iv = Base64::decodeOrThrow(QStringView(stored).first(24));
        EXPECT_EQ(Base64::decodeOrThrow(match.capturedView(1)),
                  TextCipher::encrypt(text, kKey.view(), iv));
        EXPECT_EQ(DataEncryption::decryptData(stored, kKey), text);
        EXPECT_TRUE(DataEncryption::isEncrypted(stored));
    }
    // One letter is padded to a single block of 16 bytes, 24 characters in Base64, behind the 24
    // of the IV and the colon.
    EXPECT_EQ(DataEncryption::encryptData(QStringLiteral("a"), kKey).size(), 24 + 1 + 24);
}

TEST(DataEncryptionTest, emptyStaysEmpty) {
    // Empty text gets neither an IV nor a padded block, so an empty field is still recognisable as
    // empty in storage.
    EXPECT_EQ(DataEncryption::encryptData(QString(), kKey), QString());
    EXPECT_EQ(DataEncryption::decryptData(QString(), kKey), QString());
    EXPECT_FALSE(DataEncryption::isEncrypted(QString()));
}

TEST(DataEncryptionTest, everyValueGetsAFreshIv) {
    const QString text = QStringLiteral("same text");
    const QString first = DataEncryption::encryptData(text, kKey);
    const QString second = DataEncryption::encryptData(text, kKey);
    // The first 24 characters are the IV. Two random 16-byte values are equal so rarely that the
    // check does not fail by chance.
    EXPECT_NE(first.left(24), second.left(24));
    EXPECT_EQ(DataEncryption::decryptData(first, kKey), text);
    EXPECT_EQ(DataEncryption::decryptData(second, kKey), text);

    const QByteArray iv = DataEncryption::_generateRandomIV();
    EXPECT_EQ(iv.size(), 16);
    EXPECT_NE(iv, DataEncryption::_generateRandomIV());
}

TEST(DataEncryptionTest, currentFormFailuresNameTheirCause) {
    // Fixed on purpose: a wrong key yields padding that looks valid about once in 256 tries, so
    // with random IVs the pad block row would fail now and then.
    const QByteArray iv = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QString prefix = QStringLiteral("Failed to decrypt data: ");
    struct Row {
        QString stored;
        QString cause; // empty: any cause
    };
    const Row rows[] = {
        {QStringLiteral("{\"a\":1,\"b\":2}"), QStringLiteral("Invalid encrypted data format")},
        {currentValue(QStringLiteral("entry text"), kOtherKey, iv),
         QStringLiteral("Invalid or corrupted pad block")},
        {Base64::encode(iv) + u':' + Base64::encode(QByteArray(15, 'x')),
         QStringLiteral("Input data length must be a multiple of cipher's block size")},
        {QStringLiteral("Note: buy milk"), {}},
        {QStringLiteral(":"), {}},
        {QStringLiteral("AAAA:") + Base64::encode(QByteArray(16, 'x')), {}}, // 3-byte IV
    };
    // Only CryptoError is caught, so an exception of another type fails the test. Where the cause
    // is left empty, the common prefix is all that has to match.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored.toStdString());
        try {
            DataEncryption::decryptData(row.stored, kKey);
            ADD_FAILURE() << "no failure";
        } catch (const CryptoError &e) {
            if (row.cause.isEmpty())
                EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
            else
                EXPECT_EQ(e.message(), prefix + row.cause);
        }
    }
}

TEST(DataEncryptionTest, failureLogsTheValuesLengthButNothingOfItsText) {
    const QString stored = QStringLiteral("a:b:") + QString(66, u'z'); // 70 characters
    // Has to exist before the call below, or the lines logged by the failure would not be
    // captured.
    LogCapture capture;
    EXPECT_THROW(DataEncryption::decryptData(stored, kKey), CryptoError);
    EXPECT_TRUE(capture.lines().contains(QStringLiteral("Encrypted data length: 70")));
    EXPECT_FALSE(capture.all().contains(QStringLiteral("zzz"))) << capture.all().toStdString();
}

TEST(DataEncryptionTest, legacyFormDeciphersUnderTheFixedIv) {
    // Compares the IV itself first, so that a wrong derivation shows up here and not just as text
    // that does not decipher.
    EXPECT_EQ(DataEncryption::_getLegacyIV().toHex(), legacyIvReference().toHex());
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("An old entry, 2021 ✍️")};
    for (const QString &text : texts) {
        const QString stored = legacyValue(text, kKey);
        ASSERT_FALSE(stored.contains(u':'));
        EXPECT_EQ(DataEncryption::decryptData(stored, kKey), text);
    }
}

TEST(DataEncryptionTest, valuesWithoutColonThatDoNotDecipherComeBackUnchanged) {
    // Without a colon nothing tells a plain title from old ciphertext, so a failed attempt has to
    // hand the value back. This includes real ciphertext under another key: the caller gets the
    // Base64 text and no error.
    const QString rows[] = {
        QStringLiteral("Monday"),
        QStringLiteral("Test"),                           // Base64 of 3 bytes
        Base64::encode(QByteArray(32, 'p')),              // whole blocks, not ciphertext
        legacyValue(QStringLiteral("secret"), kOtherKey), // legacy under another key
        QStringLiteral("A plain title (with) punctuation!"),
    };
    for (const QString &text : rows)
        EXPECT_EQ(DataEncryption::decryptData(text, kKey), text) << text.toStdString();
}

TEST(DataEncryptionTest, isEncryptedJudgesTheFormOnly) {
    struct Row {
        QString text;
        bool encrypted;
    };
    // Without a colon the length decides: 32 characters of Base64 are still taken as plain, 36 as
    // encrypted. "old" fills one block, 24 characters, and is judged plain although it is
    // ciphertext; the longer entry fills two blocks, 44 characters, and passes. With a colon, the
    // part before it has to decode to 16 bytes, so 15 are refused.
    const Row rows[] = {
        {QStringLiteral("Monday"), false},
        {Base64::encode(QByteArray(24, 'x')), false}, // 32 characters
        {Base64::encode(QByteArray(27, 'x')), true},  // 36 characters
        // The current form needs a 16-byte IV before the colon: plain titles such as
        // "Todo:Done" have two Base64 halves and must stay plain.
        {QStringLiteral("abcd:efgh"), false},
        {QStringLiteral("Todo:Done"), false},
        {QStringLiteral(":"), false},
        {Base64::encode(QByteArray(16, 'i')) + QStringLiteral(":efgh"), true},
        {Base64::encode(QByteArray(15, 'i')) + QStringLiteral(":efgh"), false},
        {QStringLiteral("abcd:efg"), false},
        {QStringLiteral("abcd:efgh:ijkl"), false},
        {QStringLiteral("{\"a\":1,\"b\":2}"), false},
        {QStringLiteral("abcd efgh ijkl mnop qrst uvwx yz12 3456"), false},
        {legacyValue(QStringLiteral("old"), kKey), false}, // 24 characters: below the bar
        {legacyValue(QStringLiteral("an older, longer entry"), kKey), true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(DataEncryption::isEncrypted(row.text), row.encrypted) << row.text.toStdString();
}
