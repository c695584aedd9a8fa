/*
 * Turns a picture's data URI into its bytes, media type and a file name. The URI's header is
 * checked first, then the payload goes through the strict decoder and, if that refuses it, through
 * Qt's; the name comes from a hash of the decoded bytes. Nothing is kept between calls.
 */
#include "exchange/ExportPictures.h"

#include "content/ImageReference.h"
#include "crypto/Base64.h"

#include <QCryptographicHash>
#include <QList>
#include <openssl/evp.h>

namespace ExportPictures {

namespace {

// Ignores letter case. A type outside the table gets "bin", so a file name is never left without
// an extension.
QString extensionOf(QStringView mime) {
    struct Known {
        const char *mime;
        const char *ext;
    };
    static constexpr Known kKnown[] = {
        {"image/png", "png"},   {"image/jpeg", "jpg"},    {"image/jpg", "jpg"},
        {"image/gif", "gif"},   {"image/webp", "webp"},   {"image/bmp", "bmp"},
        {"image/svg+xml", "svg"}, {"image/tiff", "tiff"}, {"image/x-icon", "ico"},
        {"image/vnd.microsoft.icon", "ico"},
    };
    for (const Known &k : kKnown) {
        if (mime.compare(QLatin1StringView(k.mime), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(k.ext);
    }
    return QStringLiteral("bin");
}

// OpenSSL's digest, which uses the processor's SHA instructions where Qt's does not: a
// diary's pictures are hundreds of megabytes.
QByteArray sha256Hex(const QByteArray &bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest returns 1 on success. Otherwise Qt computes the same SHA-256, so a picture's name
    // does not depend on which of the two ran.
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_sha256(),
                   nullptr) != 1)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
}

} // namespace

std::optional<Decoded> decode(QStringView dataUri) {
    if (!dataUri.startsWith(QLatin1StringView("data:image/"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = dataUri.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Skips the five characters of "data:". In "data:image/png;base64,AAAA" the comma is at 21,
    // which leaves the 16 characters "image/png;base64".
    const QStringView header = dataUri.mid(5, comma - 5);
    const QList<QStringView> parts = header.split(u';');
    bool base64 = false;
    // The first part is the media type, so the search starts behind it; other parameters may stand
    // before or after "base64".
    for (const QStringView part : parts.mid(1))
        base64 = base64 || part.compare(QLatin1StringView("base64"), Qt::CaseInsensitive) == 0;
    const auto payload = ImageReference::dataUriPayload(dataUri);
    if (!base64 || !payload)
        return std::nullopt;
    // The editor writes strict Base64, which the program's own decoder reads several times
    // faster than Qt's; what came from elsewhere (no padding, say) still gets Qt's reading.
    bool strict = false;
    QByteArray bytes = Base64::decode(*payload, &strict);
    if (!strict) {
        auto result = QByteArray::fromBase64Encoding(payload->toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return std::nullopt;
        bytes = std::move(result.decoded);
    }
    if (bytes.isEmpty())
        return std::nullopt;
    Decoded out;
    out.mimeType = parts.first().toString().toLower();
    out.bytes = std::move(bytes);
    out.fileName = QString::fromLatin1(sha256Hex(out.bytes)) + u'.' + extensionOf(parts.first());
    return out;
}

} // namespace ExportPictures
