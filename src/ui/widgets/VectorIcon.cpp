/*
 * Turns a drawing function into a QIcon through an icon engine. Requests to paint or for a pixmap
 * end in scaledPixmap, which runs the function once for each new size and mode and keeps the
 * result. The function may therefore run many times and at any size, so it has to draw the same
 * picture each time.
 */
#include "widgets/VectorIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <utility>

namespace {

class VectorIconEngine final : public QIconEngine {
public:
    VectorIconEngine(std::function<void(QPainter &)> draw, int grid)
        : _draw(std::move(draw)), _grid(grid) {}

    // The copy shares the drawing function and grid but starts with an empty cache.
    QIconEngine *clone() const override { return new VectorIconEngine(_draw, _grid); }
    QString key() const override { return QStringLiteral("pennory-vector"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        // A 20 by 20 rectangle on a screen at 150 % asks for 30 device pixels.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = scaledPixmap(rect.size() * dpr, mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already: the icon is drawn at exactly that many.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // The mode fills the low eight bits and the side the rest: side 24 in mode 1 gives 24 *
        // 256 + 1 = 6145. The on/off state is left out because it does not alter the drawing.
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto it = _cache.constFind(key); it != _cache.cend())
            return withRatio(*it, scale);
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is read or replaced below.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(qreal(side) / _grid, qreal(side) / _grid);
            _draw(painter);
        }
        // The style derives the disabled and selected looks from the normal drawing; without an
        // application there is no style to ask.
        if (mode != QIcon::Normal && mode != QIcon::Active && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        _cache.insert(key, pixmap);
        return withRatio(pixmap, scale);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

private:
    // Works on a copy, so one cached pixmap can serve screens of different ratios.
    static QPixmap withRatio(QPixmap pixmap, qreal scale) {
        pixmap.setDevicePixelRatio(scale > 0 ? scale : 1.0);
        return pixmap;
    }

    std::function<void(QPainter &)> _draw;
    int _grid;
    QHash<quint64, QPixmap> _cache;
};

} // namespace

namespace VectorIcon {

QIcon make(std::function<void(QPainter &)> draw, int grid) {
    return QIcon(new VectorIconEngine(std::move(draw), grid));
}

} // namespace VectorIcon
