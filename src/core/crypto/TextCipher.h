#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The cipher of every stored secret: AES (the key length picks AES-128/192/256) in CTR mode,
// the 16-byte IV being the initial counter block of a 128-bit big-endian counter, with PKCS#7
// padding applied before the keystream. CTR needs no padding, but the stored forms carry it and
// its check is what tells a wrong key from the right one, so it stays.
//
// Thread-safe; no OpenSSL type leaks out. Failures throw CryptoError: a key or IV of the wrong
// size, a cipher failure, and when deciphering "Input data length must be a multiple of
// cipher's block size" or "Invalid or corrupted pad block" (a damaged value or a wrong key;
// these texts reach the caller inside DataEncryption's failure message).
class TextCipher {
public:
    static constexpr qsizetype kBlockSize = 16;
    static constexpr qsizetype kIvSize = 16;

    // UTF-8 of the text, padded and enciphered: always 1 to 16 bytes longer than the UTF-8.
    static QByteArray encrypt(const QString &text, QByteArrayView key, QByteArrayView iv);
    // Deciphered, unpadded and read as UTF-8; malformed sequences become U+FFFD.
    static QString decrypt(QByteArrayView ciphertext, QByteArrayView key, QByteArrayView iv);

    static QByteArray encryptBytes(QByteArrayView plaintext, QByteArrayView key, QByteArrayView iv);
    static QByteArray decryptBytes(QByteArrayView ciphertext, QByteArrayView key,
                                   QByteArrayView iv);
    // Deciphers `size` bytes in place and checks the padding; the plaintext's length (the
    // padding is left behind it). For reading many values into one reused buffer.
    static qsizetype decryptInPlace(char *buffer, qsizetype size, QByteArrayView key,
                                    QByteArrayView iv);
};
