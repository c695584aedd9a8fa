#pragma once

#include "platform/ImageLoader.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <optional>

// What one image embed shows: its reference, the state of its picture, and the size it is
// drawn at. One view serves every embed whose stored value is the same shared text; a change
// of the stored value (a new size) makes a new view.
class ImageEmbedView {
public:
    enum class State {
        Loading,
        Ready,
        Failed,
        Remote,    // an http(s) picture the person has not allowed to be fetched
        OverLimit, // the entry's pictures already hold all the memory they may
    };

    // The box shown while a picture loads, and for a failed one without a stored size.
    static constexpr double kBoxWidth = 300;
    static constexpr double kBoxHeight = 200;

    explicit ImageEmbedView(const QString &valueJson);

    // The stored value this view was made for; held so that its text stays the view's key.
    const QString &valueJson() const { return _valueJson; }
    // The picture's source, read in place inside the stored value (never copied).
    QStringView source() const { return _reference.source; }
    const QString &sourceOwner() const { return _reference.owner(_valueJson); }
    const ImageLoader::Key &sourceKey() const { return _sourceKey; }
    std::optional<double> givenWidth() const { return _givenWidth; }
    std::optional<double> givenHeight() const { return _givenHeight; }
    bool isRemote() const;
    // The host of a remote picture's link, as the person would read it; empty for others.
    QString host() const;

    State state() const { return _state; }
    const QImage &image() const { return _image; }
    std::optional<QSizeF> naturalSize() const { return _natural; }
    double aspectRatio() const { return _aspectRatio; }
    std::optional<double> displayWidth() const { return _displayWidth; }
    std::optional<double> displayHeight() const { return _displayHeight; }
    ImageLoader::Failure failure() const { return _failure; }
    const QString &failureDetail() const { return _failureDetail; }

    // The picture arrived: the natural size settles the display size. Without a stored size it
    // is the natural size; with only a height the width follows the proportions; otherwise the
    // height follows the width (a stored height that does not fit is replaced).
    void resolve(const QImage &image);
    // The picture cannot be shown: a box of the stored size, else 300 × 200.
    void fail(ImageLoader::Failure failure, const QString &detail);
    // Not loaded, for one of the two reasons a picture is held back: a placeholder box of the
    // stored size, else 300 × 200, until load() is asked again.
    void holdBack(State why);
    // Back to loading, for a picture that was held back.
    void restart();

    // The size laid out in the text: the loading box while loading, else the display size.
    QSizeF layoutSize() const;

    // The picture scaled to a size in device pixels, when it is at hand: the cached pixmap of
    // that size, or one made at once for a small picture. Otherwise null, and *needsSmooth
    // tells the caller to have it made off the UI thread (setSmoothPixmap()); meanwhile the
    // caller draws image() itself, which costs as much as the target, never the picture.
    QPixmap pixmapFor(const QSize &devicePixels, bool *needsSmooth);
    void setSmoothPixmap(const QPixmap &pixmap);
    // The size a smooth pixmap is being made for, so that one target is not requested twice.
    QSize pendingSmoothSize;

private:
    QString _valueJson;
    ImageReference::Located _reference;
    ImageLoader::Key _sourceKey;
    std::optional<double> _givenWidth;
    std::optional<double> _givenHeight;

    State _state = State::Loading;
    QImage _image;
    std::optional<QSizeF> _natural;
    double _aspectRatio = 1.0;
    std::optional<double> _displayWidth;
    std::optional<double> _displayHeight;
    ImageLoader::Failure _failure = ImageLoader::Failure::None;
    QString _failureDetail;

    QPixmap _pixmap;
};
