/*
 * Draws the embeds of a text document: pictures, and a labelled box for other kinds. The
 * document's layout calls intrinsicSize() and drawObject(), and both use viewFor() to reach the
 * view that holds a picture's state. begin() leaves a view waiting, holds it back, serves it from
 * the cache or starts a load, whose result comes back through loaded() and has the embed measured
 * again. Views, sizes set by hand and the memory budget belong to the current content:
 * startNewContent() resets them, and sweep() drops what has left the document. attach() must come
 * first, as it registers the handler with the layout.
 */
#include "widgets/editor/ImageEmbedObject.h"

#include "platform/ImageLoader.h"
#include "widgets/editor/EmbedDocument.h"
#include "widgets/editor/EmbedFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent>

namespace {

constexpr int kSpinnerIntervalMs = 90;
// Each document change restarts this delay, so a sweep comes two seconds after the last edit and
// not between keystrokes.
constexpr int kSweepDelayMs = 2000;

bool isImage(const QTextFormat &format) {
    return EmbedFormat::kind(format) == QLatin1String("image");
}

// The box grows with its label but has a least size: a label 100 wide in a font 18 high gives 132
// by 36, since 18 plus 16 is below the minimum height.
QSizeF kindBoxSize(const QTextFormat &format) {
    const QFontMetricsF metrics(format.toCharFormat().font());
    return {qMax<qreal>(120, metrics.horizontalAdvance(EmbedFormat::kind(format)) + 32),
            qMax<qreal>(36, metrics.height() + 16)};
}

} // namespace

ImageEmbedObject::ImageEmbedObject(ImageLoader *loader, QObject *parent)
    : QObject(parent), _loader(loader), _colors(ImageEmbedPainting::colors(false)),
      _budget(std::make_shared<ImageLoader::Budget>()), _spinner(new QTimer(this)),
      _sweeper(new QTimer(this)) {
    _spinner->setInterval(kSpinnerIntervalMs);
    connect(_spinner, &QTimer::timeout, this, &ImageEmbedObject::spin);
    _sweeper->setSingleShot(true);
    _sweeper->setInterval(kSweepDelayMs);
    connect(_sweeper, &QTimer::timeout, this, &ImageEmbedObject::sweep);
}

ImageEmbedObject::~ImageEmbedObject() = default;

void ImageEmbedObject::attach(QTextDocument *document) {
    if (_document == document)
        return;
    if (_document) {
        disconnect(_document, nullptr, this, nullptr);
        // This connection has the timer as its receiver, so the disconnect from this object does
        // not cover it; left in place, the old document would go on starting sweeps.
        disconnect(_document, nullptr, _sweeper, nullptr);
        _document->documentLayout()->unregisterHandler(EmbedFormat::kObjectType, this);
    }
    _document = document;
    // Runs before the null test, so detaching drops the old content's views too.
    startNewContent();
    if (!document)
        return;
    // Handlers belong to the layout, not the document, so a replaced layout needs the registration
    // again.
    auto registerOn = [this, document] {
        document->documentLayout()->registerHandler(EmbedFormat::kObjectType, this);
    };
    registerOn();
    connect(document, &QTextDocument::documentLayoutChanged, this, registerOn);
    connect(document, &QTextDocument::contentsChange, _sweeper, qOverload<>(&QTimer::start));
}

void ImageEmbedObject::startNewContent() {
    // Running loads hold only weak pointers to the views; once the views are gone, loaded()
    // ignores the late results.
    _views.clear();
    _shown.clear();
    // Pictures still decoding for the old content count against the old budget, not this one.
    _budget = std::make_shared<ImageLoader::Budget>();
    emit remoteChanged();
}

void ImageEmbedObject::setCaptions(const QString &remote, const QString &overLimit) {
    // The remote caption carries a place marker, which drawObject() fills with the picture's host.
    _remoteCaption = remote;
    _overLimitCaption = overLimit;
    if (_document)
        emit _document->documentLayout()->update();
}

void ImageEmbedObject::setRemoteAllowed(bool allowed) {
    if (allowed == _remoteAllowed)
        return;
    _remoteAllowed = allowed;
    // Withdrawing the permission leaves pictures already shown or loading as they are; it takes
    // effect at the next begin().
    if (allowed)
        restartViews(ImageEmbedView::State::Remote);
    emit remoteChanged();
}

