/*
 * Tracks one embed's picture from loading to shown, failed or held back, and works out its size in
 * each state. The constructor reads source and stored size from the value; each change of state
 * then derives the display size, leaving the stored size untouched. For drawing, pixmapFor() keeps
 * one scaled pixmap, which setSmoothPixmap() fills when a large picture was scaled elsewhere.
 */
#include "widgets/editor/ImageEmbedView.h"

#include "content/ImageReference.h"

#include <QUrl>

namespace {

// Up to this many pixels a smooth scale takes a few milliseconds and is done at once.
constexpr qint64 kSmoothAtOncePixels = 1 << 20;

// A size of zero or less cannot be drawn or clicked; it counts as no size.
std::optional<double> drawable(std::optional<double> size) {
    return size && *size > 0 ? size : std::nullopt;
}

} // namespace

// The reference is located in the member, not the parameter, because its source is a view into
// that text; _valueJson must therefore stay declared before _reference, and that before
// _sourceKey.
ImageEmbedView::ImageEmbedView(const QString &valueJson)
    : _valueJson(valueJson), _reference(ImageReference::locate(_valueJson)),
      _sourceKey(ImageLoader::keyOf(_reference.source)) {
    _givenWidth = drawable(_reference.width);
    _givenHeight = drawable(_reference.height);
    _displayWidth = _givenWidth;
    _displayHeight = _givenHeight;
}

bool ImageEmbedView::isRemote() const {
    return ImageReference::kindOf(source()) == ImageReference::SourceKind::Network;
}

QString ImageEmbedView::host() const {
    return isRemote() ? QUrl(source().toString()).host() : QString();
}

void ImageEmbedView::resolve(const QImage &image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return fail(ImageLoader::Failure::NotAnImage, {});
    _image = image;
    _natural = QSizeF(image.width(), image.height());
    _aspectRatio = _natural->width() / _natural->height();
    // Expects the display fields to hold the stored size, as the constructor and restart() leave
    // them; after holdBack() they hold box sizes, so restart() comes first. For an 800 × 400
    // picture, a stored height of 100 alone gives 200 × 100, and a stored 300 × 300 becomes 300 ×
    // 150.
    if (!_displayWidth && !_displayHeight) {
        _displayWidth = _natural->width();
        _displayHeight = _natural->height();
    } else if (!_displayWidth) {
        _displayWidth = *_displayHeight * _aspectRatio;
    } else {
        _displayHeight = *_displayWidth / _aspectRatio;
    }
    _state = State::Ready;
    _pixmap = QPixmap();
    pendingSmoothSize = QSize();
}

void ImageEmbedView::fail(ImageLoader::Failure failure, const QString &detail) {
    _state = State::Failed;
    _failure = failure;
    _failureDetail = detail;
    // Each side falls back on its own: a stored width of 600 alone gives 600 × 200.
    _displayWidth = _givenWidth.value_or(kBoxWidth);
    _displayHeight = _givenHeight.value_or(kBoxHeight);
    _aspectRatio = *_displayWidth / *_displayHeight;
}

void ImageEmbedView::holdBack(State why) {
    Q_ASSERT(why == State::Remote || why == State::OverLimit);
    _state = why;
    _image = QImage();
    _pixmap = QPixmap();
    pendingSmoothSize = QSize();
    _displayWidth = _givenWidth.value_or(kBoxWidth);
    _displayHeight = _givenHeight.value_or(kBoxHeight);
    _aspectRatio = *_displayWidth / *_displayHeight;
}

void ImageEmbedView::restart() {
    _state = State::Loading;
    _displayWidth = _givenWidth;
    _displayHeight = _givenHeight;
    _aspectRatio = 1.0;
}

QSizeF ImageEmbedView::layoutSize() const {
    if (_state == State::Loading || !_displayWidth || !_displayHeight)
        return {kBoxWidth, kBoxHeight};
    return {*_displayWidth, *_displayHeight};
}

QPixmap ImageEmbedView::pixmapFor(const QSize &devicePixels, bool *needsSmooth) {
    *needsSmooth = false;
    if (_image.isNull() || devicePixels.isEmpty())
        return {};
    if (!_pixmap.isNull() && _pixmap.size() == devicePixels)
        return _pixmap;
    if (_image.size() == devicePixels) {
        _pixmap = QPixmap::fromImage(_image);
    } else if (qint64(_image.width()) * _image.height() <= kSmoothAtOncePixels) {
        // Ignoring the proportions yields exactly devicePixels, which the cache check above
        // compares; a result one pixel off would be scaled again on each call.
        _pixmap = QPixmap::fromImage(
            _image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        *needsSmooth = pendingSmoothSize != devicePixels;
        // This only reads pendingSmoothSize; whoever starts the scaling has to set it, or the same
        // size is requested again.
        return {};
    }
    return _pixmap;
}

void ImageEmbedView::setSmoothPixmap(const QPixmap &pixmap) {
    // The size is not checked here: a pixmap for an outdated target simply fails the comparison in
    // pixmapFor().
    _pixmap = pixmap;
    pendingSmoothSize = QSize();
}
