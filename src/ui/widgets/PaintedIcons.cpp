/*
 * Builds theme-coloured icons from vector strokes. Each icon function wraps its drawing steps in a
 * lambda and passes it through drawIcon() to VectorIcon::make() together with the grid size, so
 * coordinates are grid units and not pixels. The lambdas capture the colour by value and so do not
 * depend on the caller's reference staying alive. Within a lambda the order of steps matters: pen,
 * brush and composition mode stay in force until changed, and later shapes paint over or erase
 * earlier ones.
 */
#include "widgets/PaintedIcons.h"

#include "widgets/VectorIcon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

constexpr int kGrid = 24;

// Drawn on the grid for whatever size and scale the icon is shown at.
QIcon drawIcon(const std::function<void(QPainter &)> &draw) {
    return VectorIcon::make(draw, kGrid);
}

// Round caps reach half the pen width past the end points, so a line of width 2 ending at 20
// extends to 21.
QPen linePen(const QColor &color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

namespace PaintedIcons {

QIcon padlock(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        QPainterPath shackle;
        shackle.moveTo(8, 11);
        shackle.lineTo(8, 8);
        // Qt counts angles counter-clockwise from three o'clock, so starting at 180 with a sweep
        // of -180 runs clockwise from (8, 8) over the top to (16, 8).
        shackle.arcTo(QRectF(8, 4, 8, 8), 180, -180);
        shackle.lineTo(16, 11);
        p.setPen(linePen(color, 2));
        p.drawPath(shackle);

        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The body starts at 10.5, above the shackle's ends at 11, so no gap shows between them.
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2.5, 2.5);
        // The keyhole is cut out so that it shows the field behind.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QPointF(12, 15), 1.7, 1.7);
        // The slot is centred under the round hole: 11.35 + 1.3 / 2 = 12.
        p.drawRect(QRectF(11.35, 15, 1.3, 3));
    });
}

QIcon bookOutline(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        QPainterPath pages;
        // Two facing pages whose top edges dip towards the spine.
        pages.moveTo(12, 7);
        // The right page mirrors the left about x = 12, so x becomes 24 - x: control points 9.5
        // and 6 return as 14.5 and 18. Change both sides together.
        pages.cubicTo(9.5, 5.2, 6, 4.8, 3, 5.5);
        pages.lineTo(3, 18.5);
        pages.cubicTo(6, 17.8, 9.5, 18.2, 12, 20);
        pages.cubicTo(14.5, 18.2, 18, 17.8, 21, 18.5);
        pages.lineTo(21, 5.5);
        pages.cubicTo(18, 4.8, 14.5, 5.2, 12, 7);
        pages.closeSubpath();
        p.setPen(linePen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pages);
        p.drawLine(QPointF(12, 7), QPointF(12, 19.5));
    });
}

QIcon paperClip(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        QPainterPath clip;
        // One wire: the inner loop, round the top, then the outer loop back up.
        clip.moveTo(13.5, 8);
        clip.lineTo(13.5, 15.5);
        // Each arc starts exactly where the previous line ended, otherwise arcTo() would add a
        // connecting line. Here the centre is (11.25, 15.5) and the radius 2.25, so the arc runs
        // from (13.5, 15.5) round the bottom to (9, 15.5).
        clip.arcTo(QRectF(9, 13.25, 4.5, 4.5), 0, -180);
        clip.lineTo(9, 6);
        clip.arcTo(QRectF(9, 2.5, 7, 7), 180, -180);
        clip.lineTo(16, 17);
        clip.arcTo(QRectF(7, 12.5, 9, 9), 0, -180);
        clip.lineTo(7, 9);
        // Moving the origin to the grid's centre and back makes the rotation turn about (12, 12);
        // without it the clip would swing round the top left corner.
        p.translate(12, 12);
        p.rotate(40);
        p.translate(-12, -12);
        p.setPen(linePen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    });
}

QIcon eye(const QColor &color, bool struckThrough) {
    return drawIcon([color, struckThrough](QPainter &p) {
        QPainterPath outline;
        outline.moveTo(2.5, 12);
        outline.cubicTo(6, 5.5, 18, 5.5, 21.5, 12);
        outline.cubicTo(18, 18.5, 6, 18.5, 2.5, 12);
        p.setPen(linePen(color, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
        if (struckThrough) {
            // A gap on both sides of the stroke keeps it readable at 16 pixels.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // Clearing ignores the pen's colour; only its width counts. The gap on each side is
            // (4.6 - 1.8) / 2 = 1.4 units, just under one pixel at 16 pixels.
            p.setPen(linePen(Qt::black, 4.6));
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
            // Normal painting has to be restored first, or the stroke itself would erase instead
            // of draw.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(linePen(color, 1.8));
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        }
    });
}

QIcon error(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The bar ends at 14 and the dot's top is at 16.8 - 1.25 = 15.55, which keeps the two
        // apart.
        p.drawRoundedRect(QRectF(11, 6.5, 2, 7.5), 1, 1);
        p.drawEllipse(QPointF(12, 16.8), 1.25, 1.25);
    });
}

