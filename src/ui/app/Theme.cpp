#include "app/Theme.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QVariantAnimation>

namespace Theme {

// Style sheets want rgba() for colours with alpha; #RRGGBB for the rest reads better.
QString css(const QColor &c) {
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

QFont pixelFont(const QFont &base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

qreal luminance(const QColor &color) {
    auto channel = [](qreal c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor c = color.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

qreal contrast(const QColor &a, const QColor &b) {
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &bottom) {
    const qreal a = top.alphaF();
    auto mixed = [a](int t, int b) { return qRound(t * a + b * (1 - a)); };
    return QColor(mixed(top.red(), bottom.red()), mixed(top.green(), bottom.green()),
                  mixed(top.blue(), bottom.blue()));
}

QColor readableOn(const QColor &background) {
    const QColor dark(0x21, 0x21, 0x21);
    const QColor light(0xFF, 0xFF, 0xFF);
    return contrast(dark, background) >= contrast(light, background) ? dark : light;
}

namespace {

Colors makeLight() {
    Colors c;
    c.pageBackground = QColor(0xFF, 0xFF, 0xFF);
    c.foreground = QColor(0, 0, 0, 222); // black at 87 %
    c.fieldFill = QColor(0xF5, 0xF5, 0xF5);
    // Hints, dimmed text and the primary colour are the darkest shades that still look light:
    // they must read at 4.5:1 on the page, the cards and the fields, and an outline must stand
    // out at 3:1 from what it encloses and surrounds.
    c.hint = QColor(0x6B, 0x6B, 0x6B);
    c.fieldBorder = QColor(0x8A, 0x8A, 0x8A);
    c.focusedBorder = QColor(0x15, 0x65, 0xC0);
    c.primary = QColor(0x15, 0x65, 0xC0);
    c.onPrimary = QColor::fromRgb(kOnPrimary);
    c.card = QColor(0xF7, 0xF9, 0xFD);
    c.divider = QColor(0xE0, 0xE0, 0xE0);
    c.dimmedText = QColor(0x6B, 0x6B, 0x6B);
    c.errorBackground = QColor(0xFF, 0xEB, 0xEE);
    c.errorBorder = QColor(0xEF, 0x9A, 0x9A);
    c.errorText = QColor(0xC6, 0x28, 0x28);
    c.buttonFill = c.primary;
    c.onButtonFill = c.onPrimary;
    c.button = QColor(0xEE, 0xF2, 0xF8);
    c.toolTipBackground = QColor(0x61, 0x61, 0x61);
    c.toolTipText = QColor(0xFF, 0xFF, 0xFF);
    c.messageBackground = QColor(0x32, 0x32, 0x32);
    c.messageText = QColor(0xFF, 0xFF, 0xFF);
    return c;
}

Colors makeDark() {
    Colors c;
    c.pageBackground = QColor(0x12, 0x12, 0x12);
    c.foreground = QColor(0xFF, 0xFF, 0xFF);
    c.fieldFill = QColor(0x21, 0x21, 0x21);
    c.hint = QColor(0xBD, 0xBD, 0xBD);
    c.fieldBorder = QColor(0x75, 0x75, 0x75);
    // On a dark page the primary colour is a lighter blue, and what stands on it is dark: white
    // on the seed blue reads at barely 3:1.
    c.focusedBorder = QColor(0x64, 0xB5, 0xF6);
    c.primary = QColor(0x64, 0xB5, 0xF6);
    c.onPrimary = QColor(0x12, 0x12, 0x12);
    c.card = QColor(0x1E, 0x1E, 0x1E);
    c.divider = QColor(0x3A, 0x3A, 0x3A);
    c.dimmedText = QColor(0x9E, 0x9E, 0x9E);
    c.errorBackground = QColor(0x43, 0x15, 0x15);
    c.errorBorder = QColor(0xD3, 0x2F, 0x2F);
    c.errorText = QColor(0xEF, 0x9A, 0x9A);
    c.buttonFill = QColor(0x42, 0x42, 0x42);
    c.onButtonFill = QColor(0xFF, 0xFF, 0xFF);
    c.button = QColor(0x2A, 0x2A, 0x2A);
    c.toolTipBackground = QColor(0xE0, 0xE0, 0xE0);
    c.toolTipText = QColor(0x21, 0x21, 0x21);
    // A dark grey message would sink into the dark page: it stands out by being light.
    c.messageBackground = QColor(0xE0, 0xE0, 0xE0);
    c.messageText = QColor(0x21, 0x21, 0x21);
    return c;
}

QColor blend(const QColor &a, const QColor &b, qreal t) {
    auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha * c.alpha() / 255);
    return c;
}

} // namespace

const Colors &colors(bool dark) {
    static const Colors light = makeLight();
    static const Colors darkColors = makeDark();
    return dark ? darkColors : light;
}

Colors mix(const Colors &from, const Colors &to, qreal t) {
    Colors c;
    c.pageBackground = blend(from.pageBackground, to.pageBackground, t);
    c.foreground = blend(from.foreground, to.foreground, t);
    c.fieldFill = blend(from.fieldFill, to.fieldFill, t);
    c.hint = blend(from.hint, to.hint, t);
    c.fieldBorder = blend(from.fieldBorder, to.fieldBorder, t);
    c.focusedBorder = blend(from.focusedBorder, to.focusedBorder, t);
    c.primary = blend(from.primary, to.primary, t);
    c.onPrimary = blend(from.onPrimary, to.onPrimary, t);
    c.card = blend(from.card, to.card, t);
    c.divider = blend(from.divider, to.divider, t);
    c.dimmedText = blend(from.dimmedText, to.dimmedText, t);
    c.errorBackground = blend(from.errorBackground, to.errorBackground, t);
    c.errorBorder = blend(from.errorBorder, to.errorBorder, t);
    c.errorText = blend(from.errorText, to.errorText, t);
    c.buttonFill = blend(from.buttonFill, to.buttonFill, t);
    c.onButtonFill = blend(from.onButtonFill, to.onButtonFill, t);
    c.button = blend(from.button, to.button, t);
    c.toolTipBackground = blend(from.toolTipBackground, to.toolTipBackground, t);
    c.toolTipText = blend(from.toolTipText, to.toolTipText, t);
    c.messageBackground = blend(from.messageBackground, to.messageBackground, t);
    c.messageText = blend(from.messageText, to.messageText, t);
    return c;
}

bool isDark(const QPalette &palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette palette(const Colors &c) {
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, c.pageBackground);
        p.setColor(group, QPalette::WindowText, c.foreground);
        // Editors and lists sit on the page; text fields get their fill from the style sheet.
        p.setColor(group, QPalette::Base, c.pageBackground);
        p.setColor(group, QPalette::AlternateBase, c.card);
        p.setColor(group, QPalette::Text, c.foreground);
        p.setColor(group, QPalette::PlaceholderText, c.hint);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, c.foreground);
        p.setColor(group, QPalette::BrightText, c.onPrimary);
        p.setColor(group, QPalette::Light, c.button.lighter(125));
        p.setColor(group, QPalette::Midlight, blend(c.button, c.pageBackground, 0.5));
        p.setColor(group, QPalette::Mid, c.fieldBorder);
        p.setColor(group, QPalette::Dark, blend(c.fieldBorder, c.foreground, 0.3));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 160));
        p.setColor(group, QPalette::Highlight, c.primary);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::Link, c.primary);
        p.setColor(group, QPalette::LinkVisited, c.primary.darker(120));
        p.setColor(group, QPalette::ToolTipBase, c.toolTipBackground);
        p.setColor(group, QPalette::ToolTipText, c.toolTipText);
    }
    // Disabled: the same surfaces, the text at 38 % as in Material.
    const QPalette active = p;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        p.setColor(QPalette::Disabled, r, active.color(QPalette::Active, r));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::PlaceholderText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, withAlpha(c.foreground, 97));
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.fieldBorder);
    return p;
}

