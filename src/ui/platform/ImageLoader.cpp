#include "platform/ImageLoader.h"

#include "Log.h"
#include "content/ImageReference.h"
#include "utils/Base64.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>
#include <memory>

namespace {

using Result = ImageLoader::Result;
using Failure = ImageLoader::Failure;

constexpr int kMaxRedirects = 5;

Result failed(Failure failure, const QString &detail = {}) {
    return {QImage(), failure, detail};
}

// A format that turns into a pixmap without a conversion pass on the UI thread.
QImage displayReady(QImage image) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image = std::move(image).convertToFormat(format);
    return image;
}

Result decodeFrom(QIODevice *device) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return failed(Failure::NotAnImage);
    return {displayReady(std::move(image)), Failure::None, {}};
}

Result decodeBytes(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(&buffer);
}

Result decodeDataUri(const QString &source) {
    const auto payload = ImageReference::dataUriPayload(source);
    if (!payload)
        return failed(Failure::InvalidDataUri);
    bool ok = false;
    QByteArray bytes = Base64::decode(*payload, &ok);
    if (!ok)
        return failed(Failure::InvalidDataUri);
    return decodeBytes(std::move(bytes));
}

Result readFile(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failed(Failure::FileNotFound);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return failed(Failure::FileUnreadable);
    return decodeFrom(&file);
}

// Only the scheme and host of a link leave the loader; its path and query may be private.
QString origin(const QUrl &url) {
    return url.scheme() + QStringLiteral("://") + url.host();
}

const char *failureName(Failure failure) {
    switch (failure) {
    case Failure::None:
        return "none";
    case Failure::InvalidDataUri:
        return "invalid data URI";
    case Failure::NotAnImage:
        return "not an image";
    case Failure::FileNotFound:
        return "file not found";
    case Failure::FileUnreadable:
        return "file unreadable";
    case Failure::NetworkError:
        return "network error";
    case Failure::HttpStatus:
        return "HTTP error status";
    case Failure::TooLarge:
        return "too large";
    case Failure::TimedOut:
        return "timed out";
    case Failure::RedirectRejected:
        return "redirect rejected";
    }
    return "unknown";
}

const char *kindName(ImageReference::SourceKind kind) {
    switch (kind) {
    case ImageReference::SourceKind::DataUri:
        return "data URI";
    case ImageReference::SourceKind::Network:
        return "link";
    case ImageReference::SourceKind::File:
        return "file";
    }
    return "unknown";
}

bool isHttp(const QUrl &url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent), _network(new QNetworkAccessManager(this)) {
    // No jar at all: a picture link must not carry or collect cookies.
    _network->setCookieJar(nullptr);
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::load(const QString &source, QObject *context, Callback done) {
    Q_ASSERT(context);
    if (const auto it = _cache.find(source); it != _cache.end()) {
        it->lastUse = ++_useCounter;
        QTimer::singleShot(0, context, [done = std::move(done), image = it->image] {
            done({image, {}, {}});
        });
        return;
    }
    // One lookup: a pasted picture's source is megabytes of text to hash.
    QList<Waiter> &waiters = _pending[source];
    const bool running = !waiters.isEmpty();
    waiters.append({context, std::move(done)});
    if (running)
        return;
    if (ImageReference::kindOf(source) == ImageReference::SourceKind::Network)
        startDownload(source);
    else
        startDecode(source);
}

QImage ImageLoader::cached(const QString &source) {
    const auto it = _cache.find(source);
    if (it == _cache.end())
        return {};
    it->lastUse = ++_useCounter;
    return it->image;
}

void ImageLoader::setCacheBudget(qint64 bytes) {
    _cacheBudget = bytes;
    evictToBudget();
}

void ImageLoader::startDecode(const QString &source) {
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, source] {
        watcher->deleteLater();
        finish(source, watcher->result());
    });
    const bool dataUri = ImageReference::kindOf(source) == ImageReference::SourceKind::DataUri;
    watcher->setFuture(QtConcurrent::run(
        [source, dataUri] { return dataUri ? decodeDataUri(source) : readFile(source); }));
}

void ImageLoader::startDownload(const QString &source) {
    const QUrl url(source, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isHttp(url)) {
        QTimer::singleShot(0, this, [this, source, where = origin(url)] {
            finish(source, failed(Failure::NetworkError, where));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = _network->get(request);

    // Why the transfer was stopped from here; set before abort(), which finishes the reply.
    auto stopped = std::make_shared<Failure>(Failure::None);
    auto stop = [reply, stopped](Failure why) {
        if (*stopped == Failure::None)
            *stopped = why;
        reply->abort();
    };
    const qint64 cap = _maxDownloadBytes;
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [stop] { stop(Failure::TimedOut); });
    timer->start(_timeoutMs);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            stop(Failure::TooLarge);
    });
    // Progress signals are throttled; what has arrived is checked on every read as well.
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [stop, cap](qint64 received, qint64 total) {
                if (received > cap || total > cap)
                    stop(Failure::TooLarge);
            });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, stop, cap] {
        if (reply->bytesAvailable() > cap)
            stop(Failure::TooLarge);
    });
    connect(reply, &QNetworkReply::redirected, reply, [reply, stop](const QUrl &to) {
        if (isHttp(to))
            emit reply->redirectAllowed();
        else
            stop(Failure::RedirectRejected);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, stopped, source, url] {
        reply->deleteLater();
        const QString where = origin(url);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*stopped != Failure::None)
            return finish(source, failed(*stopped, where));
        // A redirect still standing at the end is one that was not followed: to another
        // scheme (refused before it is offered), or one too many.
        if (status >= 300 && status < 400)
            return finish(source, failed(Failure::RedirectRejected, where));
        if (status >= 400)
            return finish(source, failed(Failure::HttpStatus,
                                         where + QLatin1Char(' ') + QString::number(status)));
        if (reply->error() != QNetworkReply::NoError)
            return finish(source, failed(Failure::NetworkError, where));

        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, source] {
            watcher->deleteLater();
            finish(source, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(decodeBytes, reply->readAll()));
    });
}

void ImageLoader::finish(const QString &source, const Result &result) {
    if (result.ok())
        insertIntoCache(source, result.image);
    else
        PLOG() << "Image could not be loaded (" << kindName(ImageReference::kindOf(source))
               << "): " << failureName(result.failure);
    const QList<Waiter> waiters = _pending.take(source);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(result);
    }
}

void ImageLoader::insertIntoCache(const QString &source, const QImage &image) {
    // The key is part of the price: a pasted picture's source is its whole Base64 text.
    const qint64 bytes = image.sizeInBytes() + source.size() * qint64(sizeof(QChar));
    if (bytes > _cacheBudget)
        return; // the views that asked hold it; keeping it here would push out everything else
    _cache.insert(source, {image, bytes, ++_useCounter});
    _cachedBytes += bytes;
    evictToBudget();
}

void ImageLoader::evictToBudget() {
    while (_cachedBytes > _cacheBudget && !_cache.isEmpty()) {
        auto oldest = _cache.begin();
        for (auto it = _cache.begin(); it != _cache.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        _cachedBytes -= oldest->bytes;
        _cache.erase(oldest);
    }
}