QStringList ImageEmbedObject::heldBackHosts() {
    QStringList hosts;
    if (!_document)
        return hosts;
    for (const std::shared_ptr<ImageEmbedView> &view : std::as_const(_views)) {
        // A view outlives its embed until the next sweep; only those still there count.
        if (view->state() == ImageEmbedView::State::Remote && !hosts.contains(view->host()) &&
            !EmbedDocument::positionsSharing(_document, view->valueJson()).isEmpty())
            hosts.append(view->host());
    }
    // The container's order follows its keys, not the host names, so sorting keeps the result
    // stable.
    hosts.sort();
    return hosts;
}

void ImageEmbedObject::setFetchingAtPaste(const ImageLoader::Key &key, bool fetching) {
    if (fetching) {
        _fetchingAtPaste.insert(key);
        // The paste's own layout may have held them back already; they wait for the fetch.
        const auto views = _views.values();
        for (const std::shared_ptr<ImageEmbedView> &view : views) {
            if (view->sourceKey() == key && view->state() == ImageEmbedView::State::Remote) {
                // Unlike in restartViews(), no begin() follows: the view waits until
                // resumeWaiting() picks it up.
                view->restart();
                relayout(*view);
            }
        }
        emit remoteChanged();
        return;
    }
    // The end of a fetch that was never announced, or has already ended, does nothing.
    if (_fetchingAtPaste.remove(key))
        resumeWaiting([&key](const ImageEmbedView &view) { return view.sourceKey() == key; });
}

// While this is set, begin() leaves remote views waiting; clearing it resumes them, except those
// whose own fetch is still running.
void ImageEmbedObject::setPasteInProgress(bool inProgress) {
    _pasteInProgress = inProgress;
    if (!inProgress)
        resumeWaiting([](const ImageEmbedView &) { return true; });
}

void ImageEmbedObject::resumeWaiting(const std::function<bool(const ImageEmbedView &)> &which) {
    // A paste's fetch replaces its links in the document; their views stay until the sweep
    // timer runs, and resuming them would download each picture a second time.
    sweep();
    // The pointers are copied out first: relayout() can make the document lay itself out, and
    // viewFor() may then insert into the table during the loop.
    const auto views = _views.values();
    for (const std::shared_ptr<ImageEmbedView> &view : views) {
        if (view->isRemote() && view->state() == ImageEmbedView::State::Loading &&
            !_fetchingAtPaste.contains(view->sourceKey()) && which(*view)) {
            begin(view);
            relayout(*view);
        }
    }
}

void ImageEmbedObject::restartViews(ImageEmbedView::State state) {
    const auto views = _views.values();
    for (const std::shared_ptr<ImageEmbedView> &view : views) {
        if (view->state() != state)
            continue;
        view->restart();
        // begin() may settle the view at once, from the cache or by holding it back again. No
        // loaded() follows in that case, so the layout is told here.
        begin(view);
        relayout(*view);
    }
}

void ImageEmbedObject::setDark(bool dark) {
    _colors = ImageEmbedPainting::colors(dark);
    if (_document)
        emit _document->documentLayout()->update();
}

// The key is the address of the string's data, not its text. Formats that share one string share a
// view, while an equal text stored separately gets its own, so code that copies a value must keep
// the string shared.
std::shared_ptr<ImageEmbedView> ImageEmbedObject::viewFor(const QTextFormat &format) {
    const QString value = EmbedFormat::valueJson(format);
    if (const auto it = _views.constFind(value.constData()); it != _views.cend())
        return *it;
    auto view = std::make_shared<ImageEmbedView>(value);
    // The table's pointer keeps the view alive after this call; the load callbacks hold weak ones.
    _views.insert(value.constData(), view);
    // A new view of the same source takes over the picture already decoded, without going through
    // begin() and showing a loading box.
    if (_handOver && _handOver->state() == ImageEmbedView::State::Ready &&
        _handOver->sourceKey() == view->sourceKey()) {
        view->resolve(_handOver->image());
    } else {
        begin(view);
    }
    return view;
}

