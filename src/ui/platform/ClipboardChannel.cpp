/*
 * Answers a request for the clipboard's picture by trying the cheapest source first: ready PNG
 * bytes, then an image object, then the first other image format. The clipboard is read before a
 * worker starts, and workers receive only the values they need. Finding no picture is a Success
 * with a null value; Error is kept for a picture that cannot be encoded.
 */
#include "platform/ClipboardChannel.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QtConcurrent>

namespace {

using Reply = ClipboardChannel::Reply;

const QString kPngType = QStringLiteral("image/png");

QFuture<Reply> answer(Reply reply) {
    return QtFuture::makeReadyFuture(std::move(reply));
}

Reply pngReply(const QImage &image) {
    const QByteArray png = ClipboardChannel::encodePng(image);
    if (png.isEmpty())
        return {Reply::Kind::Error, {}, QStringLiteral("the clipboard image cannot be encoded")};
    return {Reply::Kind::Success, png, {}};
}

// A picture in another encoding (JPEG, BMP ...), made PNG on a worker.
Reply reencoded(QByteArray bytes) {
    // The buffer reads from the by-value parameter, which outlives it and belongs to this call
    // alone.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    // Bytes that do not decode count as no picture, not as an error.
    if (image.isNull())
        return {Reply::Kind::Success, QVariant(), {}};
    return pngReply(image);
}

} // namespace

ClipboardChannel::ClipboardChannel(QObject *parent) : QObject(parent) {}

QFuture<Reply> ClipboardChannel::invokeMethod(const QString &method) {
    if (method == kGetClipboardImage)
        return clipboardImage();
    return answer({Reply::Kind::NotImplemented, {}, QStringLiteral("unknown method ") + method});
}

QByteArray ClipboardChannel::encodePng(const QImage &image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed save returns a fresh empty array, so partly written bytes never pass for a PNG.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

QFuture<Reply> ClipboardChannel::clipboardImage() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return answer({Reply::Kind::Success, QVariant(), {}});
    const QStringList formats = data->formats();
    // PNG bytes from another program need no decoding at all.
    if (formats.contains(kPngType)) {
        const QByteArray png = data->data(kPngType);
        // A format can be listed yet deliver nothing; the other sources are then tried.
        if (!png.isEmpty())
            return answer({Reply::Kind::Success, png, {}});
    }
    // A picture put there as an image (by this program, or converted by the platform) is at
    // hand without decoding; only its encoding takes time.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return QtConcurrent::run(pngReply, image);
    }
    for (const QString &format : formats) {
        // data() runs here, on the calling thread, and only its bytes go to the worker. With
        // text/html, image/bmp, image/jpeg listed, the BMP is taken.
        if (format.startsWith(QLatin1String("image/")))
            return QtConcurrent::run(reencoded, data->data(format));
    }
    return answer({Reply::Kind::Success, QVariant(), {}});
}
