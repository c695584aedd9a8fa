#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The drawn parts of an image embed that are not the picture itself: the loading and the
// failed box, the box of an embed kind without a view of its own, and the resize badge.
namespace ImageEmbedPainting {

struct Colors {
    QColor boxFill;
    QColor boxBorder;
    QColor mark; // the broken-picture mark and a kind's name
    QColor spinner;
};

Colors colors(bool dark);

// step counts the spinner's frames; the arc turns a little with each.
void loadingBox(QPainter *painter, const QRectF &rect, const Colors &colors, int step);
void failedBox(QPainter *painter, const QRectF &rect, const Colors &colors);
// A picture held back: the picture mark, whole, over a line that says why.
void captionBox(QPainter *painter, const QRectF &rect, const Colors &colors,
                const QString &caption);
void kindBox(QPainter *painter, const QRectF &rect, const Colors &colors, const QString &kind);

// A white aspect-ratio mark on a dark translucent square near the picture's bottom right
// corner: the picture can be resized.
QRectF badgeRect(const QRectF &imageRect);
void resizeBadge(QPainter *painter, const QRectF &imageRect);

} // namespace ImageEmbedPainting
