#pragma once

#include "content/ImageReference.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Turns an image source of an entry into a decoded picture: a "data:image/" URI (its Base64
// decoded), an http(s) link (downloaded) or a local file (read). Decoding and reading run off
// the UI thread; results arrive on this object's thread. Decoded pictures are kept per source
// in a small least-recently-used cache, so a redraw or a second view of a source costs nothing.
//
// The loader fetches whatever link it is given: whether a link may be fetched at all is its
// callers' decision (a remote picture waits for the person's consent).
//
// Downloads send no cookies and no stored credentials, no language of the person's own, follow
// redirects only to the same host (never from https down to http), stop at kMaxDownloadBytes
// and give up after a timeout. Failures carry a reason code and at most the scheme and host of
// a link as detail; nothing of a picture's bytes or path is logged.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        None,
        InvalidDataUri,   // no comma, or the Base64 text is not valid
        NotAnImage,       // the bytes are not a picture the program can decode
        FileNotFound,     // no file at the path
        FileUnreadable,   // the file exists but cannot be read
        NetworkError,     // the connection or the transfer failed
        HttpStatus,       // the server answered with an error status (detail: the code)
        TooLarge,         // announced or received size beyond the limit
        TimedOut,         // no complete answer within the timeout
        RedirectRejected, // a redirect to another host or to a scheme other than http(s)
        OverBudget,       // decoding it would pass the memory budget the caller gave
    };

    struct Result {
        QImage image; // natural pixel size; null on failure
        Failure failure = Failure::None;
        QString detail; // for links: "scheme://host", with the status code for HttpStatus
        bool ok() const { return !image.isNull(); }
    };
    using Callback = std::function<void(const Result &)>;

    // A link fetched to be kept: its bytes as a "data:image/<format>;base64," URI, checked to
    // be a picture the program reads (the bytes themselves are kept, not a re-encoding).
    struct Fetched {
        QString dataUri; // empty on failure
        Failure failure = Failure::None;
        QString detail; // as for Result
        bool ok() const { return !dataUri.isEmpty(); }
    };
    using FetchCallback = std::function<void(const Fetched &)>;

    // A source's fingerprint: two independent 64-bit hashes and the length. The cache and
    // the running loads are keyed by it, so that they never copy or hold a pasted picture's
    // megabytes of source text.
    struct Key {
        size_t first = 0;
        size_t second = 0;
        qsizetype size = 0;
        bool operator==(const Key &) const = default;
    };
    static Key keyOf(QStringView source);

    // The decoded picture memory one open entry may hold: width × height × 4 bytes of every
    // distinct picture in it. A picture is counted from its reader's size before it is
    // decoded, so one that does not fit is never decoded at all. Shared with the decoding
    // workers, hence the lock.
    class Budget {
    public:
        static constexpr qint64 kEntryLimit = 256LL * 1024 * 1024;
        explicit Budget(qint64 limit = kEntryLimit) : _limit(limit) {}

        static qint64 costOf(const QSize &size) {
            return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
        }
        // True when the picture of this source is counted (now, or already before); *added
        // tells which. False, and nothing counted, when it does not fit.
        bool reserve(const Key &key, qint64 bytes, bool *added = nullptr);
        void release(const Key &key);
        // Keeps only the pictures for which keep() answers true.
        void releaseUnless(const std::function<bool(const Key &)> &keep);
        qint64 used() const;
        qint64 limit() const { return _limit; }

    private:
        mutable QMutex _mutex;
        QHash<Key, qint64> _held;
        qint64 _used = 0;
        const qint64 _limit;
    };
    using BudgetPtr = std::shared_ptr<Budget>;

    static constexpr qint64 kMaxDownloadBytes = 20LL * 1024 * 1024;
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kCacheBudgetBytes = 64LL * 1024 * 1024;

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // Starts the load of a source, or joins one already running. done runs later on this
    // object's thread (never inside this call), and not at all once context is destroyed.
    // source must lie inside owner, which is held (not copied) while the source is read.
    // With a budget, a picture that does not fit in it fails with OverBudget undecoded.
    void load(const Key &key, QStringView source, const QString &owner, QObject *context,
              Callback done, BudgetPtr budget = {});
    void load(const QString &source, QObject *context, Callback done, BudgetPtr budget = {}) {
        load(keyOf(source), source, source, context, std::move(done), std::move(budget));
    }

    // Downloads an http(s) link once, under the same rules as a load, and hands its picture
    // back as a data URI. Nothing is cached or shared with loads. done runs later on this
    // object's thread, and not at all once context is destroyed.
    void fetch(const QString &link, QObject *context, FetchCallback done);

    // The decoded picture of a source when the cache holds it; a null image otherwise.
    QImage cached(const Key &key);
    QImage cached(const QString &source) { return cached(keyOf(source)); }

    // Limits, changeable for tests.
    void setTimeout(int ms) { _timeoutMs = ms; }
    void setMaxDownloadBytes(qint64 bytes) { _maxDownloadBytes = bytes; }
    void setCacheBudget(qint64 bytes);
    qint64 cachedBytes() const { return _cachedBytes; }

private:
    struct Waiter {
        QPointer<QObject> context;
        Callback done;
    };
    struct CacheEntry {
        QImage image;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    using Downloaded =
        std::function<void(const QByteArray &bytes, Failure failure, const QString &detail)>;

    void startDecode(const Key &key, qsizetype from, qsizetype length, const QString &owner,
                     BudgetPtr budget);
    void startDownload(const Key &key, QStringView source, const BudgetPtr &budget);
    // Downloads a link; done gets the body, or the failure with the link's scheme and host.
    void download(const QString &link, Downloaded done);
    void finish(const Key &key, ImageReference::SourceKind kind, const Result &result);
    void insertIntoCache(const Key &key, const QImage &image);
    void evictToBudget();

    QNetworkAccessManager *_network;
    QHash<Key, QList<Waiter>> _pending;
    QHash<Key, CacheEntry> _cache;
    quint64 _useCounter = 0;
    qint64 _cachedBytes = 0;
    qint64 _cacheBudget = kCacheBudgetBytes;
    qint64 _maxDownloadBytes = kMaxDownloadBytes;
    int _timeoutMs = kTimeoutMs;
};

inline size_t qHash(const ImageLoader::Key &key, size_t seed = 0) {
    return key.first ^ seed;
}
