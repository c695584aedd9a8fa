#include "platform/ImageLoader.h"

#include "Log.h"
#include "content/ImageReference.h"
#include "platform/DelayClock.h"
#include "crypto/Base64.h"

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

// What a decode counts against: the budget of the entry that asked, if any.
struct Counted {
    ImageLoader::BudgetPtr budget;
    ImageLoader::Key key;
};

Result decodeFrom(QIODevice *device, const Counted &counted) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    // The header's size decides before a single pixel is decoded: a tiny file can announce
    // a picture of gigabytes.
    const QSize announced = reader.size();
    bool added = false;
    if (counted.budget && announced.isValid() &&
        !counted.budget->reserve(counted.key, ImageLoader::Budget::costOf(announced), &added))
        return failed(Failure::OverBudget);
    QImage image = reader.read();
    if (image.isNull()) {
        if (added)
            counted.budget->release(counted.key);
        return failed(Failure::NotAnImage);
    }
    // A reader that could not tell its size beforehand is counted now, and the picture
    // dropped when it does not fit.
    if (counted.budget && !announced.isValid() &&
        !counted.budget->reserve(counted.key, ImageLoader::Budget::costOf(image.size())))
        return failed(Failure::OverBudget);
    return {displayReady(std::move(image)), Failure::None, {}};
}

Result decodeBytes(QByteArray bytes, const Counted &counted) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(&buffer, counted);
}

Result decodeDataUri(QStringView source, const Counted &counted) {
    const auto payload = ImageReference::dataUriPayload(source);
    if (!payload)
        return failed(Failure::InvalidDataUri);
    bool ok = false;
    QByteArray bytes = Base64::decode(*payload, &ok);
    if (!ok)
        return failed(Failure::InvalidDataUri);
    return decodeBytes(std::move(bytes), counted);
}

// Downloaded bytes as a data URI, when they are a picture the program reads. The media type
// comes from the bytes, never from what the server said they were.
ImageLoader::Fetched toDataUri(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        return {QString(), Failure::NotAnImage, {}};
    return {QStringLiteral("data:image/") + QString::fromLatin1(format) +
                QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64()),
            Failure::None,
            {}};
}

Result readFile(const QString &path, const Counted &counted) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failed(Failure::FileNotFound);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return failed(Failure::FileUnreadable);
    return decodeFrom(&file, counted);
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
    case Failure::OverBudget:
        return "over the memory budget";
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

// A redirect may move a picture within its host, never to a host the person did not see in
// the link, and never from an encrypted connection to a plain one.
bool mayRedirect(const QUrl &from, const QUrl &to) {
    if (!isHttp(to) || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    return !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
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

bool ImageLoader::Budget::reserve(const Key &key, qint64 bytes, bool *added) {
    const QMutexLocker lock(&_mutex);
    if (added)
        *added = false;
    if (_held.contains(key))
        return true;
    if (bytes > _limit - _used)
        return false;
    _held.insert(key, bytes);
    _used += bytes;
    if (added)
        *added = true;
    return true;
}

void ImageLoader::Budget::release(const Key &key) {
    const QMutexLocker lock(&_mutex);
    _used -= _held.take(key);
}

void ImageLoader::Budget::releaseUnless(const std::function<bool(const Key &)> &keep) {
    const QMutexLocker lock(&_mutex);
    for (auto it = _held.begin(); it != _held.end();) {
        if (keep(it.key())) {
            ++it;
        } else {
            _used -= it.value();
            it = _held.erase(it);
        }
    }
}

qint64 ImageLoader::Budget::used() const {
    const QMutexLocker lock(&_mutex);
    return _used;
}

void ImageLoader::load(const Key &key, QStringView source, const QString &owner, QObject *context,
                       Callback done, BudgetPtr budget) {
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
        startDownload(key, source, budget);
    else
        startDecode(key, source.isEmpty() ? 0 : source.data() - owner.constData(), source.size(),
                    owner, std::move(budget));
}

void ImageLoader::fetch(const QString &link, QObject *context, FetchCallback done) {
    Q_ASSERT(context);
    download(link, [this, context = QPointer<QObject>(context), done = std::move(done)](
                       const QByteArray &bytes, Failure failure, const QString &detail) {
        if (failure != Failure::None) {
            PLOG() << "Image could not be fetched (link): " << failureName(failure);
            if (context)
                done({QString(), failure, detail});
            return;
        }
        // Checking the bytes and encoding megabytes of them is no work for the UI thread.
        auto *watcher = new QFutureWatcher<Fetched>(this);
        connect(
            watcher, &QFutureWatcher<Fetched>::finished, this, [watcher, context, done, detail] {
                watcher->deleteLater();
                Fetched fetched = watcher->result();
                if (!fetched.ok()) {
                    PLOG() << "Image could not be fetched (link): " << failureName(fetched.failure);
                    fetched.detail = detail;
                }
                if (context)
                    done(fetched);
            });
        watcher->setFuture(QtConcurrent::run(toDataUri, bytes));
    });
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
                              const QString &owner, BudgetPtr budget) {
    auto *watcher = new QFutureWatcher<Result>(this);
    const auto kind = ImageReference::kindOf(QStringView(owner).mid(from, length));
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, key, kind] {
        watcher->deleteLater();
        finish(key, kind, watcher->result());
    });
    // The worker holds the owner, so the source stays readable without a copy.
    watcher->setFuture(QtConcurrent::run([owner, from, length, kind,
                                          counted = Counted{std::move(budget), key}] {
        const QStringView source = QStringView(owner).mid(from, length);
        return kind == ImageReference::SourceKind::DataUri ? decodeDataUri(source, counted)
                                                           : readFile(source.toString(), counted);
    }));
}

