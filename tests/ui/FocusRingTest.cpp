// Whoever moves through the program with the keyboard must see where they are: every control
// that takes the keyboard changes visibly when it does, in both themes.

#include "app/Theme.h"
#include "screens/MainScreen.h"
#include "screens/PasswordScreen.h"
#include "screens/SettingsScreen.h"
#include "screens/SetupScreen.h"
#include "support/DiaryFixture.h"
#include "ui/FakeDesktop.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A change a person sees: pixels whose colour moved by WCAG's 3:1 for the parts of a control,
// over at least this many pixels (a caret alone is not a focus indicator).
constexpr int kMinChangedPixels = 40;

int changedPixels(const QImage &before, const QImage &after) {
    if (before.size() != after.size())
        return before.width() * before.height();
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (Theme::contrast(before.pixelColor(x, y), after.pixelColor(x, y)) >=
                Theme::kLargeTextContrast)
                ++changed;
        }
    }
    return changed;
}

class FocusRingTest : public DiaryFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        _previousStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        state = setUpDiary();
        const bool dark = GetParam();
        state->updateSettings(state->settings().copyWith({.isDarkTheme = dark}));
        QApplication::setPalette(Theme::palette(dark));
        qApp->setStyleSheet(Theme::styleSheet(dark));
    }
    void TearDown() override {
        state.reset();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
        QApplication::setStyle(QStyleFactory::create(_previousStyle));
        DiaryFixture::TearDown();
    }

    // Focuses every control of the screen that Tab reaches, one by one, and names those whose
    // look does not change enough.
    QStringList controlsWithoutRing(QWidget &screen) {
        screen.resize(1000, 800);
        screen.show();
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        QCoreApplication::processEvents();
        QStringList missing;
        for (QWidget *w : screen.findChildren<QWidget *>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&screen) || !w->isEnabled() ||
                w->focusProxy())
                continue;
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            QCoreApplication::processEvents();
            const QImage before = w->grab().toImage();
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_TRUE(w->hasFocus()) << w->objectName().toStdString();
            const QImage after = w->grab().toImage();
            const int changed = changedPixels(before, after);
            if (changed < kMinChangedPixels)
                missing << QStringLiteral("%1 %2 (%3 pixels)")
                               .arg(QString::fromLatin1(w->metaObject()->className()),
                                    w->objectName())
                               .arg(changed);
        }
        return missing;
    }

    FakeDesktop desktop;
    std::unique_ptr<AppState> state;

private:
    QString _previousStyle;
};

} // namespace

TEST_P(FocusRingTest, everyControlOfEveryScreenShowsTheFocus) {
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> screens[] = {
        {"setup", [this] { return std::make_unique<SetupScreen>(*state, desktop); }},
        {"password", [this] { return std::make_unique<PasswordScreen>(*state, desktop); }},
        {"main", [this] { return std::make_unique<MainScreen>(*state, desktop); }},
        {"settings", [this] { return std::make_unique<SettingsScreen>(*state, desktop); }},
    };
    for (const auto &[name, make] : screens) {
        const std::unique_ptr<QWidget> screen = make();
        EXPECT_EQ(controlsWithoutRing(*screen), QStringList()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, FocusRingTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "dark" : "light"; });