// The order of the checks matters: waiting for a paste comes before the permission, and the
// permission before the cache. It asks for no new layout itself, because viewFor() may call it in
// the middle of one; the other callers do so afterwards.
void ImageEmbedObject::begin(const std::shared_ptr<ImageEmbedView> &view) {
    if (view->isRemote()) {
        if (_pasteInProgress || _fetchingAtPaste.contains(view->sourceKey()))
            return; // the paste's own fetch may bring it
        // Even a picture in the cache stays back: what shows must not depend on what another
        // entry was allowed to fetch.
        if (!_remoteAllowed) {
            view->holdBack(ImageEmbedView::State::Remote);
            emit remoteChanged();
            return;
        }
    }
    if (const QImage cached = _loader->cached(view->sourceKey()); !cached.isNull()) {
        admit(*view, cached); // known already: no loading box for a picture shown before
        return;
    }
    // The loader gets a weak pointer, so a running load does not keep alive a view whose embed has
    // gone.
    _loader->load(
        view->sourceKey(), view->source(), view->sourceOwner(), this,
        [this, weak = std::weak_ptr<ImageEmbedView>(view)](const ImageLoader::Result &result) {
            loaded(weak, result);
        },
        _budget);
}

void ImageEmbedObject::admit(ImageEmbedView &view, const QImage &image) {
    // Counted here as well: a picture from the cache, or from a load that another entry
    // started, was not counted against this entry's budget by its decoder.
    if (_budget->reserve(view.sourceKey(), ImageLoader::Budget::costOf(image.size())))
        view.resolve(image);
    else
        view.holdBack(ImageEmbedView::State::OverLimit);
}

void ImageEmbedObject::loaded(const std::weak_ptr<ImageEmbedView> &weak,
                              const ImageLoader::Result &result) {
    const std::shared_ptr<ImageEmbedView> view = weak.lock();
    // The view may have gone or settled in another way since the load began; only one still
    // waiting takes the result.
    if (!view || view->state() != ImageEmbedView::State::Loading)
        return;
    if (result.ok())
        admit(*view, result.image);
    else if (result.failure == ImageLoader::Failure::OverBudget)
        view->holdBack(ImageEmbedView::State::OverLimit);
    else
        view->fail(result.failure, result.detail);
    relayout(*view);
    // Sent after the layout was told, and also for failed and held back pictures, but not for
    // those begin() took straight from the cache.
    emit settled();
}

// For a changed size: the document measures each embed that shares this value again. repaint() is
// for a changed look at the same size.
void ImageEmbedObject::relayout(const ImageEmbedView &view) {
    if (!_document)
        return;
    for (const int position : EmbedDocument::positionsSharing(_document, view.valueJson()))
        _document->markContentsDirty(position, 1);
}

void ImageEmbedObject::repaint(const ImageEmbedView &view) {
    if (!_document)
        return;
    for (const int position : EmbedDocument::positionsSharing(_document, view.valueJson()))
        emit _document->documentLayout()->update(rectAt(position));
}

QSizeF ImageEmbedObject::fitted(const QTextDocument *document, QSizeF size) const {
    // A picture wider than the text is shown at the text's width, in its proportions.
    qreal limit = kMaxSide;
    // With a text width of 500 and a margin of 4 the limit is 491, unless kMaxSide is lower; a
    // picture of 982 by 400 then becomes 491 by 200.
    if (document->textWidth() > 0)
        limit = qMin(limit, document->textWidth() - 2 * document->documentMargin() - 1);
    // Keeps the limit positive when the text is narrower than its own margins.
    limit = qMax<qreal>(limit, 16);
    if (size.width() > limit)
        size = QSizeF(limit, size.height() * limit / size.width());
    // Comes after the width step and can only shrink further, so the result respects both limits.
    if (size.height() > kMaxSide)
        size = QSizeF(size.width() * kMaxSide / size.height(), kMaxSide);
    // A very long, thin picture could shrink below one pixel on its short side.
    return size.expandedTo(QSizeF(1, 1));
}

QSizeF ImageEmbedObject::intrinsicSize(QTextDocument *document, int position,
                                       const QTextFormat &format) {
    if (!isImage(format))
        return kindBoxSize(format);
    const std::shared_ptr<ImageEmbedView> view = viewFor(format);
    // A size set by hand goes before the view's own, but is still fitted to the text.
    return fitted(document, shownSize(position, view->valueJson()).value_or(view->layoutSize()));
}

