/*
 * Draws an on/off switch by hand and sets it in a row with two labels. The checked state lives in
 * the button alone; a change of it starts a slide that moves _position between 0 and 1, and
 * painting derives the thumb's place and the track's colour from that number. The row keeps no
 * state of its own: it passes setters on to the switch, turns clicks beside it into clicks on it,
 * and sends its toggled signal on.
 */
#include "widgets/SwitchRow.h"

#include "app/Theme.h"
#include "widgets/Keyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 24;
constexpr int kThumbInset = 3;
constexpr int kSlideMs = 120;
// The focus ring stands apart from the track, so that it shows on a track of its own colour.
constexpr int kRingRoom = 5;
constexpr qreal kRingGap = 2.5;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent), _slide(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _slide->setDuration(kSlideMs);
    _slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _position = value.toReal();
        update();
    });
    // Listens to toggled rather than to clicks, so the mouse, the keyboard and setChecked all move
    // the thumb the same way.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        _slide->stop();
        if (!isVisible()) {
            // Nothing to watch: jump, so a switch set before showing is drawn in place.
            _position = on ? 1 : 0;
            update();
            return;
        }
        // Starting from where the thumb is now, not from an end, lets a second toggle during a
        // slide turn it back without a jump.
        _slide->setStartValue(_position);
        _slide->setEndValue(on ? 1.0 : 0.0);
        _slide->start();
    });
}

// Room for the ring on all sides: 44 + 2 * 5 = 54 wide and 24 + 2 * 5 = 34 high. The fixed size
// policy holds the switch to this.
QSize ToggleSwitch::sizeHint() const {
    return {kTrackWidth + 2 * kRingRoom, kTrackHeight + 2 * kRingRoom};
}

void ToggleSwitch::setDark(bool dark) {
    _dark = dark;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent *) {
    const Theme::Colors &c = Theme::colors(_dark);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred in the widget, which leaves the ring's room around the track at the hinted size.
    const QRectF track((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0, kTrackWidth,
                       kTrackHeight);
    const qreal radius = kTrackHeight / 2.0;

    const QColor &off = c.fieldBorder;
    const QColor &on = c.primary;
    // Blends each colour channel by the thumb's position, so the track changes colour in step with
    // the slide: at 0.5 it is halfway between the two.
    auto between = [this](float a, float b) { return a + (b - a) * float(_position); };
    QColor trackColor =
        QColor::fromRgbF(between(off.redF(), on.redF()), between(off.greenF(), on.greenF()),
                         between(off.blueF(), on.blueF()));
    if (!isEnabled())
        trackColor.setAlphaF(0.38);

    if (hasFocus()) {
        p.setPen(QPen(c.focusedBorder, 2));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and is centred on the outline, so its inner edge lies 2.5 from the
        // track and its outer edge 4.5, within the 5 of kRingRoom. A thicker pen or a wider gap
        // needs more room there.
        const qreal out = kRingGap + 1;
        p.drawRoundedRect(track.adjusted(-out, -out, out, out), radius + out, radius + out);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, radius, radius);

    const qreal thumb = kTrackHeight - 2 * kThumbInset;
    // The thumb is 24 - 6 = 18 across, which leaves 44 - 6 - 18 = 20 to travel: its left edge goes
    // from 3 to 23 inside the track.
    const qreal travel = kTrackWidth - 2 * kThumbInset - thumb;
    const QRectF thumbRect(track.left() + kThumbInset + travel * _position,
                           track.top() + kThumbInset, thumb, thumb);
    // In the dark theme the thumb is light grey on the off half and takes the colour meant for the
    // primary track once it reaches the middle.
    p.setBrush(_dark && _position < 0.5 ? QColor(0xE0, 0xE0, 0xE0) : c.onPrimary);
    p.drawEllipse(thumbRect);
}

// ---------------------------------------------------------------------------------------------

SwitchRow::SwitchRow(const QString &switchName, QWidget *parent)
    : QWidget(parent), _title(new QLabel(this)), _subtitle(new QLabel(this)),
      _switch(new ToggleSwitch(this)) {
    setObjectName(switchName + QStringLiteral("Row"));
    _switch->setObjectName(switchName);
    setCursor(Qt::PointingHandCursor);

    QFont titleFont = _title->font();
    titleFont.setPixelSize(15);
    _title->setFont(titleFont);
    QFont subtitleFont = _subtitle->font();
    subtitleFont.setPixelSize(13);
    _subtitle->setFont(subtitleFont);
    _subtitle->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(16);
    layout->addLayout(texts, 1);
    layout->addWidget(_switch, 0, Qt::AlignVCenter);
    // With a buddy set, an ampersand in the title marks a shortcut key that moves the focus to the
    // switch.
    _title->setBuddy(_switch);

    connect(_switch, &QAbstractButton::toggled, this, &SwitchRow::toggled);
    // Space toggles any button; Enter should too, as it does elsewhere in the program.
    Keyboard::activateOnEnter(_switch);
    setDark(false);
}

// The switch draws no text of its own: a reader names it by the row's title.
void SwitchRow::setTitle(const QString &title) {
    _title->setText(title);
    _switch->setAccessibleName(title);
}
void SwitchRow::setSubtitle(const QString &subtitle) {
    _subtitle->setText(subtitle);
    _switch->setAccessibleDescription(subtitle);
}
bool SwitchRow::isChecked() const {
    return _switch->isChecked();
}
// A change made here is reported through toggled just as a click is; setting the state the switch
// already has reports nothing.
void SwitchRow::setChecked(bool checked) {
    _switch->setChecked(checked);
}

void SwitchRow::setDark(bool dark) {
    _switch->setDark(dark);
    _subtitle->setStyleSheet(
        QStringLiteral("color: %1;").arg(Theme::colors(dark).dimmedText.name()));
}

// Handles clicks on the row outside the switch, which takes its own mouse events. A release
// dragged off the row flips nothing.
void SwitchRow::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        _switch->setFocus(Qt::MouseFocusReason);
        // Going through click() keeps the button's own rules: a disabled switch stays as it is,
        // and toggled is sent once.
        _switch->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
