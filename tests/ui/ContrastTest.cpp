// Every text the program draws on a colour of its own must read at WCAG AA in both themes:
// 4.5:1 for text, 3:1 for large text and for the outlines and marks that show a control.

#include "app/Theme.h"
#include "widgets/calendar/CalendarWidget.h"
#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/FindBar.h"
#include "widgets/entrylist/EntryCardDelegate.h"

#include <QFont>
#include <QPalette>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace {

using Colors = Theme::Colors;

// The front colour may be translucent, so it is laid over the back before measuring; minimum is
// the lowest ratio that passes.
struct Pair {
    const char *what;
    QColor front;
    QColor back;
    qreal minimum;
};

// The colour names are the raw ones and name() leaves out alpha, so for a translucent front the
// ratio is not that of the two printed colours. It is also rounded: a ratio of 4.496 fails a limit
// of 4.5 yet prints as 4.50.
QString describe(const Pair &p, bool dark) {
    return QStringLiteral("%1 (%2 on %3, %4 theme): %5")
        .arg(QLatin1String(p.what), p.front.name(), p.back.name(),
             dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(Theme::contrast(Theme::over(p.front, p.back), p.back), 0, 'f', 2);
}

// Uses EXPECT, so one run reports every pair that falls short instead of stopping at the first.
void expectReadable(const QList<Pair> &pairs, bool dark) {
    for (const Pair &p : pairs) {
        // A translucent colour is seen mixed with what lies under it, so the mixed colour is the
        // one to measure.
        const QColor front = Theme::over(p.front, p.back);
        EXPECT_GE(Theme::contrast(front, p.back), p.minimum) << describe(p, dark).toStdString();
    }
}

// Both limits come from Theme, so changing them there changes what these tests demand.
constexpr qreal kText = Theme::kTextContrast;
constexpr qreal kControl = Theme::kLargeTextContrast;

// What the screens lay on what: text on every surface it appears on, and the outlines of
// fields, switches and the focus ring against the surfaces around them.
QList<Pair> themePairs(const Colors &c) {
    // A ratio belongs to one pair of colours, so a colour used on three surfaces needs three rows,
    // and a new surface needs rows of its own. The switch row repeats primary on card at the
    // control limit, which keeps the switch covered should the button text ever take another
    // colour.
    return {
        {"body text on the page", c.foreground, c.pageBackground, kText},
        {"body text on a card", c.foreground, c.card, kText},
        {"body text in a field", c.foreground, c.fieldFill, kText},
        {"button text", c.foreground, c.button, kText},
        {"hint in a field", c.hint, c.fieldFill, kText},
        {"hint on the page", c.hint, c.pageBackground, kText},
        {"dimmed text on the page", c.dimmedText, c.pageBackground, kText},
        {"dimmed text on a card", c.dimmedText, c.card, kText},
        {"section header on the page", c.primary, c.pageBackground, kText},
        {"outlined button text on a card", c.primary, c.card, kText},
        {"text on the primary colour", c.onPrimary, c.primary, kText},
        {"text on the primary button", c.onButtonFill, c.buttonFill, kText},
        {"error text in its box", c.errorText, c.errorBackground, kText},
        {"error text under a field", c.errorText, c.card, kText},
        {"tool tip", c.toolTipText, c.toolTipBackground, kText},
        {"transient message", c.messageText, c.messageBackground, kText},
        {"field outline on the page", c.fieldBorder, c.pageBackground, kControl},
        {"field outline on a card", c.fieldBorder, c.card, kControl},
        {"field outline around its fill", c.fieldBorder, c.fieldFill, kControl},
        {"focus ring on the page", c.focusedBorder, c.pageBackground, kControl},
        {"focus ring on a card", c.focusedBorder, c.card, kControl},
        {"focus ring around a field", c.focusedBorder, c.fieldFill, kControl},
        {"switch that is on, on a card", c.primary, c.card, kControl},
    };
}

QList<Pair> palettePairs(const QPalette &p) {
    // Reads the Active group only; the Disabled and Inactive colours are not measured.
    const auto at = [&p](QPalette::ColorRole role) { return p.color(QPalette::Active, role); };
    return {
        {"selected text", at(QPalette::HighlightedText), at(QPalette::Highlight), kText},
        {"placeholder", at(QPalette::PlaceholderText), at(QPalette::Base), kText},
        {"window text", at(QPalette::WindowText), at(QPalette::Window), kText},
        {"link", at(QPalette::Link), at(QPalette::Base), kText},
        {"tool tip", at(QPalette::ToolTipText), at(QPalette::ToolTipBase), kText},
    };
}

// Plain day numbers are measured against the page colour from c, but those of today and the
// selected day against their own circles from look. Both arguments must therefore come from the
// same theme.
QList<Pair> calendarPairs(const MonthView::Look &look, const Colors &c) {
    return {
        {"day number", look.text, c.pageBackground, kText},
        {"weekend day number", look.weekendText, c.pageBackground, kText},
        {"neighbouring month's day", look.outsideText, c.pageBackground, kText},
        {"today's number on its circle", look.onToday, look.today, kText},
        {"the selected day's number on its circle", look.onSelected, look.selected, kText},
        {"entry marker", look.marker, c.pageBackground, kControl},
        {"keyboard ring", look.focusRing, c.pageBackground, kControl},
    };
}

QList<Pair> cardPairs(const EntryCardDelegate::Look &look) {
    // Two layers are mixed in drawing order: the tint over the card here, then the text over that
    // result in expectReadable. Measuring the text against the raw tint would miss the card
    // showing through.
    const QColor chosen = Theme::over(look.selected, look.card);
    const QColor hovered = Theme::over(look.hover, look.card);
    return {
        {"card title", look.text, look.card, kText},
        {"card date and preview", look.dimmedText, look.card, kText},
        {"chosen card's title", look.text, chosen, kText},
        {"chosen card's preview", look.dimmedText, chosen, kText},
        {"hovered card's preview", look.dimmedText, hovered, kText},
        {"card focus ring", look.focusRing, look.card, kControl},
    };
}

// The parameter is the dark flag: true for the dark theme, false for the light one.
class ContrastTest : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(ContrastTest, themeColours_readAtAA) {
    expectReadable(themePairs(Theme::colors(GetParam())), GetParam());
}

TEST_P(ContrastTest, paletteRoles_readAtAA) {
    expectReadable(palettePairs(Theme::palette(GetParam())), GetParam());
}

TEST_P(ContrastTest, calendarDays_readOnTheirCircles) {
    const bool dark = GetParam();
    expectReadable(calendarPairs(CalendarWidget::themedLook(dark), Theme::colors(dark)), dark);
}

TEST_P(ContrastTest, entryCards_readWhenChosenOrHovered) {
    expectReadable(cardPairs(EntryCardDelegate::themedLook(GetParam())), GetParam());
}

// The match colours are worked out from the page colour, so both kinds of match are tried on the
// page of each theme.
TEST_P(ContrastTest, findMatches_takeATextColourThatReadsOnTheirHighlight) {
    const bool dark = GetParam();
    const QColor page = Theme::colors(dark).pageBackground;
    for (const bool current : {true, false}) {
        const FindBar::MatchLook look = FindBar::matchLook(current, page);
        expectReadable(
            {{current ? "current match" : "other match", look.text, look.background, kText}}, dark);
    }
}

// A background the person gave some text, without a text colour: whatever the theme's text
// colour, the text drawn on it must read.
TEST(ContrastTextBackgroundTest, textOnAChosenBackground_takesAColourThatReads) {
    // The list mixes light and dark backgrounds because no fixed text colour suits both: white on
    // #ffff00 reaches about 1.07:1, and black on #000080 about 1.3:1.
    for (const char *background : {"#ffff00", "#fff59d", "#000080", "#c62828", "#2e7d32"}) {
        QTextCharFormat format;
        // The background is stored under the attribute's own property as raw text, not as a Qt
        // brush; visualChar turns it into the format that is drawn.
        format.setProperty(DeltaAttr::property(DeltaAttr::Key::Background),
                           DeltaAttr::rawString(QString::fromLatin1(background)));
        const QTextCharFormat shown = DocumentStyle::visualChar(format, {}, QFont());
        // Without this check a missing colour could pass: foreground() then returns a default
        // brush whose colour is black, and black reads well on the yellow rows.
        ASSERT_TRUE(shown.hasProperty(QTextFormat::ForegroundBrush)) << background;
        EXPECT_GE(Theme::contrast(shown.foreground().color(), QColor(background)), kText)
            << background;
    }
    // A colour of the person's own is kept as chosen.
    QTextCharFormat coloured;
    // Red on this yellow reaches only about 3.7:1, below the text limit, so the check below shows
    // that a chosen colour is kept even where a derived one would have to differ.
    coloured.setProperty(DeltaAttr::property(DeltaAttr::Key::Background),
                         DeltaAttr::rawString(QStringLiteral("#ffff00")));
    coloured.setProperty(DeltaAttr::property(DeltaAttr::Key::Color),
                         DeltaAttr::rawString(QStringLiteral("#ff0000")));
    EXPECT_EQ(DocumentStyle::visualChar(coloured, {}, QFont()).foreground().color(),
              QColor(0xFF, 0, 0));
}

// The names end up in the test names, as in Themes/ContrastTest.paletteRoles_readAtAA/dark, so a
// failure tells the theme.
INSTANTIATE_TEST_SUITE_P(Themes, ContrastTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "dark" : "light"; });
