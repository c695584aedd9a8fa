/*
 * Wraps a slider with a text at each end and a bubble that floats above the handle during a drag.
 * The slider holds the value, and its changes are passed on as valueChanged. The bubble's words
 * come from outside through setBubbleText, so the owner has to answer a change with a new text. An
 * event filter on the slider decides whether a wheel turn may change the value and keeps a visible
 * bubble over the handle.
 */
#include "widgets/TimeoutSlider.h"

#include "app/Theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace {
// Used both by the style sheet that draws the handle and by placeBubble, which computes where it
// is; the two agree only while they share this number.
constexpr int kHandle = 18;
constexpr int kBubbleHeight = 22;
constexpr int kBubbleRoom = 30;
} // namespace

TimeoutSlider::TimeoutSlider(int maximum, QWidget *parent)
    : QWidget(parent), _rangeStart(new QLabel), _rangeEnd(new QLabel),
      _slider(new QSlider(Qt::Horizontal)), _bubble(new QLabel(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Empty room above the slider for the bubble, which belongs to no layout and is moved by hand.
    // It is kept while the bubble is hidden too, so nothing shifts when a drag begins.
    column->addSpacing(kBubbleRoom);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(_rangeStart);
    row->addWidget(_slider, 1);
    row->addWidget(_rangeEnd);
    column->addLayout(row);

    _slider->setObjectName(QStringLiteral("lockTimeoutSlider"));
    _slider->setRange(0, maximum);
    _slider->setSingleStep(1);
    _slider->setPageStep(5);
    _slider->setMinimumHeight(32);
    _slider->setFocusPolicy(Qt::StrongFocus);
    _slider->setCursor(Qt::PointingHandCursor);

    _bubble->setObjectName(QStringLiteral("lockTimeoutBubble"));
    _bubble->setAlignment(Qt::AlignCenter);
    _bubble->setFont(Theme::pixelFont(font(), 12, QFont::Bold));
    _bubble->setFixedHeight(kBubbleHeight);
    _bubble->hide();

    // The bubble follows the handle when the layout moves or resizes the slider.
    _slider->installEventFilter(this);
    connect(_slider, &QSlider::valueChanged, this, &TimeoutSlider::valueChanged);
    // Only pressing the handle brings the bubble up; steps made with the keyboard or the wheel do
    // not. It is placed here because setBubbleText leaves a hidden bubble where it was.
    connect(_slider, &QSlider::sliderPressed, this, [this] {
        _bubble->show();
        _bubble->raise();
        placeBubble();
    });
    connect(_slider, &QSlider::sliderReleased, _bubble, &QWidget::hide);
}

int TimeoutSlider::value() const {
    return _slider->value();
}

void TimeoutSlider::showValue(int minutes) {
    // With the slider's signals blocked, the handle moves but valueChanged is not sent, so an
    // owner that stores each change is not called back. The bubble and accessible texts are not
    // refreshed either and have to be set separately.
    const QSignalBlocker block(_slider);
    _slider->setValue(minutes);
}

bool TimeoutSlider::isSliderDown() const {
    return _slider->isSliderDown();
}

void TimeoutSlider::setRangeTexts(const QString &start, const QString &end) {
    _rangeStart->setText(start);
    _rangeEnd->setText(end);
}

void TimeoutSlider::setBubbleText(const QString &text) {
    // A new text can change the bubble's width, so a visible one is centred on the handle again.
    _bubble->setText(text);
    if (_bubble->isVisible())
        placeBubble();
}

void TimeoutSlider::setAccessibleTexts(const QString &name, const QString &valueText) {
    _slider->setAccessibleName(name);
    _slider->setAccessibleDescription(valueText);
}

void TimeoutSlider::setDark(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    const QString dimmed = QStringLiteral("color: %1;").arg(Theme::css(c.dimmedText));
    _rangeStart->setStyleSheet(dimmed);
    _rangeEnd->setStyleSheet(dimmed);
    // The first arg call fills %1 to %3 with colours, and the following ones take the lowest
    // number left: 18, 9 and 14. The 4px groove plus 7px of negative margin on both sides gives
    // the 18px handle. With focus, 14px plus two 2px borders is 18 again, so the handle does not
    // change size.
    _slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; border-radius: 2px;"
                       " background: %1; }"
                       "QSlider::sub-page:horizontal { border-radius: 2px; background: %2; }"
                       "QSlider::handle:horizontal { background: %2; width: %4px;"
                       " height: %4px; margin: -7px 0; border-radius: %5px; }"
                       "QSlider::handle:horizontal:focus { border: 2px solid %3; width: %6px;"
                       " height: %6px; }")
            .arg(Theme::css(c.fieldBorder), Theme::css(c.primary), Theme::css(c.foreground))
            .arg(kHandle)
            .arg(kHandle / 2)
            .arg(kHandle - 4));
    _bubble->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border-radius: %3px;"
                                          " padding: 0 10px;")
                               .arg(Theme::css(c.primary), Theme::css(c.onPrimary))
                               .arg(kBubbleHeight / 2));
}

bool TimeoutSlider::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _slider) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A click arms the wheel through the press itself; focus that the keyboard or the
            // program gives means the person means the slider.
            _wheelWorksSlider = static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason;
            break;
        // On a click that gives the focus, FocusIn comes first and clears the flag, then this
        // press sets it. A press on a slider that already has the focus arms the wheel again after
        // a Leave.
        case QEvent::MouseButtonPress:
            _wheelWorksSlider = true;
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            // Once the pointer has left, a wheel turned over the slider again is a page being
            // scrolled past it, though the slider kept the focus.
            _wheelWorksSlider = false;
            break;
        case QEvent::Wheel:
            // Both steps are needed: returning true keeps the wheel from the slider, and the
            // ignored event can then go on to the parent.
            if (!_slider->isSliderDown() && !(_wheelWorksSlider && _slider->hasFocus())) {
                event->ignore(); // on to the page around it
                return true;
            }
            break;
        default:
            break;
        }
        // These events arrive once the geometry has changed, so placeBubble reads the new position
        // and size.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            _bubble->isVisible())
            placeBubble();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeoutSlider::placeBubble() {
    // The size has to follow the current text first, since the width is used below to centre the
    // bubble and keep it inside.
    _bubble->adjustSize();
    // The handle's left edge moves over the width less one handle. With a width of 218, a range of
    // 0 to 10 and a value of 5, the span is 200, the left edge 100 and the centre 109.
    const int span = _slider->width() - kHandle;
    const int handleCentre = QStyle::sliderPositionFromValue(_slider->minimum(), _slider->maximum(),
                                                             _slider->value(), span) +
                             kHandle / 2;
    const QPoint centre = _slider->mapTo(this, QPoint(handleCentre, _slider->height() / 2));
    // Near either end the bubble stops at the widget's edge instead of being cut off, and is then
    // no longer centred on the handle.
    const int x = qBound(0, centre.x() - _bubble->width() / 2, width() - _bubble->width());
    // Leaves 4px between bubble and handle. With a slider 32 high at y 30, the centre is 46 and
    // the top is 46 - 9 - 22 - 4 = 11.
    _bubble->move(x, qMax(0, centre.y() - kHandle / 2 - _bubble->height() - 4));
}
