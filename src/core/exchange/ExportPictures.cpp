#include "exchange/ExportPictures.h"

#include "content/ImageReference.h"

#include <QCryptographicHash>
#include <QList>

namespace ExportPictures {

namespace {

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

} // namespace

std::optional<Decoded> decode(QStringView dataUri) {
    if (!dataUri.startsWith(QLatin1StringView("data:image/"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = dataUri.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QStringView header = dataUri.mid(5, comma - 5);
    const QList<QStringView> parts = header.split(u';');
    bool base64 = false;
    for (const QStringView part : parts.mid(1))
        base64 = base64 || part.compare(QLatin1StringView("base64"), Qt::CaseInsensitive) == 0;
    const auto payload = ImageReference::dataUriPayload(dataUri);
    if (!base64 || !payload)
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(payload->toLatin1(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty())
        return std::nullopt;
    Decoded out;
    out.mimeType = parts.first().toString().toLower();
    out.bytes = std::move(result.decoded);
    out.fileName = QString::fromLatin1(
                       QCryptographicHash::hash(out.bytes, QCryptographicHash::Sha256).toHex()) +
                   u'.' + extensionOf(parts.first());
    return out;
}

} // namespace ExportPictures
