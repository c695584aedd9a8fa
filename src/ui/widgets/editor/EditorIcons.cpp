/*
 * Paints each toolbar icon with a few pen strokes and letters, in coordinates that run from 0 to
 * 24 on both axes. icon() wraps the chosen Kind and colour in a painting function for VectorIcon,
 * and that function sets the pen first and then calls draw(), which picks the shapes. Lines,
 * outlines and letters all take their colour from that pen, so the helpers receive no colour of
 * their own. No state is kept between icons.
 */
#include "widgets/editor/EditorIcons.h"

#include "widgets/VectorIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace EditorIcons {

namespace {

// Centres the text in the box, so a glyph is moved by shifting or shrinking its box rather than by
// giving a baseline. The size is cut to a whole pixel and must stay at least 1. Qt picks a
// substitute when the named font is not installed, so glyph widths can vary a little.
void letter(QPainter &p, const QString &text, bool bold, bool italic, qreal size = 15,
            QRectF box = QRectF(0, 0, 24, 24)) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(size));
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
}

// Draws one horizontal stroke per y value, all from left to right; the default end at 20 leaves a
// margin of 4 units.
void lines(QPainter &p, qreal left, const std::initializer_list<qreal> &ys, qreal right = 20) {
    for (qreal y : ys)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// The redo arrow is the undo arrow mirrored with x turned into 24 - x: 8 becomes 16, 21 becomes 3,
// and the tip at 7 becomes 17. Change both branches together to keep the pair symmetrical.
void arrow(QPainter &p, bool redo) {
    QPainterPath path;
    if (!redo) {
        path.moveTo(8, 9);
        path.lineTo(15, 9);
        // The control points at x = 21 pull the curve out only to x = 19.5, so the bend stays
        // inside the grid.
        path.cubicTo(21, 9, 21, 19, 15, 19);
        path.lineTo(9, 19);
        p.drawPath(path);
        p.drawPolyline(QPolygonF{{11, 5}, {7, 9}, {11, 13}});
    } else {
        path.moveTo(16, 9);
        path.lineTo(9, 9);
        path.cubicTo(3, 9, 3, 19, 9, 19);
        path.lineTo(15, 19);
        p.drawPath(path);
        p.drawPolyline(QPolygonF{{13, 5}, {17, 9}, {13, 13}});
    }
}

// Expects the pen to be set by the caller. The colour argument is needed only where a shape is
// filled with the icon's colour, as in Quote. With no default case, the compiler can warn when a
// new Kind has no drawing.
void draw(QPainter &p, Kind kind, const QColor &c) {
    switch (kind) {
    case Kind::Undo:
        arrow(p, false);
        break;
    case Kind::Redo:
        arrow(p, true);
        break;
    case Kind::Font:
        letter(p, QStringLiteral("F"), false, false, 15, QRectF(0, 0, 16, 24));
        letter(p, QStringLiteral("a"), false, true, 12, QRectF(10, 4, 14, 20));
        break;
    case Kind::Size:
        // Two boxes side by side: the large letter is centred at x = 7.5, the small one at x = 18
        // and 2.5 units lower, so that both seem to stand on one line.
        letter(p, QStringLiteral("A"), false, false, 16, QRectF(0, 0, 15, 24));
        letter(p, QStringLiteral("A"), false, false, 10, QRectF(12, 5, 12, 19));
        break;
    case Kind::Bold:
        letter(p, QStringLiteral("B"), true, false, 16);
        break;
    case Kind::Italic:
        letter(p, QStringLiteral("I"), false, true, 16);
        break;
    case Kind::Underline:
        // The box starts at -2, which lifts the letter's centre from 12 to 10 and leaves room for
        // the stroke at y = 20.
        letter(p, QStringLiteral("U"), false, false, 15, QRectF(0, -2, 24, 24));
        p.drawLine(QPointF(6, 20), QPointF(18, 20));
        break;
    case Kind::Strike:
        letter(p, QStringLiteral("S"), false, false, 16);
        p.drawLine(QPointF(5, 12.5), QPointF(19, 12.5));
        break;
    case Kind::Code:
        p.drawPolyline(QPolygonF{{9, 7}, {4, 12}, {9, 17}});
        p.drawPolyline(QPolygonF{{15, 7}, {20, 12}, {15, 17}});
        break;
    case Kind::Subscript:
        // The digit is centred at y = 16 against 11 for the letter. Superscript reverses this,
        // with 7 against 13.
        letter(p, QStringLiteral("x"), false, false, 15, QRectF(0, 0, 17, 22));
        letter(p, QStringLiteral("2"), false, false, 9, QRectF(13, 10, 10, 12));
        break;
    case Kind::Superscript:
        letter(p, QStringLiteral("x"), false, false, 15, QRectF(0, 2, 17, 22));
        letter(p, QStringLiteral("2"), false, false, 9, QRectF(13, 1, 10, 12));
        break;
    case Kind::TextColor:
        letter(p, QStringLiteral("A"), false, false, 15, QRectF(0, -3, 24, 24));
        // The bar keeps its own red whatever the icon colour is, since fillRect is given a colour
        // and ignores the pen.
        p.fillRect(QRectF(5, 18, 14, 3), QColor(0xE5, 0x39, 0x35));
        break;
    case Kind::Background:
        // The marker patch goes first so that the letter lies on top of it.
        p.fillRect(QRectF(4, 4, 16, 16), QColor(0xFF, 0xEB, 0x3B, 170));
        letter(p, QStringLiteral("A"), false, false, 14);
        break;
    case Kind::Clear:
        letter(p, QStringLiteral("T"), false, false, 15, QRectF(0, 0, 18, 24));
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
        p.drawLine(QPointF(20, 14), QPointF(14, 20));
        break;
    case Kind::Image:
        p.drawRoundedRect(QRectF(4, 5, 16, 14), 2, 2);
        p.drawPolyline(QPolygonF{{5, 17}, {10, 11}, {14, 15}, {16, 13}, {19, 17}});
        p.drawEllipse(QPointF(15.5, 9), 1.5, 1.5);
        break;
    case Kind::OrderedList:
        // The boxes are 8 high and 5 apart, so their centres fall on 7, 12 and 17, the same
        // heights as the strokes beside them.
        letter(p, QStringLiteral("1"), false, false, 8, QRectF(2, 3, 6, 8));
        letter(p, QStringLiteral("2"), false, false, 8, QRectF(2, 8, 6, 8));
        letter(p, QStringLiteral("3"), false, false, 8, QRectF(2, 13, 6, 8));
        lines(p, 10, {7, 12, 17});
        break;
    case Kind::BulletList:
        for (qreal y : {7.0, 12.0, 17.0})
            p.drawEllipse(QPointF(5.5, y), 1.2, 1.2);
        lines(p, 10, {7, 12, 17});
        break;
    case Kind::Checklist:
        p.drawRect(QRectF(3, 4, 6, 6));
        p.drawPolyline(QPolygonF{{4, 7}, {6, 9}, {10, 3}});
        p.drawRect(QRectF(3, 14, 6, 6));
        lines(p, 12, {7, 17});
        break;
    case Kind::CodeBlock:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawPolyline(QPolygonF{{9, 9}, {6.5, 12}, {9, 15}});
        p.drawPolyline(QPolygonF{{15, 9}, {17.5, 12}, {15, 15}});
        break;
    case Kind::Quote:
        // The bar is only 1.5 units wide, so it is filled as well as outlined. The brush is
        // cleared afterwards to keep it from filling later shapes.
        p.setBrush(c);
        p.drawRect(QRectF(4, 5, 1.5, 14));
        p.setBrush(Qt::NoBrush);
        lines(p, 9, {8, 12, 16});
        break;
    case Kind::IndentMore:
    case Kind::IndentLess:
        // Both indent icons share the text lines; the two middle ones start at 11 to leave room
        // for the chevron, whose direction is the only difference.
        lines(p, 4, {5, 19});
        lines(p, 11, {10, 14});
        if (kind == Kind::IndentMore)
            p.drawPolyline(QPolygonF{{4, 9}, {7, 12}, {4, 15}});
        else
            p.drawPolyline(QPolygonF{{7, 9}, {4, 12}, {7, 15}});
        break;
    case Kind::Link:
        p.drawRoundedRect(QRectF(3, 9, 10, 6), 3, 3);
        p.drawRoundedRect(QRectF(11, 9, 10, 6), 3, 3);
        break;
    case Kind::Find:
        p.drawEllipse(QPointF(10, 10), 5, 5);
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
        break;
    case Kind::Bin:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawPolyline(QPolygonF{{9, 7}, {9, 4}, {15, 4}, {15, 7}});
        p.drawPolyline(QPolygonF{{6, 7}, {7, 20}, {17, 20}, {18, 7}});
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case Kind::Up:
        p.drawPolyline(QPolygonF{{6, 15}, {12, 9}, {18, 15}});
        break;
    case Kind::Down:
        p.drawPolyline(QPolygonF{{6, 9}, {12, 15}, {18, 9}});
        break;
    case Kind::Close:
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    }
}

} // namespace

// Kind and colour are captured by value, so the painting function does not depend on the caller's
// variables. A theme change needs a new icon, because the colour is fixed here.
QIcon icon(Kind kind, const QColor &color) {
    return VectorIcon::make([kind, color](QPainter &p) {
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(p, kind, color);
    });
}

} // namespace EditorIcons
