/*
 * Checks TextCipher as AES in counter mode with PKCS#7 padding, for 128, 192 and 256-bit keys.
 * Published NIST vectors pin the mode itself, and a second implementation built on the
 * single-block cipher covers the cases those vectors leave out. In that reference, counterPlus
 * makes the counter blocks, referenceKeystream enciphers them and rawCtr XORs the result with the
 * plaintext, adding no padding of its own. The tests can therefore produce valid ciphertexts as
 * well as ones whose padding is deliberately wrong. Failures are compared by their exact message
 * through failureText.
 */
#include "crypto/TextCipher.h"
#include "Error.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

const QByteArray kNistKey256 =
    hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray kNistCounter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
const QByteArray kNistPlaintext = hex("6bc1bee22e409f96e93d7e117393172a"
                                      "ae2d8a571e03ac9c9eb76fac45af8e51"
                                      "30c81c46a35ce411e5fbc1191a0a52ef"
                                      "f69f2445df4f9b17ad2b417be66c3710");

// The counter block `add` steps after `block`, as a 128-bit big-endian number modulo 2^128.
QByteArray counterPlus(QByteArray block, unsigned add) {
    // Starts at the last byte, the least significant one. `add` holds what is still to be added,
    // carry included: a last byte of ff plus 2 gives 0x101, so 01 is stored and 1 moves on to the
    // next byte. A carry out of byte 0 is dropped, which is the wrap modulo 2^128.
    for (int i = block.size() - 1; i >= 0 && add != 0; --i) {
        const unsigned sum = static_cast<unsigned char>(block[i]) + (add & 0xff);
        block[i] = static_cast<char>(sum & 0xff);
        add = (add >> 8) + (sum >> 8);
    }
    return block;
}

// Reference keystream built from the bare block cipher (ECB over explicit counter blocks), so the
// tests do not depend on the CTR mode they check.
QByteArray referenceKeystream(const QByteArray &key, const QByteArray &iv, qsizetype size) {
    // Any length other than 16 or 24 selects AES-256, which reads 32 bytes from the key pointer,
    // so callers must pass a key of a real AES size.
    const EVP_CIPHER *ecb = key.size() == 16   ? EVP_aes_128_ecb()
                            : key.size() == 24 ? EVP_aes_192_ecb()
                                               : EVP_aes_256_ecb();
    QByteArray counters;
    // Counter blocks are whole, so the keystream may overshoot: 40 bytes need three blocks, 48
    // bytes, and the surplus is cut off on return.
    for (unsigned i = 0; counters.size() < size; ++i)
        counters += counterPlus(iv, i);
    QByteArray out(counters.size() + 16, '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ctx, ecb, nullptr, reinterpret_cast<const unsigned char *>(key.data()),
                       nullptr);
    // The input is whole blocks already. With padding off, the single update call yields all the
    // output and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(counters.data()),
                      static_cast<int>(counters.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out.left(size);
}

// The result has the length of `a`; `b` must be at least as long.
QByteArray xorBytes(const QByteArray &a, const QByteArray &b) {
    QByteArray out(a);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ b[i]);
    return out;
}

QByteArray pkcs7(const QByteArray &plain) {
    // The pad is 1 to 16 bytes, never 0: 40 bytes get 8, while 64 bytes, already whole blocks, get
    // 16 more.
    const int pad = 16 - plain.size() % 16;
    return plain + QByteArray(pad, static_cast<char>(pad));
}

// Ciphertext of exactly these (already padded or deliberately broken) plaintext bytes.
QByteArray rawCtr(const QByteArray &plain, const QByteArray &key, const QByteArray &iv) {
    return xorBytes(plain, referenceKeystream(key, iv, plain.size()));
}

// Catches CryptoError only, so another exception still fails the test. The marker returned when
// nothing is thrown matches no expected message, so a missing failure shows up as a text mismatch.
QString failureText(const std::function<void()> &call) {
    try {
        call();
    } catch (const CryptoError &e) {
        return e.message();
    }
    return QStringLiteral("<no CryptoError>");
}

} // namespace

