#include "widgets/TimeoutSlider.h"

#include "support/WidgetTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

class TimeoutSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(480, 200);
        auto *layout = new QVBoxLayout(&page);
        field = new QLineEdit;
        layout->addWidget(field);
        text = new QLabel(QStringLiteral("Lock after"));
        layout->addWidget(text);
        timeout = new TimeoutSlider(60);
        timeout->setRangeTexts(QStringLiteral("Never"), QStringLiteral("60 min"));
        timeout->showValue(15);
        layout->addWidget(timeout);
        layout->addStretch();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        slider = findNamed<QSlider>(timeout, "lockTimeoutSlider");
        bubble = findNamed<QLabel>(timeout, "lockTimeoutBubble");
    }

    void wheel(int steps) {
        const QPoint at = slider->rect().center();
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    }

    QWidget page;
    QLineEdit *field = nullptr;
    QLabel *text = nullptr;
    TimeoutSlider *timeout = nullptr;
    QSlider *slider = nullptr;
    QLabel *bubble = nullptr;
};

TEST_F(TimeoutSliderTest, onlyTheUserChangesTheValueAndTheWheelNeedsTheFocus) {
    QSignalSpy changed(timeout, &TimeoutSlider::valueChanged);
    timeout->showValue(20); // the stored value shown again is not a change
    EXPECT_EQ(timeout->value(), 20);
    EXPECT_EQ(changed.count(), 0);

    field->setFocus();
    wheel(1); // a page scrolled over the slider
    EXPECT_EQ(timeout->value(), 20);
    slider->setFocus();
    wheel(1);
    EXPECT_GT(timeout->value(), 20);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toInt(), timeout->value());
}

// While dragged, the value shows above the handle in the room kept for it: over no text, and
// inside the widget at both ends of the range.
TEST_F(TimeoutSliderTest, theBubbleFollowsTheHandleWithinItsRoom) {
    timeout->setBubbleText(QStringLiteral("Never (manual lock only)"));
    slider->setSliderDown(true);
    ASSERT_TRUE(bubble->isVisible());
    for (const int minutes : {0, 30, 60}) {
        SCOPED_TRACE(minutes);
        slider->setValue(minutes);
        timeout->setBubbleText(QString::number(minutes) + QStringLiteral(" min"));
        const QRect onPage(bubble->mapTo(&page, QPoint()), bubble->size());
        EXPECT_FALSE(onPage.intersects(text->geometry()));
        EXPECT_TRUE(timeout->rect().contains(bubble->geometry()));
        EXPECT_LE(bubble->geometry().bottom(), slider->geometry().top() + slider->height() / 2);
    }
    const int atEnd = bubble->geometry().center().x();
    slider->setValue(0);
    timeout->setBubbleText(QStringLiteral("0 min"));
    EXPECT_LT(bubble->geometry().center().x(), atEnd);
    slider->setSliderDown(false);
    EXPECT_FALSE(bubble->isVisible());
}

// A wheel turned by the person (spontaneous: it travels up to the page when the slider lets it
// go) over the slider of a page taller than its window.
void turnWheel(QWidget *over, int steps) {
    const QPoint at = over->rect().center();
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(over, &event);
}

// The page scrolls past the slider unless the person is working it: held down, or focused by
// the keyboard or by a click with the pointer still on it. Clicking it, moving away and
// scrolling back over it used to change the value and leave the page still.
TEST(TimeoutSliderScrolling, theWheelScrollsThePageUnlessTheSliderIsWorked) {
    QScrollArea area;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    auto *timeout = new TimeoutSlider(60);
    timeout->showValue(60);
    layout->addWidget(timeout);
    layout->addSpacing(2000);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto *slider = findNamed<QSlider>(timeout, "lockTimeoutSlider");
    QScrollBar *bar = area.verticalScrollBar();

    const auto check = [&](const char *what, bool sliderMoves) {
        SCOPED_TRACE(what);
        const int scrolled = bar->value();
        const int minutes = timeout->value();
        turnWheel(slider, 1);
        EXPECT_EQ(timeout->value() != minutes, sliderMoves);
        EXPECT_EQ(bar->value() != scrolled, !sliderMoves);
        timeout->showValue(60);
        bar->setValue(0);
    };
    field->setFocus();
    check("the focus elsewhere", false);

    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    ASSERT_TRUE(slider->hasFocus());
    timeout->showValue(60);
    check("clicked, the pointer still on it", true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(slider, &leave);
    ASSERT_TRUE(slider->hasFocus());
    check("clicked, then the pointer left and came back", false);

    slider->setSliderDown(true);
    check("held down", true);
    slider->setSliderDown(false);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(slider->hasFocus());
    check("reached with Tab", true);
}

} // namespace
