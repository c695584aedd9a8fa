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

Result decodeDataUri(QStringView source) {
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

constexpr auto Network = ImageReference::SourceKind::Network;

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

ImageLoader::Key ImageLoader::keyOf(QStringView source) {
    // Two seeds give two unrelated hashes; with the length they tell sources apart as surely
    // as a comparison would, at the cost of two passes of a hardware-assisted hash.
    return {qHash(source, size_t(0x9E3779B97F4A7C15ull)),
            qHash(source, size_t(0xC2B2AE3D27D4EB4Full)), source.size()};
}

void ImageLoader::load(const Key &key, QStringView source, const QString &owner, QObject *context,
                       Callback done) {
    Q_ASSERT(context);
    Q_ASSERT(source.isEmpty() ||
             (source.data() >= owner.constData() &&
              source.data() + source.size() <= owner.constData() + owner.size()));
    if (const auto it = _cache.find(key); it != _cache.end()) {
        it->lastUse = ++_useCounter;
        QTimer::singleShot(0, context, [done = std::move(done), image = it->image] {
            done({image, {}, {}});
        });
        return;
    }
    QList<Waiter> &waiters = _pending[key];
    const bool running = !waiters.isEmpty();
    waiters.append({context, std::move(done)});
    if (running)
        return;
    if (ImageReference::kindOf(source) == ImageReference::SourceKind::Network)
        startDownload(key, source);
    else
        startDecode(key, source.isEmpty() ? 0 : source.data() - owner.constData(), source.size(),
                    owner);
}

QImage ImageLoader::cached(const Key &key) {
    const auto it = _cache.find(key);
    if (it == _cache.end())
        return {};
    it->lastUse = ++_useCounter;
    return it->image;
}

void ImageLoader::setCacheBudget(qint64 bytes) {
    _cacheBudget = bytes;
    evictToBudget();
}

void ImageLoader::startDecode(const Key &key, qsizetype from, qsizetype length,
                              const QString &owner) {
    auto *watcher = new QFutureWatcher<Result>(this);
    const auto kind = ImageReference::kindOf(QStringView(owner).mid(from, length));
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, key, kind] {
        watcher->deleteLater();
        finish(key, kind, watcher->result());
    });
    // The worker holds the owner, so the source stays readable without a copy.
    watcher->setFuture(QtConcurrent::run([owner, from, length, kind] {
        const QStringView source = QStringView(owner).mid(from, length);
        return kind == ImageReference::SourceKind::DataUri ? decodeDataUri(source)
                                                           : readFile(source.toString());
    }));
}

void ImageLoader::startDownload(const Key &key, QStringView source) {
    const QUrl url(source.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isHttp(url)) {
        QTimer::singleShot(0, this, [this, key, where = origin(url)] {
            finish(key, Network, failed(Failure::NetworkError, where));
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
    connect(reply, &QNetworkReply::finished, this, [this, reply, stopped, key, url] {
        reply->deleteLater();
        const QString where = origin(url);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*stopped != Failure::None)
            return finish(key, Network, failed(*stopped, where));
        // A redirect still standing at the end is one that was not followed: to another
        // scheme (refused before it is offered), or one too many.
        if (status >= 300 && status < 400)
            return finish(key, Network, failed(Failure::RedirectRejected, where));
        if (status >= 400)
            return finish(
                key, Network,
                failed(Failure::HttpStatus, where + QLatin1Char(' ') + QString::number(status)));
        if (reply->error() != QNetworkReply::NoError)
            return finish(key, Network, failed(Failure::NetworkError, where));

        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, key] {
            watcher->deleteLater();
            finish(key, Network, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(decodeBytes, reply->readAll()));
    });
}

void ImageLoader::finish(const Key &key, ImageReference::SourceKind kind, const Result &result) {
    if (result.ok())
        insertIntoCache(key, result.image);
    else
        PLOG() << "Image could not be loaded (" << kindName(kind)
               << "): " << failureName(result.failure);
    const QList<Waiter> waiters = _pending.take(key);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(result);
    }
}

void ImageLoader::insertIntoCache(const Key &key, const QImage &image) {
    const qint64 bytes = image.sizeInBytes();
    if (bytes > _cacheBudget)
        return; // the views that asked hold it; keeping it here would push out everything else
    _cache.insert(key, {image, bytes, ++_useCounter});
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
