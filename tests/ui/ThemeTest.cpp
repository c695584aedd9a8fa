/*
 * Applies themes and checks the colours that result, in palettes and in pixels grabbed from
 * widgets, then does the same for the short message shown over a window. The theme applier writes
 * to the palette and style sheet of the whole application, so the fixture puts these back after
 * each of its tests, while the message tests set at most the palette of their own window.
 * Animations and delays are driven by a manual clock, which lets a test stop one millisecond
 * before an end and then step onto it.
 */
#include "app/Dialogs.h"
#include "app/Theme.h"
#include "platform/DelayClock.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kNearBlack(0x12, 0x12, 0x12);

// Sum of the three channel differences, from 0 to 765, with alpha left out. White against the
// near-black page gives 3 * (255 - 18) = 711. The limits of 3 and 24 used below thus allow for
// blending at edges but not for another theme colour: the light border and fill are 3 * (245 -
// 138) = 321 apart.
int distance(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// A page with one empty text field, as the screens build them.
class FieldPage {
public:
    FieldPage() {
        page.setObjectName("page");
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(20, 20, 20, 20);
        field = new QLineEdit(&page);
        // A second field gives the focus somewhere to go, so that the first can be grabbed
        // unfocused.
        other = new QLineEdit(&page);
        layout->addWidget(field);
        layout->addWidget(other);
        page.resize(300, 140);
        page.show();
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    // Renders the field alone, so pixel (0, 0) is its own corner and not the page's.
    QImage fieldImage() { return field->grab().toImage(); }

    QWidget page;
    // Both fields are children of the page, which deletes them.
    QLineEdit *field;
    QLineEdit *other;
};

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept by name, since setStyle deletes the style it replaces and a saved pointer would
        // dangle.
        _previousStyle = QApplication::style()->name();
        // One fixed style makes the grabbed pixels independent of the platform the tests run on.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }
    // Sheet, palette and style belong to the process; left in place they would colour the tests
    // that run after this one.
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
        QApplication::setStyle(QStyleFactory::create(_previousStyle));
    }

private:
    QString _previousStyle;
};

} // namespace

TEST_F(ThemeTest, appliedTheme_paintsPageAndTextFieldsInTheTableColours) {
    struct Row {
        bool dark;
        QColor page, foreground, fill, hint, border;
    };
    // Expected values are written out here instead of being read from the theme, so a changed
    // table is noticed. The light foreground is black with alpha 222, about 87 percent, and
    // QColor's comparison includes the alpha.
    const QList<Row> rows = {
        {false, kWhite, QColor(0, 0, 0, 222), QColor(0xF5, 0xF5, 0xF5), QColor(0x6B, 0x6B, 0x6B),
         QColor(0x8A, 0x8A, 0x8A)},
        {true, kNearBlack, QColor(0xFF, 0xFF, 0xFF), QColor(0x21, 0x21, 0x21),
         QColor(0xBD, 0xBD, 0xBD), QColor(0x75, 0x75, 0x75)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dark ? "dark" : "light");
        ThemeApplier theme;
        // The second argument is off, so the colours are final before the page is built and
        // grabbed.
        theme.apply(row.dark, false);
        FieldPage p;

        EXPECT_EQ(p.page.palette().color(QPalette::Window), row.page);
        EXPECT_EQ(p.page.palette().color(QPalette::WindowText), row.foreground);
        EXPECT_EQ(p.field->palette().color(QPalette::PlaceholderText), row.hint);
        // The layout keeps a margin of 20 pixels, so (5, 5) shows the bare page.
        EXPECT_EQ(p.page.grab().toImage().pixelColor(5, 5), row.page);

        // Unfocused: filled, with the outline colour on its straight edges and the page
        // showing through the rounded corners.
        p.other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p.field->hasFocus(); }, 1000));
        QImage image = p.fieldImage();
        const int h = image.height();
        const int w = image.width();
        // The field is empty, so its centre shows the fill with no text over it.
        EXPECT_LE(distance(image.pixelColor(w / 2, h / 2), row.fill), 3);
        EXPECT_LE(distance(image.pixelColor(0, h / 2), row.border), 24);
        EXPECT_LE(distance(image.pixelColor(w / 2, 0), row.border), 24);
        EXPECT_GT(distance(image.pixelColor(0, 0), row.border), 24) << "corner not rounded";

        // Focused: the blue outline, two pixels wide, in both themes (a lighter blue on the
        // dark page, where the darker one would not stand out).
        p.page.activateWindow();
        // A widget gets the focus only in the active window, so the page is activated first and
        // the change is waited for.
        p.field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.field->hasFocus(); }, 1000));
        image = p.fieldImage();
        const QColor blue = row.dark ? QColor(0x64, 0xB5, 0xF6) : QColor(0x15, 0x65, 0xC0);
        // Columns 0 and 1 must be blue and column 2 must not, which pins the outline to exactly
        // two pixels at the left edge.
        EXPECT_LE(distance(image.pixelColor(0, h / 2), blue), 24);
        EXPECT_LE(distance(image.pixelColor(1, h / 2), blue), 24);
        EXPECT_GT(distance(image.pixelColor(2, h / 2), blue), 24);
        EXPECT_LE(distance(image.pixelColor(w / 2, h / 2), row.fill), 3);
    }
}