void ImageLoader::startDownload(const Key &key, QStringView source, const BudgetPtr &budget) {
    download(source.toString(),
             [this, key, budget](const QByteArray &bytes, Failure failure, const QString &detail) {
                 if (failure != Failure::None)
                     return finish(key, Network, failed(failure, detail));
                 auto *watcher = new QFutureWatcher<Result>(this);
                 connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, key] {
                     watcher->deleteLater();
                     finish(key, Network, watcher->result());
                 });
                 watcher->setFuture(QtConcurrent::run(decodeBytes, bytes, Counted{budget, key}));
             });
}

void ImageLoader::download(const QString &link, Downloaded done) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isHttp(url)) {
        QTimer::singleShot(0, this, [done = std::move(done), where = origin(url)] {
            done({}, Failure::NetworkError, where);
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
    // Left unset, the transfer would name the person's own languages; a picture needs none.
    request.setRawHeader("Accept-Language", "*");
    QNetworkReply *reply = _network->get(request);

    // Why the transfer was stopped from here; set before abort(), which finishes the reply.
    auto stopped = std::make_shared<Failure>(Failure::None);
    auto stop = [reply, stopped](Failure why) {
        if (*stopped == Failure::None)
            *stopped = why;
        reply->abort();
    };
    const qint64 cap = _maxDownloadBytes;
    auto *timer = new DelayTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &DelayTimer::timeout, reply, [stop] { stop(Failure::TimedOut); });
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
    connect(reply, &QNetworkReply::redirected, reply, [reply, stop, url](const QUrl &to) {
        if (mayRedirect(url, to))
            emit reply->redirectAllowed();
        else
            stop(Failure::RedirectRejected);
    });
    connect(reply, &QNetworkReply::finished, this, [reply, stopped, url, done = std::move(done)] {
        reply->deleteLater();
        const QString where = origin(url);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*stopped != Failure::None)
            return done({}, *stopped, where);
        // A redirect still standing at the end is one that was not followed: to
        // another scheme (refused before it is offered), or one too many.
        if (status >= 300 && status < 400)
            return done({}, Failure::RedirectRejected, where);
        if (status >= 400)
            return done({}, Failure::HttpStatus,
                        where + QLatin1Char(' ') + QString::number(status));
        if (reply->error() != QNetworkReply::NoError)
            return done({}, Failure::NetworkError, where);
        done(reply->readAll(), Failure::None, where);
    });
}

void ImageLoader::finish(const Key &key, ImageReference::SourceKind kind, const Result &result) {
    if (result.ok())
        insertIntoCache(key, result.image);
    else
        PWARN() << "Image could not be loaded (" << kindName(kind)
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
