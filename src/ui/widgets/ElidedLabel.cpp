/*
 * Wraps a text to the widget's width, cuts it at a line limit and paints the result. Measuring and
 * painting both go through linesFor(), so the height reported to the layout matches the lines
 * drawn. Setters that affect the wrapping call updateGeometry() as well as update(), because a new
 * text or limit can change the height.
 */
#include "widgets/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

ElidedLabel::ElidedLabel(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLabel::setText(const QString &text) {
    if (text == _text)
        return;
    _text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

void ElidedLabel::setMaxLines(int lines) {
    _maxLines = qMax(1, lines);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor &color) {
    _color = color;
    update();
}

QStringList ElidedLabel::linesFor(int width) const {
    QStringList lines;
    if (_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    QTextLayout layout(_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the start and length are read, since setting it is what
        // lays the line out.
        line.setLineWidth(width);
        const int start = line.textStart();
        // With _maxLines at 2, the second line arrives with one already stored: 1 + 1 == 2. If
        // text remains beyond it, everything from its start is elided, not just the wrapped part,
        // so that the ellipsis appears.
        if (lines.size() + 1 == _maxLines && start + line.textLength() < _text.size()) {
            lines << metrics.elidedText(_text.mid(start), Qt::ElideRight, width);
            break;
        }
        lines << _text.mid(start, line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// An empty text still counts as one line; three lines at a spacing of 16 give 48.
int ElidedLabel::heightForWidth(int width) const {
    return qMax(1, int(linesFor(width).size())) * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = qMin(metrics.horizontalAdvance(_text), 40 * metrics.averageCharWidth());
    return {width, heightForWidth(qMax(1, width))};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QFontMetrics(font()).lineSpacing()};
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(_color.isValid() ? _color : palette().color(foregroundRole()));
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString &line : linesFor(width())) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void ElidedLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
