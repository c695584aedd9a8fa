/*
 * Recognises PNG, JPEG, GIF, WebP and BMP by their first bytes and reads the stated size without
 * decoding pixels. readHeader() checks the signature together with the length its fixed offsets
 * need, and passes JPEG and WebP on to readers of their own. embed() uses the result to refuse
 * oversized pictures and to label the base64 data.
 */
#include "exchange/Pictures.h"

namespace Pictures {

namespace {

// These readers do no bounds check; callers test the size first. The cast to quint8 stops bytes
// from 0x80 up being sign-extended.
quint32 be16(QByteArrayView b, qsizetype at) {
    return (quint32(quint8(b[at])) << 8) | quint8(b[at + 1]);
}
quint32 be32(QByteArrayView b, qsizetype at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}
quint32 le16(QByteArrayView b, qsizetype at) {
    return quint8(b[at]) | (quint32(quint8(b[at + 1])) << 8);
}
quint32 le24(QByteArrayView b, qsizetype at) {
    return le16(b, at) | (quint32(quint8(b[at + 2])) << 16);
}
quint32 le32(QByteArrayView b, qsizetype at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

// Walks the segments after the two-byte start marker until a frame header gives the size. Each
// step needs four bytes: 0xFF, the marker and a big-endian length.
std::optional<Header> jpeg(QByteArrayView b) {
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (quint8(b[at]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(b[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const qsizetype length = be16(b, at + 2);
        // C0 to CF start a frame, except C4, C8 and CC, which share the range but carry no size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return std::nullopt;
            return Header{QStringLiteral("image/jpeg"), be16(b, at + 7), be16(b, at + 5)};
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's, hence the extra 2. A length
        // below 2 was rejected as malformed.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<Header> webp(QByteArrayView b) {
    if (b.size() < 30)
        return std::nullopt;
    const QByteArrayView chunk = b.sliced(12, 4);
    const QString mime = QStringLiteral("image/webp");
    // The extended and lossless forms store each dimension less one, so a stored 799 means 800
    // pixels; the lossy form stores it directly in 14 bits.
    if (chunk == "VP8X")
        return Header{mime, qint64(le24(b, 24)) + 1, qint64(le24(b, 27)) + 1};
    if (chunk == "VP8L") {
        const quint32 bits = le32(b, 21);
        return Header{mime, qint64(bits & 0x3FFF) + 1, qint64((bits >> 14) & 0x3FFF) + 1};
    }
    if (chunk == "VP8 ")
        return Header{mime, qint64(le16(b, 26) & 0x3FFF), qint64(le16(b, 28) & 0x3FFF)};
    return std::nullopt;
}

} // namespace

std::optional<Header> readHeader(QByteArrayView b) {
    if (b.size() >= 24 && b.startsWith("\x89PNG\r\n\x1a\n") && b.sliced(12, 4) == "IHDR")
        return Header{QStringLiteral("image/png"), be32(b, 16), be32(b, 20)};
    if (b.size() >= 4 && quint8(b[0]) == 0xFF && quint8(b[1]) == 0xD8)
        return jpeg(b);
    if (b.size() >= 10 && (b.startsWith("GIF87a") || b.startsWith("GIF89a")))
        return Header{QStringLiteral("image/gif"), le16(b, 6), le16(b, 8)};
    if (b.size() >= 12 && b.startsWith("RIFF") && b.sliced(8, 4) == "WEBP")
        return webp(b);
    if (b.size() >= 26 && b.startsWith("BM")) {
        // A negative height marks rows stored top-down. It is widened to 64 bits before the sign
        // change, since the lowest 32-bit value has no positive counterpart.
        const auto h = qint32(le32(b, 22));
        return Header{QStringLiteral("image/bmp"), qint32(le32(b, 18)), h < 0 ? -qint64(h) : h};
    }
    return std::nullopt;
}

std::optional<QString> embed(const QByteArray &bytes, const QString &origin,
                             const Exchange::ImportLimits &limits, Exchange::ImportSource &notes) {
    const std::optional<Header> header = readHeader(bytes);
    if (!header) {
        notes.skip(Exchange::Skip::UnsupportedPicture);
        return std::nullopt;
    }
    if (header->width * header->height > limits.picturePixels)
        throw Exchange::ImportError(ErrorText(
            QT_TRANSLATE_NOOP("Errors",
                              "The picture %1 is %2 × %3 pixels, more than a diary picture may "
                              "have (100 megapixels)."),
            {origin, QString::number(header->width), QString::number(header->height)}));
    return QStringLiteral("data:") + header->mime + QStringLiteral(";base64,") +
           QString::fromLatin1(bytes.toBase64());
}

} // namespace Pictures