QIcon chevron(const QColor &color, bool pointsRight) {
    return drawIcon([color, pointsRight](QPainter &p) {
        // The left-pointing form is the mirror image about x = 12: tip 15.5 becomes 8.5 and back
        // 9.5 becomes 14.5.
        const qreal tip = pointsRight ? 15.5 : 8.5;
        const qreal back = pointsRight ? 9.5 : 14.5;
        p.setPen(linePen(color, 2));
        p.drawPolyline(QPolygonF({QPointF(back, 6), QPointF(tip, 12), QPointF(back, 18)}));
    });
}

QIcon magnifier(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 2));
        p.drawEllipse(QPointF(10.5, 10.5), 5.5, 5.5);
        // At 45 degrees the rim lies at about 10.5 + 5.5 × 0.707 = 14.4, so the handle begins at
        // the lens's edge.
        p.drawLine(QPointF(14.6, 14.6), QPointF(20, 20));
    });
}

QIcon cross(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 2));
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
    });
}

QIcon pencil(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 1.8));
        QPainterPath body;
        body.moveTo(4.5, 19.5);
        body.lineTo(5.5, 15);
        body.lineTo(15.5, 5);
        body.lineTo(19, 8.5);
        body.lineTo(9, 18.5);
        body.closeSubpath();
        p.drawPath(body);
        // Both ends lie on the pencil's long edges, where x + y is 20.5 and 27.5: 13.2 + 7.3 and
        // 16.7 + 10.8.
        p.drawLine(QPointF(13.2, 7.3), QPointF(16.7, 10.8));
    });
}

QIcon calendarDay(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 1.8));
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
        p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(7, 12.5, 4, 4), 0.8, 0.8);
    });
}

QIcon disk(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 1.8));
        QPainterPath body;
        body.moveTo(4.5, 4.5);
        body.lineTo(16.5, 4.5);
        body.lineTo(19.5, 7.5);
        body.lineTo(19.5, 19.5);
        body.lineTo(4.5, 19.5);
        body.closeSubpath();
        p.drawPath(body);
        // Shares its top edge with the body, as the lower rectangle shares the bottom one: 12.5 +
        // 7 = 19.5.
        p.drawRect(QRectF(8, 4.5, 7, 4.5));
        p.drawRoundedRect(QRectF(7.5, 12.5, 9, 7), 1, 1);
    });
}

QIcon gear(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        p.setPen(linePen(color, 1.8));
        p.drawEllipse(QPointF(12, 12), 3, 3);
        QPainterPath teeth;
        constexpr int kTeeth = 8;
        for (int i = 0; i < kTeeth * 2; ++i) {
            // Sixteen steps of 22.5 degrees alternate between tooth and gap. The half step back
            // centres the first tooth on angle 0, from -11.25 to 11.25 degrees.
            const qreal angle = (i - 0.5) * M_PI / kTeeth;
            const qreal radius = i % 2 == 0 ? 8.5 : 6.5;
            const QPointF a(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
            const QPointF b(12 + radius * std::cos(angle + M_PI / kTeeth),
                            12 + radius * std::sin(angle + M_PI / kTeeth));
            if (i == 0)
                teeth.moveTo(a);
            else
                teeth.lineTo(a);
            // The next step's first point has this same angle but the other radius, so the line to
            // it forms the straight side of a tooth. closeSubpath() draws the last such side.
            teeth.lineTo(b);
        }
        teeth.closeSubpath();
        p.drawPath(teeth);
    });
}

QIcon yearGrid(const QColor &color) {
    return drawIcon([color](QPainter &p) {
        // Four rows of four, a few of them written.
        constexpr bool filled[4][4] = {
            {true, false, true, true}, {false, true, true, false},
            {true, true, false, true}, {false, true, false, false}};
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // A side of 3.5 at a pitch of 4.5 leaves gaps of 1. The last square ends at 3.5 +
                // 3 × 4.5 + 3.5 = 20.5, which centres the grid on 12.
                const QRectF square(3.5 + column * 4.5, 3.5 + row * 4.5, 3.5, 3.5);
                if (filled[row][column]) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(color);
                } else {
                    p.setPen(linePen(color, 1.0));
                    p.setBrush(Qt::NoBrush);
                }
                p.drawRoundedRect(square, 0.7, 0.7);
            }
        }
    });
}

} // namespace PaintedIcons