// NIST SP 800-38A F.5.1, F.5.3, F.5.5: the four-block CTR vectors for each key length.
TEST(TextCipherTest, encryptMatchesNistCtrVectorsBeforePadding) {
    struct Row {
        const char *key;
        const char *ciphertext;
    };
    const Row rows[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
         "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "1abc932417521ca24f2b0459fe7e6e0b090339ec0aa6faefd5ccc2c6f4ce8e94"
         "1e36b26bd1ebc670d1bd1d665620abf74f78a7f6d29809585a97daec58c6b050"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
         "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        const QByteArray ciphertext =
            TextCipher::encryptBytes(kNistPlaintext, hex(row.key), kNistCounter);
        ASSERT_EQ(ciphertext.size(), 80); // 64 bytes are a whole number of blocks: 16 of padding
        // The vectors cover the first 64 bytes only; the last 16 are the enciphered padding.
        EXPECT_EQ(ciphertext.left(64).toHex(), QByteArray(row.ciphertext));
    }
}

// F.5.6: the NIST ciphertext followed by an independently enciphered padding block.
TEST(TextCipherTest, decryptRecoversNistPlaintext) {
    const QByteArray nistCiphertext =
        hex("601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
            "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6");
    // The four NIST blocks use the counter plus 0 to 3, so the padding block takes plus 4: the
    // ending feff becomes ff03.
    const QByteArray padBlock =
        rawCtr(QByteArray(16, '\x10'), kNistKey256, counterPlus(kNistCounter, 4));
    EXPECT_EQ(
        TextCipher::decryptBytes(nistCiphertext + padBlock, kNistKey256, kNistCounter).toHex(),
        kNistPlaintext.toHex());
}

// The counter is the whole 16-byte block: carries cross the 32- and 64-bit boundaries and the
// all-ones block wraps to zero.
TEST(TextCipherTest, counterCarriesThroughAll128Bits) {
    const char *ivs[] = {
        "000000000000000000000000ffffffff",
        "0000000000000000ffffffffffffffff",
        "00ffffffffffffffffffffffffffffff",
        "ffffffffffffffffffffffffffffffff",
    };
    // 40 bytes pad to 48, three blocks, so the counter is stepped twice and each IV below already
    // carries at its second block.
    const QByteArray plain(40, 'x');
    for (const char *ivHex : ivs) {
        SCOPED_TRACE(ivHex);
        const QByteArray iv = hex(ivHex);
        const QByteArray ciphertext = TextCipher::encryptBytes(plain, kNistKey256, iv);
        EXPECT_EQ(ciphertext.toHex(), rawCtr(pkcs7(plain), kNistKey256, iv).toHex());
    }
    EXPECT_EQ(counterPlus(hex("ffffffffffffffffffffffffffffffff"), 2).toHex(),
              QByteArray("00000000000000000000000000000001")); // the reference wraps too
}

TEST(TextCipherTest, paddingIsAppliedBeforeTheKeystreamAndRoundTrips) {
    struct Row {
        int plainSize;
        int cipherSize;
    };
    // Sizes sit on either side of the block boundaries: 15 bytes need one byte of padding, 16 need
    // a whole further block.
    const Row rows[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}};
    const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.plainSize);
        QByteArray plain(row.plainSize, Qt::Uninitialized);
        // The values run from 1 to 218 at most without repeating, so a byte out of place changes
        // the comparison.
        for (int i = 0; i < row.plainSize; ++i)
            plain[i] = static_cast<char>(i * 7 + 1);
        const QByteArray ciphertext = TextCipher::encryptBytes(plain, kNistKey256, iv);
        ASSERT_EQ(ciphertext.size(), row.cipherSize);
        const QByteArray padded =
            plain + QByteArray(row.cipherSize - row.plainSize,
                               static_cast<char>(row.cipherSize - row.plainSize));
        EXPECT_EQ(ciphertext.toHex(), rawCtr(padded, kNistKey256, iv).toHex());
        EXPECT_EQ(TextCipher::decryptBytes(ciphertext, kNistKey256, iv), plain);
    }
}

