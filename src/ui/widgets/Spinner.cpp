/*
 * A repeating timer advances an angle and asks for a repaint, and each repaint draws an arc from
 * that angle; the show and hide events start and stop the timer.
 */
#include "widgets/Spinner.h"

#include <QPainter>

Spinner::Spinner(int size, QWidget *parent) : QWidget(parent) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 9) % 360;
        update();
    });
}

void Spinner::setColor(const QColor &color) {
    _color = color;
    update();
}

void Spinner::showEvent(QShowEvent *) {
    _timer.start();
}

void Spinner::hideEvent(QHideEvent *) {
    _timer.stop();
}

void Spinner::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, width() / 9.0);
    p.setPen(QPen(_color, pen, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = pen + 1;
    // Qt counts sixteenths of a degree anticlockwise, so the negated start turns this
    // three-quarter arc clockwise.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -_angle * 16, 270 * 16);
}
