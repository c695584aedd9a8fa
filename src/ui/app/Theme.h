#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <optional>

class QVariantAnimation;

// The light and the dark look of the program: a palette for the Fusion style and a style sheet
// for the text fields. Screens take their extra colours from colors() rather than inventing
// their own, so that both themes stay consistent.
namespace Theme {

inline constexpr QRgb kPrimary = 0xFF2196F3; // the seed blue
inline constexpr QRgb kOnPrimary = 0xFFFFFFFF;
inline constexpr QRgb kError = 0xFFD32F2F;
inline constexpr QRgb kSuccess = 0xFF2E7D32;
inline constexpr int kFieldRadius = 8;
// Hidden password characters show as • (U+2022) whatever the platform's default mask.
inline constexpr int kPasswordMask = 0x2022;
// The style sheet declaration that sets that mask (style sheets override any style's own).
QString passwordMaskDeclaration();
inline constexpr int kFocusedBorderWidth = 2;

struct Colors {
    QColor pageBackground;
    QColor foreground;    // app bar and body text
    QColor fieldFill;     // text fields
    QColor hint;          // text field hint (placeholder) text
    QColor fieldBorder;   // text field outline when not focused
    QColor focusedBorder; // text field outline when focused
    QColor primary;
    QColor onPrimary;
    QColor card; // raised surfaces: cards, panes
    QColor divider;
    QColor dimmedText;      // subtitles, secondary labels
    QColor errorBackground; // the box around an error text
    QColor errorBorder;
    QColor errorText;
    QColor buttonFill;   // the primary button; dark grey in the dark theme
    QColor onButtonFill; // its text
    QColor button;       // ordinary push and tool buttons
    QColor toolTipBackground;
    QColor toolTipText;
    QColor messageBackground; // the transient message at the bottom of the window
    QColor messageText;
};

const Colors &colors(bool dark);
// Whether a palette is the dark theme's (or closer to it than to the light one's, while the
// theme changes): what a widget that has no state at hand goes by.
bool isDark(const QPalette &palette);

QPalette palette(bool dark);

// WCAG 2 readability: the relative luminance of a colour, and the contrast ratio of two (1 to
// 21). A colour with alpha is first laid over the page it sits on.
inline constexpr qreal kTextContrast = 4.5;      // body text
inline constexpr qreal kLargeTextContrast = 3.0; // large text, and controls' outlines and marks
qreal luminance(const QColor &color);
qreal contrast(const QColor &a, const QColor &b);
QColor over(const QColor &top, const QColor &bottom);
// The text colour that reads on a background: near-black or white, whichever contrasts more.
QColor readableOn(const QColor &background);

// A colour as a style-sheet value.
QString css(const QColor &color);
// The base font at a pixel size, for the screens' fixed type scale.
QFont pixelFont(const QFont &base, int pixels, QFont::Weight weight = QFont::Normal);
QString styleSheet(bool dark);

// The same for any mix of colours (used while the theme changes).
QPalette palette(const Colors &colors);
QString styleSheet(const Colors &colors);

// The colours a fraction t (0..1) of the way from one theme to the other.
Colors mix(const Colors &from, const Colors &to, qreal t);

} // namespace Theme

// Applies a theme to the whole application, changing from one to the other over 200 ms.
class ThemeApplier : public QObject {
    Q_OBJECT

public:
    static constexpr int kTransitionMs = 200;

    explicit ThemeApplier(QObject *parent = nullptr);
    ~ThemeApplier() override;

    // Sets the theme; with animate, the colours move there over kTransitionMs (a change of
    // target during a transition starts from the colours shown at that moment). The first
    // theme is always applied at once.
    void apply(bool dark, bool animate);
    // The theme applied or being moved to; absent before the first apply().
    std::optional<bool> target() const { return _target; }
    bool isAnimating() const;

signals:
    // The target theme is fully applied.
    void applied(bool dark);

private:
    void show(const Theme::Colors &colors, bool withStyleSheet);
    void step(qreal t);

    std::optional<bool> _target;
    Theme::Colors _shown;
    Theme::Colors _from;
    QVariantAnimation *_animation;
    int _styleSheetStep = -1;
};