TEST(TextCipherTest, decryptRejectsBadLengthsAndPaddingWithExactTexts) {
    const QString lengthFailure =
        QStringLiteral("Input data length must be a multiple of cipher's block size");
    const QString padFailure = QStringLiteral("Invalid or corrupted pad block");
    const QByteArray iv(16, '\x42');
    // 26 bytes: the six added in the rows below make 32, which passes the length check and leaves
    // the padding as the only reason to fail.
    const QByteArray body("0123456789abcdef0123456789");
    struct Row {
        const char *name;
        QByteArray ciphertext;
        QString failure;
    };
    // Empty input is a multiple of the block size, so it fails as padding: a real ciphertext has
    // at least one block. In the last row all 32 bytes agree with each other, and only the upper
    // limit of 16 rejects them.
    const Row rows[] = {
        {"15 bytes", QByteArray(15, 'a'), lengthFailure},
        {"17 bytes", QByteArray(17, 'a'), lengthFailure},
        {"empty", QByteArray(), padFailure},
        {"pad byte 0", rawCtr(body + QByteArray(6, '\0'), kNistKey256, iv), padFailure},
        {"pad byte 17", rawCtr(body + QByteArray(6, '\x11'), kNistKey256, iv), padFailure},
        {"pad 3 over 2", rawCtr(body + "\x01\x01\x01\x01\x02\x03", kNistKey256, iv), padFailure},
        {"pad 32 bytes of 32", rawCtr(QByteArray(32, '\x20'), kNistKey256, iv), padFailure},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(failureText([&] { TextCipher::decryptBytes(row.ciphertext, kNistKey256, iv); }),
                  row.failure);
        EXPECT_EQ(failureText([&] { TextCipher::decrypt(row.ciphertext, kNistKey256, iv); }),
                  row.failure);
    }
}

TEST(TextCipherTest, textIsUtf8AndMalformedBytesDecodeLeniently) {
    const QByteArray iv(16, '\x07');
    const QString text = QStringLiteral("Dear diary, 오늘은 맑음 ☀️ 日記 🙂");
    const QByteArray ciphertext = TextCipher::encrypt(text, kNistKey256, iv);
    // Padding is counted in UTF-8 bytes, not in characters of the string.
    EXPECT_EQ(ciphertext.toHex(), rawCtr(pkcs7(text.toUtf8()), kNistKey256, iv).toHex());
    EXPECT_EQ(TextCipher::decrypt(ciphertext, kNistKey256, iv), text);

    // A stray continuation byte and a byte that never occurs in UTF-8.
    const QByteArray malformed("a\x80"
                               "b\xff"
                               "c");
    // Enciphered from raw bytes, since encrypt takes a QString and could not produce this
    // malformed UTF-8. Each bad byte becomes one U+FFFD and its neighbours survive.
    EXPECT_EQ(TextCipher::decrypt(rawCtr(pkcs7(malformed), kNistKey256, iv), kNistKey256, iv),
              QStringLiteral("a\uFFFDb\uFFFDc"));
}

TEST(TextCipherTest, rejectsKeysAndIvsOfTheWrongSize) {
    const QByteArray iv(16, '\0');
    struct Row {
        qsizetype keySize;
        qsizetype ivSize;
    };
    // Each row pairs one wrong size with a valid one, a 16-byte IV or a 32-byte key, so the two
    // checks are exercised separately. An IV that is too long is refused, not cut short.
    const Row rows[] = {{0, 16}, {31, 16}, {33, 16}, {32, 15}, {32, 0}, {32, 32}};
    for (const Row &row : rows) {
        SCOPED_TRACE(
            QStringLiteral("key %1, iv %2").arg(row.keySize).arg(row.ivSize).toStdString());
        const QByteArray key(row.keySize, 'k');
        const QByteArray badIv(row.ivSize, 'i');
        EXPECT_THROW(TextCipher::encrypt(QStringLiteral("x"), key, badIv), CryptoError);
        EXPECT_THROW(TextCipher::decryptBytes(QByteArray(16, 'c'), key, badIv), CryptoError);
    }
}