TEST_F(ThemeTest, themeChange_movesThroughMixedColoursOver200msAndEndsOnTheTarget) {
    ManualDelayClock clock;
    ThemeApplier theme;
    theme.apply(false, true); // the first theme is never animated
    EXPECT_FALSE(theme.isAnimating());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kWhite);

    // Attached after the first theme, so the count covers the animated change alone.
    QSignalSpy applied(&theme, &ThemeApplier::applied);
    theme.apply(true, true);
    EXPECT_TRUE(theme.isAnimating());
    EXPECT_EQ(theme.target(), true);

    // Part-way: neither the old nor the new page colour.
    clock.advance(90);
    const QColor midway = QApplication::palette().color(QPalette::Window);
    EXPECT_NE(midway, kWhite);
    EXPECT_NE(midway, kNearBlack);
    // Red runs from 255 down to 18 here; strict limits on both sides prove a mixed colour and rule
    // out an overshoot.
    EXPECT_LT(midway.red(), 0xFF);
    EXPECT_GT(midway.red(), 0x12);

    // With the 200 ms of the test's name this adds 109 to the 90 already gone and stops at 199,
    // where the signal must still be missing. The next step of 1 reaches the end.
    clock.advance(ThemeApplier::kTransitionMs - 91);
    EXPECT_TRUE(theme.isAnimating());
    EXPECT_EQ(applied.count(), 0);
    clock.advance(1);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.takeFirst().at(0).toBool(), true);
    EXPECT_FALSE(theme.isAnimating());
    // The whole palette is compared, so the end state must be the target itself and not a mix that
    // comes close to it.
    EXPECT_EQ(QApplication::palette(), Theme::palette(true));
    EXPECT_EQ(qApp->styleSheet(), Theme::styleSheet(true));

    // Without animation the change is immediate; asking for the theme shown changes nothing.
    theme.apply(false, false);
    EXPECT_EQ(QApplication::palette(), Theme::palette(false));
    EXPECT_EQ(qApp->styleSheet(), Theme::styleSheet(false));
    // Animation is asked for, yet none may start, because the light theme is already shown.
    theme.apply(false, true);
    EXPECT_FALSE(theme.isAnimating());
}