void ImageEmbedObject::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                  const QTextFormat &format) {
    if (!isImage(format))
        return ImageEmbedPainting::kindBox(painter, rect, _colors, EmbedFormat::kind(format));
    const std::shared_ptr<ImageEmbedView> view = viewFor(format);
    switch (view->state()) {
    case ImageEmbedView::State::Loading:
        ImageEmbedPainting::loadingBox(painter, rect, _colors, _spinStep);
        // Recording the box as it is drawn tells spin() what to redraw, so only boxes that really
        // get painted keep the timer running.
        _loadingRects.append(rect);
        if (!_spinner->isActive())
            _spinner->start();
        break;
    case ImageEmbedView::State::Failed:
        ImageEmbedPainting::failedBox(painter, rect, _colors);
        break;
    case ImageEmbedView::State::Remote:
        ImageEmbedPainting::captionBox(painter, rect, _colors, _remoteCaption.arg(view->host()));
        break;
    case ImageEmbedView::State::OverLimit:
        ImageEmbedPainting::captionBox(painter, rect, _colors, _overLimitCaption);
        break;
    case ImageEmbedView::State::Ready:
        drawPicture(painter, rect, *view, view);
        break;
    }
}

void ImageEmbedObject::drawPicture(QPainter *painter, const QRectF &rect, ImageEmbedView &view,
                                   const std::shared_ptr<ImageEmbedView> &shared) {
    // Keeps the proportions when the box has others: a 200 by 100 picture in a box of 100 by 100
    // is drawn 100 by 50, starting 25 below the top.
    const QSizeF size = view.naturalSize()->scaled(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Scaled pixmaps are sized in device pixels: a target of 100 by 50 at a ratio of 2 needs 200
    // by 100.
    const QSize devicePixels = (target.size() * ratio).toSize();
    bool needsSmooth = false;
    const QPixmap pixmap = view.pixmapFor(devicePixels, &needsSmooth);
    if (!pixmap.isNull()) {
        painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    } else {
        // Until the smooth pixmap arrives the painter samples the picture itself: no copy,
        // and a cost that follows the target's pixels, not the picture's.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(target, view.image());
        painter->restore();
    }
    // Scaling is asked for after drawing and runs in the background, so this paint does not wait
    // for it.
    if (needsSmooth)
        requestSmooth(shared, devicePixels);
    ImageEmbedPainting::resizeBadge(painter, target);
}

void ImageEmbedObject::requestSmooth(const std::shared_ptr<ImageEmbedView> &view,
                                     const QSize &devicePixels) {
    // Remembers the latest size wanted. If 200 by 100 is asked for and then 300 by 150, the first
    // result no longer matches and is dropped.
    view->pendingSmoothSize = devicePixels;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this,
            [this, watcher, devicePixels, weak = std::weak_ptr<ImageEmbedView>(view)] {
                watcher->deleteLater();
                const std::shared_ptr<ImageEmbedView> v = weak.lock();
                if (!v || v->pendingSmoothSize != devicePixels)
                    return; // the view has gone, or wants another size by now
                // The worker returns a QImage and the pixmap is made here, on this object's
                // thread, since pixmaps belong to the GUI thread.
                v->setSmoothPixmap(QPixmap::fromImage(watcher->result()));
                repaint(*v);
            });
    // The worker holds its own image handle and never touches the view, which may go in the
    // meantime. The proportions are already in the size, so the scaling has to meet it exactly.
    watcher->setFuture(QtConcurrent::run([image = view->image(), devicePixels] {
        return image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }));
}

std::shared_ptr<ImageEmbedView> ImageEmbedObject::viewAt(int position) {
    if (!_document)
        return nullptr;
    const std::optional<QTextCharFormat> format = EmbedDocument::embedAt(_document, position);
    return format && isImage(*format) ? viewFor(*format) : nullptr;
}

QRectF ImageEmbedObject::rectAt(int position) {
    if (!_document)
        return {};
    const std::optional<QTextCharFormat> format = EmbedDocument::embedAt(_document, position);
    if (!format)
        return {};
    const qreal height = intrinsicSize(_document, position, *format).height();
    return EmbedDocument::objectRect(_document, position, height);
}

