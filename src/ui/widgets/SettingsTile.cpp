/*
 * A clickable row with an optional icon, a title, an optional subtitle and a sign or widget at the
 * end. Child labels show the content while the tile itself handles input and paints the frame,
 * hover, press and focus states. Setters store their value and then refresh what depends on it:
 * updateIcons() renders the pixmaps again, and update() repaints the background. Colours follow
 * _dark, so setDark() does both.
 */
#include "widgets/SettingsTile.h"

#include "app/Theme.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Keyboard.h"
#include "widgets/PaintedIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 24;
constexpr int kRadius = 12;
} // namespace

SettingsTile::SettingsTile(const QString &name, QWidget *parent)
    : QAbstractButton(parent), _row(new QHBoxLayout(this)), _texts(new QVBoxLayout),
      _leading(new QLabel(this)), _title(new QLabel(this)), _subtitle(new ElidedLabel(this)),
      _trailingSign(new QLabel(this)) {
    setObjectName(name);
    _subtitle->setObjectName(name + QStringLiteral("Subtitle"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    _leading->setFixedSize(kIconSize, kIconSize);
    _leading->hide();
    _title->setWordWrap(true);
    _title->setFont(Theme::pixelFont(font(), 15));
    _subtitle->setFont(Theme::pixelFont(font(), 13));
    _subtitle->hide();
    _trailingSign->setFixedSize(kIconSize, kIconSize);
    _trailingSign->hide();
    // The labels are only pictures of the tile: the tile takes every click.
    for (QWidget *w : std::initializer_list<QWidget *>{_leading, _title, _subtitle, _trailingSign})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    _texts->setSpacing(2);
    _texts->addWidget(_title);
    _texts->addWidget(_subtitle);
    _row->setContentsMargins(16, 12, 16, 12);
    _row->setSpacing(16);
    _row->addWidget(_leading, 0, Qt::AlignVCenter);
    _row->addLayout(_texts, 1);
    _row->addWidget(_trailingSign, 0, Qt::AlignVCenter);

    Keyboard::activateOnEnter(this);
    // Comes last because it colours the subtitle and fills the icon labels, which must exist by
    // then.
    setDark(false);
}

void SettingsTile::setTitle(const QString &title) {
    _title->setText(title);
    // The title lives in a child label and not in the button's own text, so the accessible name
    // has to be set separately.
    setAccessibleName(title);
}

QString SettingsTile::title() const {
    return _title->text();
}

void SettingsTile::setTitleFont(const QFont &font) {
    _title->setFont(font);
}

void SettingsTile::setSubtitle(const QString &subtitle) {
    _subtitle->setText(subtitle);
    // Hidden when empty, since an ElidedLabel without text still asks for the height of one line.
    _subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleDescription(subtitle);
}

QString SettingsTile::subtitle() const {
    return _subtitle->text();
}

void SettingsTile::setSubtitleMaxLines(int lines) {
    _subtitle->setMaxLines(lines);
}

void SettingsTile::setLeadingIcon(SettingsIcons::Painter painter) {
    _leadingPainter = painter;
    // A null painter hides the icon; updateIcons() then skips it.
    _leading->setVisible(painter != nullptr);
    updateIcons();
}

void SettingsTile::setTrailing(Trailing trailing) {
    _trailing = trailing;
    _trailingSign->setVisible(trailing != Trailing::None);
    updateIcons();
}

void SettingsTile::setTrailingWidget(QWidget *widget) {
    _trailingWidget = widget;
    // Inserting at the sign's index puts the widget before it, so the sign stays at the far end.
    _row->insertWidget(_row->indexOf(_trailingSign), widget, 0, Qt::AlignVCenter);
}

void SettingsTile::setInteractive(bool interactive) {
    _interactive = interactive;
    // A tile that is not interactive leaves the Tab order, and hitButton() makes it ignore mouse
    // clicks, but it is not disabled and keeps its normal look.
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void SettingsTile::setFramed(bool framed) {
    _framed = framed;
    update();
}

void SettingsTile::setDark(bool dark) {
    _dark = dark;
    _subtitle->setColor(Theme::colors(dark).dimmedText);
    updateIcons();
    update();
}

void SettingsTile::updateIcons() {
    const Theme::Colors &c = Theme::colors(_dark);
    // The pixmaps are rendered for the screen's scale: at a ratio of 2, the 24-pixel icon gets 48
    // device pixels.
    const qreal ratio = devicePixelRatioF();
    if (_leadingPainter)
        _leading->setPixmap(_leadingPainter(c.primary).pixmap(QSize(kIconSize, kIconSize), ratio));
    switch (_trailing) {
    case Trailing::None:
        _trailingSign->clear();
        break;
    case Trailing::Chevron:
        _trailingSign->setPixmap(
            PaintedIcons::chevron(c.dimmedText, true).pixmap(QSize(kIconSize, kIconSize), ratio));
        break;
    case Trailing::OpenExternal:
        _trailingSign->setPixmap(
            SettingsIcons::openExternal(c.primary).pixmap(QSize(kIconSize, kIconSize), ratio));
        break;
    }
}

bool SettingsTile::hitButton(const QPoint &pos) const {
    return _interactive && rect().contains(pos);
}

void SettingsTile::enterEvent(QEnterEvent *event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsTile::leaveEvent(QEvent *event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SettingsTile::paintEvent(QPaintEvent *) {
    const Theme::Colors &c = Theme::colors(_dark);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the one-pixel border on pixel centres: a width of 100 runs from
    // 0.5 to 99.5, so the line is sharp and not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_framed) {
        QColor fill = c.primary;
        // Alpha is out of 255, so the tint is about 14 % in the dark theme and 8 % in the light
        // one.
        fill.setAlpha(_dark ? 36 : 20);
        QColor border = c.primary;
        border.setAlpha(110);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, kRadius, kRadius);
    }
    // Painted over the frame's fill, so a framed tile reacts as well. Pressing takes precedence
    // over hovering with the stronger overlay, 28 against 12.
    if (_interactive && (_hovered || isDown())) {
        QColor overlay = c.foreground;
        overlay.setAlpha(isDown() ? 28 : 12);
        p.setPen(Qt::NoPen);
        p.setBrush(overlay);
        p.drawRoundedRect(box, kRadius, kRadius);
    }
    if (hasFocus()) {
        p.setPen(QPen(c.focusedBorder, 2));
        p.setBrush(Qt::NoBrush);
        // Drawn last so that nothing covers it. The pen is 2 wide, so an inset of 1 keeps the
        // whole ring inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
}