TEST_F(ThemeTest, reversingMidway_startsFromTheColoursShownAndEndsOnTheNewTarget) {
    ManualDelayClock clock;
    ThemeApplier theme;
    theme.apply(false, false);
    theme.apply(true, true);
    // Leaves the change unfinished, so the next request meets a running animation.
    clock.advance(80);
    const QColor shown = QApplication::palette().color(QPalette::Window);
    ASSERT_NE(shown, kWhite);

    QSignalSpy applied(&theme, &ThemeApplier::applied);
    theme.apply(false, true);
    clock.advance(20);
    // No jump back to either end: still between the colour shown and white.
    const QColor next = QApplication::palette().color(QPalette::Window);
    // Equality is allowed because 20 ms may move the channel by less than one whole step. A
    // restart from the dark end would give a lower red and fail.
    EXPECT_GE(next.red(), shown.red());
    EXPECT_LT(next.red(), 0xFF);
    // Counted from the reversal: 20 + 179 = 199 of 200 ms, so an animation that only ran back the
    // 80 ms already spent would have ended too early.
    clock.advance(ThemeApplier::kTransitionMs - 21);
    EXPECT_EQ(applied.count(), 0) << "the reversed change takes its full time again";
    clock.advance(1);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kWhite);
}

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(const QColor &c) {
    // Undoes the sRGB curve for one channel: 255 becomes 1, 0 stays 0, and the page's 18 becomes
    // about 0.006. Small values use the straight part of the curve.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The lighter colour goes on top whatever the argument order, so the ratio is at least 1. White on
// black gives 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

TEST(TransientMessageTest, staysItsTimeThenFadesOutAndGoes) {
    ManualDelayClock clock;
    QWidget window;
    window.resize(600, 400);
    window.show();
    Dialogs::showTransientMessage(&window, QStringLiteral("Entry saved!"));
    // The label deletes itself later on, and the guarded pointer then reads as null.
    QPointer<QLabel> label = window.findChild<QLabel *>(QStringLiteral("transientMessage"));
    ASSERT_NE(label, nullptr);

    clock.advance(Dialogs::kTransientMs - 1);
    EXPECT_EQ(label->graphicsEffect(), nullptr) << "still fully shown";
    clock.advance(1);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(label->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // Half the fade must leave half the opacity, so the fade is linear in time.
    clock.advance(Dialogs::kTransientFadeMs / 2);
    EXPECT_NEAR(effect->opacity(), 0.5, 0.01);
    // Half, half less one and a last 1 add up to the full fade only if its length is even: 300
    // would give 150 + 149 + 1.
    clock.advance(Dialogs::kTransientFadeMs / 2 - 1);
    // A deletion posted too early would otherwise stay unnoticed, as nothing has delivered it yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(label.isNull()) << "gone before the fade ended";
    clock.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.isNull(); }));
}

// "Entry saved!" as each theme paints it: the theme's own pair of colours, text readable on
// it, and a box that stands out from the page (a dark grey box vanished on the dark page).
TEST(TransientMessageTest, takesItsColoursFromTheThemeOfTheWindow) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const Theme::Colors &c = Theme::colors(dark);
        QWidget window;
        // Only the window gets the palette, so the message has to take its theme from there and
        // not from the application.
        window.setPalette(Theme::palette(dark));
        window.resize(600, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Dialogs::showTransientMessage(&window, QStringLiteral("Entry saved!"));
        auto *label = window.findChild<QLabel *>(QStringLiteral("transientMessage"));
        ASSERT_NE(label, nullptr);
        // Style and palette are settled when a widget is polished, so this comes before its
        // colours are read.
        label->ensurePolished();

        const QImage image = label->grab().toImage();
        // Near the left edge at half height, to meet the box's fill away from its corners and
        // ahead of the text.
        const QColor background = image.pixelColor(6, image.height() / 2);
        const QColor text = label->palette().color(QPalette::WindowText);
        // rgb() leaves out the alpha, so only the three colour channels are compared.
        EXPECT_EQ(background.rgb(), c.messageBackground.rgb());
        EXPECT_EQ(text.rgb(), c.messageText.rgb());
        // WCAG's enhanced level for text is 7 to 1, and 3 to 1 is its minimum for parts that are
        // not text, here the box against the page.
        EXPECT_GE(contrast(text, background), 7.0);
        EXPECT_GE(contrast(background, c.pageBackground), 3.0);
    }
}