QPalette palette(bool dark) {
    return palette(colors(dark));
}

QString passwordMaskDeclaration() {
    return QStringLiteral(" lineedit-password-character: %1;").arg(kPasswordMask);
}

QString styleSheet(const Colors &c) {
    // Text colours stay with the palette: a "color" here would also recolour the hint text
    // (the style sheet derives it from the text colour), and the disabled look would be lost.
    // The focused outline is one pixel wider; the padding gives that pixel back so the text
    // does not move when the field gains focus.
    return QStringLiteral("QLineEdit {"
                          " background-color: %1;"
                          " border: 1px solid %2; border-radius: %4px;"
                          " padding: 9px 11px;"
                          " selection-background-color: %5; selection-color: %6;"
                          "%8"
                          "}"
                          "QLineEdit:focus {"
                          " border: %7px solid %3; padding: 8px 10px;"
                          "}"
                          // Every dialog's buttons alike: words, no stock icons, one least size.
                          "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"
                          "QDialogButtonBox QPushButton, QMessageBox QPushButton {"
                          " min-width: 80px; min-height: 30px; }")
        .arg(css(c.fieldFill), css(c.fieldBorder), css(c.focusedBorder))
        .arg(kFieldRadius)
        .arg(css(c.primary), css(c.onPrimary))
        .arg(kFocusedBorderWidth)
        .arg(passwordMaskDeclaration());
}

QString styleSheet(bool dark) {
    return styleSheet(colors(dark));
}

} // namespace Theme

// ---------------------------------------------------------------------------------------------

namespace {
// The style sheet repolishes every widget when it changes, which is far dearer than a palette
// change; during a transition it follows in a few steps while the palette moves every frame.
constexpr int kStyleSheetSteps = 4;
} // namespace

ThemeApplier::ThemeApplier(QObject *parent)
    : QObject(parent), _animation(new QVariantAnimation(this)) {
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kTransitionMs);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toReal()); });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        if (_target) {
            show(Theme::colors(*_target), true);
            emit applied(*_target);
        }
    });
}

ThemeApplier::~ThemeApplier() = default;

bool ThemeApplier::isAnimating() const {
    return _animation->state() == QAbstractAnimation::Running;
}

void ThemeApplier::apply(bool dark, bool animate) {
    if (_target == dark)
        return;
    const bool first = !_target.has_value();
    _target = dark;
    _animation->stop();
    if (first || !animate) {
        show(Theme::colors(dark), true);
        emit applied(dark);
        return;
    }
    _from = _shown;
    _styleSheetStep = 0;
    _animation->start();
}

void ThemeApplier::step(qreal t) {
    if (!_target || !isAnimating())
        return;
    const int styleStep = int(t * kStyleSheetSteps);
    const bool withStyleSheet = styleStep > _styleSheetStep;
    if (withStyleSheet)
        _styleSheetStep = styleStep;
    show(Theme::mix(_from, Theme::colors(*_target), t), withStyleSheet);
}

void ThemeApplier::show(const Theme::Colors &colors, bool withStyleSheet) {
    _shown = colors;
    QApplication::setPalette(Theme::palette(colors));
    if (withStyleSheet)
        qApp->setStyleSheet(Theme::styleSheet(colors));
}