int ImageEmbedObject::imageEmbedAt(const QPointF &documentPoint) {
    if (!_document)
        return -1;
    const int hit = _document->documentLayout()->hitTest(documentPoint, Qt::FuzzyHit);
    // A point over an object's right half reports the position after it.
    for (const int position : {hit, hit - 1}) {
        // A fuzzy hit gives the nearest position even for a point outside the text, so the
        // rectangle has to confirm it; viewAt() rules out embeds that are not pictures.
        if (viewAt(position) && rectAt(position).contains(documentPoint))
            return position;
    }
    return -1;
}

void ImageEmbedObject::setShownSize(const QTextCursor &at, const QString &valueJson,
                                    std::optional<QSizeF> size) {
    // At most one size is kept for a position. The stored cursor moves with edits before it, so
    // the size follows its embed; passing no size returns the embed to its view's own.
    _shown.removeIf([&](const Shown &s) { return s.at.position() == at.position(); });
    if (size)
        _shown.append({at, valueJson, *size});
    if (_document)
        _document->markContentsDirty(at.position(), 1);
}

std::optional<QSizeF> ImageEmbedObject::shownSize(int position, const QString &valueJson) const {
    for (const Shown &s : _shown) {
        // The position alone is not enough: another embed may stand there by now, and it must not
        // inherit the size.
        if (s.at.position() == position && s.valueJson.constData() == valueJson.constData())
            return s.size;
    }
    return std::nullopt;
}

// Gives the size before fitting, so it can be wider than the text, unlike the result of
// intrinsicSize().
QSizeF ImageEmbedObject::displaySizeAt(int position) {
    const std::shared_ptr<ImageEmbedView> view = viewAt(position);
    if (!view)
        return {};
    if (const auto shown = shownSize(position, view->valueJson()))
        return *shown;
    return view->layoutSize();
}

void ImageEmbedObject::spin() {
    if (_loadingRects.isEmpty() || !_document) {
        _spinner->stop(); // nothing loading was drawn since the last step
        return;
    }
    ++_spinStep;
    // The list is emptied before the updates go out, so boxes painted in response are recorded for
    // the next step. A box that is no longer drawn drops out, and with none left the timer stops
    // until drawObject() starts it again.
    const QList<QRectF> rects = std::exchange(_loadingRects, {});
    for (const QRectF &rect : rects)
        emit _document->documentLayout()->update(rect.adjusted(-1, -1, 1, 1));
}

void ImageEmbedObject::sweep() {
    if (!_document)
        return;
    // Views and shown sizes of embeds that left the document go; an undo that brings one
    // back makes a new view, which the loader's cache serves at once.
    QSet<const QChar *> present;
    EmbedDocument::forEachEmbed(_document, [&](int, const QTextCharFormat &format) {
        present.insert(EmbedFormat::valueJson(format).constData());
    });
    const qsizetype before = _views.size();
    // Compares addresses, like the table itself, so an embed with equal text in another string
    // does not keep a view.
    _views.removeIf([&](const auto &it) { return !present.contains(it.key()); });
    _shown.removeIf([&](const Shown &s) {
        const auto format = EmbedDocument::embedAt(_document, s.at.position());
        return !format || EmbedFormat::valueJson(*format).constData() != s.valueJson.constData();
    });
    // Sizes set by hand are pruned before this point, as they can go stale without a view leaving;
    // the budget can shrink only when one has left.
    if (_views.size() == before)
        return;
    emit remoteChanged();
    // The memory of pictures no longer in the entry is free again, for those held back.
    QSet<ImageLoader::Key> kept;
    // Several views may share a source, so its memory is released only when none of the remaining
    // ones uses it.
    for (const std::shared_ptr<ImageEmbedView> &view : std::as_const(_views))
        kept.insert(view->sourceKey());
    const qint64 used = _budget->used();
    _budget->releaseUnless([&](const ImageLoader::Key &key) { return kept.contains(key); });
    // Without freed memory another try would end the same way. With it, each view held back over
    // the limit goes through begin() again, and those that still do not fit are held back once
    // more.
    if (_budget->used() < used)
        restartViews(ImageEmbedView::State::OverLimit);
}
