/*
 * Draws outline icons from code on a shared grid. Each icon function passes its colour and a
 * lambda to drawIcon(), which sets a round-ended pen and an empty brush before running the lambda.
 * The lambdas therefore contain mainly geometry and change the pen or brush only where an icon
 * departs from that default.
 */
#include "widgets/SettingsIcons.h"

#include "widgets/VectorIcon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int kGrid = 24;

QIcon drawIcon(const QColor &color, const std::function<void(QPainter &)> &draw) {
    return VectorIcon::make(
        [color, draw](QPainter &painter) {
            // Set inside the lambda, so the defaults are applied anew each time the icon is drawn.
            painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            draw(painter);
        },
        kGrid);
}

} // namespace

namespace SettingsIcons {

QIcon arrowBack(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        // Takes the colour back from the pen that drawIcon() has set, and changes only the width
        // from 1.8 to 2.
        p.setPen(QPen(p.pen().color(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(19, 12), QPointF(5, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
    });
}

QIcon heart(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        QPainterPath path;
        // Starts at the lower point and goes clockwise back to it. The halves mirror each other
        // about x = 12, so 7.7 on the left pairs with 16.3 on the right.
        path.moveTo(12, 20);
        path.cubicTo(6, 15.5, 3, 12.5, 3, 9);
        path.cubicTo(3, 6.2, 5.2, 4.2, 7.7, 4.2);
        path.cubicTo(9.5, 4.2, 11, 5.2, 12, 6.8);
        path.cubicTo(13, 5.2, 14.5, 4.2, 16.3, 4.2);
        path.cubicTo(18.8, 4.2, 21, 6.2, 21, 9);
        path.cubicTo(21, 12.5, 18, 15.5, 12, 20);
        p.drawPath(path);
    });
}

QIcon openExternal(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        // The frame is left open between (11, 5) and (19, 13) to make room for the arrow, which
        // leaves through the upper right corner.
        p.drawPolyline(QPolygonF(
            {QPointF(11, 5), QPointF(5, 5), QPointF(5, 19), QPointF(19, 19), QPointF(19, 13)}));
        p.drawLine(QPointF(11, 13), QPointF(19.5, 4.5));
        p.drawPolyline(QPolygonF({QPointF(14, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 10)}));
    });
}

QIcon timer(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 13.5), 7.5, 7.5);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(9.5, 3), QPointF(14.5, 3));
        // A short stroke outside the rim: its near end is about 9.2 from the centre, against a
        // radius of 7.5.
        p.drawLine(QPointF(18, 6.5), QPointF(19.5, 5));
    });
}

QIcon folder(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        QPainterPath path;
        path.moveTo(3, 18.5);
        path.lineTo(3, 6.5);
        // Each rounded corner is a curve whose control point is the sharp corner itself, with the
        // lines stopping 1.5 short of it.
        path.quadTo(3, 5, 4.5, 5);
        path.lineTo(9, 5);
        path.lineTo(11, 7.5);
        path.lineTo(19.5, 7.5);
        path.quadTo(21, 7.5, 21, 9);
        path.lineTo(21, 18.5);
        path.quadTo(21, 20, 19.5, 20);
        path.lineTo(4.5, 20);
        path.quadTo(3, 20, 3, 18.5);
        p.drawPath(path);
    });
}

QIcon history(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        // A clock face whose rim turns back into an arrow: the diary as it was.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -310 * 16);
        // drawArc() counts in sixteenths of a degree, hence the factors of 16. The rim runs
        // clockwise from 200 degrees through 310, leaving a gap of 50 at the lower left; the
        // corner of this arrowhead sits near the rim's start.
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(4.6, 13), QPointF(8.4, 11.4)}));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)}));
    });
}

QIcon trash(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(
            QPolygonF({QPointF(9, 6.5), QPointF(9, 4), QPointF(15, 4), QPointF(15, 6.5)}));
        // The can is open at the top because the lid's line at 6.5 closes it; its sides lean in by
        // 1 towards the bottom.
        p.drawPolyline(
            QPolygonF({QPointF(6, 6.5), QPointF(7, 20), QPointF(17, 20), QPointF(18, 6.5)}));
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16));
    });
}

QIcon globe(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        // At 4.5 from the centre the circle is about 7.8 wide to each side, so lines reaching 7.5
        // end just inside the rim.
        p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
        p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
    });
}

QIcon info(const QColor &color) {
    return drawIcon(color, [color](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        // The dot is filled without an outline, which would add 0.9 to its radius and nearly close
        // the gap to the stroke below.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 7.8), 1.2, 1.2);
    });
}

QIcon calendar(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    });
}

QIcon code(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        // The brackets mirror each other about x = 12, and the slash is centred there too: (13.5 +
        // 10.5) / 2.
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(3, 12), QPointF(8, 17)}));
        p.drawPolyline(QPolygonF({QPointF(16, 7), QPointF(21, 12), QPointF(16, 17)}));
        p.drawLine(QPointF(13.5, 5), QPointF(10.5, 19));
    });
}

QIcon book(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8.5, 3), QPointF(8.5, 21));
        p.drawLine(QPointF(11.5, 8), QPointF(16, 8));
        p.drawLine(QPointF(11.5, 11), QPointF(16, 11));
    });
}

QIcon key(const QColor &color) {
    return drawIcon(color, [](QPainter &p) {
        p.drawEllipse(QPointF(7.5, 12), 4, 4);
        // The shaft starts on the ring's right edge, 7.5 + 4 = 11.5.
        p.drawLine(QPointF(11.5, 12), QPointF(21, 12));
        p.drawLine(QPointF(17.5, 12), QPointF(17.5, 15.5));
        p.drawLine(QPointF(20.5, 12), QPointF(20.5, 14.5));
    });
}

} // namespace SettingsIcons
