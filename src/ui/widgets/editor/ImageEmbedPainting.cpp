/*
 * Paints the boxes that stand in for an embed's picture, and the resize badge laid over it,
 * straight onto the caller's painter. Nothing is kept between calls: rectangle, colours and
 * spinner step come in as arguments. The box functions share one course: save the painter, lay
 * down the rounded background, add a mark or text, restore. The line marks are plotted on a
 * 24-unit grid scaled to their square, so the same coordinates serve any size.
 */
#include "widgets/editor/ImageEmbedPainting.h"

#include "app/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ImageEmbedPainting {

namespace {

constexpr qreal kRadius = 6;
constexpr qreal kBadgeSide = 28;
constexpr qreal kBadgeMargin = 8;
// Must divide 360 evenly, as the angle per step is an integer division: 12 steps give 30 degrees
// each.
constexpr int kSpinnerSteps = 12;

QPen linePen(const QColor &color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void box(QPainter *painter, const QRectF &rect, const Colors &colors) {
    painter->setPen(QPen(colors.boxBorder, 1));
    painter->setBrush(colors.boxFill);
    // Half a unit in on each side, the 1-wide border stays inside the rectangle: a width of 300
    // from 0 is stroked from 0.5 to 299.5.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

// A square of the given side centred in the rectangle, never larger than fits.
QRectF centredSquare(const QRectF &rect, qreal side) {
    // At most 60% of the shorter side: a 300 × 200 box allows 120, so 32 stays 32, while a box 40
    // high gives 24.
    side = qMin(side, qMin(rect.width(), rect.height()) * 0.6);
    return QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// A picture: frame, sun, hill, drawn in a 24-unit square.
void pictureMark(QPainter *painter, const QRectF &m, const Colors &colors) {
    const qreal u = m.width() / 24;
    auto at = [&](qreal x, qreal y) { return m.topLeft() + QPointF(x * u, y * u); };
    painter->setPen(linePen(colors.mark, qMax(1.0, 1.8 * u)));
    // Without this the brush left set by box() would fill the hill path and the frame.
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(at(3, 4), at(21, 20)), 2 * u, 2 * u);
    painter->drawEllipse(at(8.5, 9), 1.6 * u, 1.6 * u);
    QPainterPath hill;
    hill.moveTo(at(3.5, 17));
    hill.lineTo(at(9, 12.5));
    hill.lineTo(at(12.5, 15.5));
    hill.lineTo(at(16, 12));
    hill.lineTo(at(20.5, 16.5));
    painter->drawPath(hill);
}

} // namespace

Colors colors(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    return {c.card, c.divider, c.dimmedText, c.primary};
}

void loadingBox(QPainter *painter, const QRectF &rect, const Colors &colors, int step) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    box(painter, rect, colors);
    const QRectF ring = centredSquare(rect, 32).adjusted(2, 2, -2, -2);
    painter->setPen(linePen(colors.spinner, 3.5));
    painter->setBrush(Qt::NoBrush);
    // Qt counts arc angles counterclockwise, so the minus turns the spinner clockwise: step 3
    // starts at -90 degrees, step 12 is back at 0.
    const int start = -(step % kSpinnerSteps) * (360 / kSpinnerSteps);
    painter->drawArc(ring, start * 16, 270 * 16);
    painter->restore();
}

void failedBox(QPainter *painter, const QRectF &rect, const Colors &colors) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    box(painter, rect, colors);
    // The picture torn by a jagged line: the picture that did not come.
    const QRectF m = centredSquare(rect, 48);
    const qreal u = m.width() / 24;
    auto at = [&](qreal x, qreal y) { return m.topLeft() + QPointF(x * u, y * u); };
    pictureMark(painter, m, colors);
    QPainterPath tear;
    tear.moveTo(at(14, 2));
    tear.lineTo(at(11, 8));
    tear.lineTo(at(14.5, 12));
    tear.lineTo(at(10.5, 17));
    tear.lineTo(at(12.5, 22));
    // Drawn first and wide in the fill colour, this cuts a gap through the mark; the thin line
    // then runs down its middle. In a 48 square the widths are 6.4 and 2.4, leaving 2 clear on
    // either side.
    painter->setPen(linePen(colors.boxFill, 3.2 * u));
    painter->drawPath(tear);
    painter->setPen(linePen(colors.mark, qMax(1.0, 1.2 * u)));
    painter->drawPath(tear);
    painter->restore();
}

void captionBox(QPainter *painter, const QRectF &rect, const Colors &colors,
                const QString &caption) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    box(painter, rect, colors);
    const QRectF inner = rect.adjusted(12, 8, -12, -8);
    const QFontMetricsF metrics(painter->font());
    // The mark above the text while both fit; in a small box the text alone.
    const qreal side = qMin<qreal>(40, inner.height() - 2 * metrics.height() - 8);
    QRectF textRect = inner;
    if (side >= 16) {
        const qreal top = inner.center().y() - (side + 6 + 2 * metrics.height()) / 2;
        pictureMark(painter, QRectF(inner.center().x() - side / 2, top, side, side), colors);
        textRect.setTop(top + side + 6);
    }
    painter->setPen(colors.mark);
    painter->drawText(textRect,
                      int(Qt::AlignHCenter | (side >= 16 ? Qt::AlignTop : Qt::AlignVCenter) |
                          Qt::TextWordWrap),
                      caption);
    painter->restore();
}

void kindBox(QPainter *painter, const QRectF &rect, const Colors &colors, const QString &kind) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    box(painter, rect, colors);
    painter->setPen(colors.mark);
    painter->drawText(rect, Qt::AlignCenter, kind);
    painter->restore();
}

QRectF badgeRect(const QRectF &imageRect) {
    // Small pictures get a smaller badge, so that it never covers most of them.
    const qreal side = qMin(kBadgeSide, qMin(imageRect.width(), imageRect.height()) / 2);
    // A 300 × 200 picture gets side 28 and margin 8; a 30 × 30 one gets 15 and 5.
    const qreal margin = qMin(kBadgeMargin, side / 3);
    return QRectF(imageRect.right() - margin - side, imageRect.bottom() - margin - side, side,
                  side);
}

void resizeBadge(QPainter *painter, const QRectF &imageRect) {
    const QRectF badge = badgeRect(imageRect);
    // Reached when the picture's shorter side is under 16; badgeRect() itself has no such limit.
    if (badge.width() < 8)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 140));
    painter->drawRoundedRect(badge, 5, 5);
    const qreal u = badge.width() / 24;
    auto at = [&](qreal x, qreal y) { return badge.topLeft() + QPointF(x * u, y * u); };
    painter->setPen(linePen(Qt::white, qMax(1.0, 1.6 * u)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(at(5, 7), at(19, 17)), 1.5 * u, 1.5 * u);
    QPainterPath corners;
    corners.moveTo(at(8, 12));
    corners.lineTo(at(8, 10));
    corners.lineTo(at(10, 10));
    corners.moveTo(at(16, 12));
    corners.lineTo(at(16, 14));
    corners.lineTo(at(14, 14));
    painter->drawPath(corners);
    painter->restore();
}

} // namespace ImageEmbedPainting
