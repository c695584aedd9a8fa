/*
 * Drives a shown calendar over a real, unlocked diary with synthetic mouse, wheel and key events,
 * and checks what it reports, draws and exposes to accessibility clients. A typical test selects a
 * day through the state, opens the calendar, acts on it, and then compares the focused day (where
 * the user is browsing), the state's selected day and the days handed to the callback. Two kinds
 * of time are moved by hand and independently: the wall time behind activity stamps, and the delay
 * clock behind refreshes, settling and wheel pauses. State changes reach the calendar through a
 * coalesced refresh, so tests call settle() before reading their effect. Pixel checks work on an
 * image of the grid painted over plain white.
 */
#include "widgets/calendar/CalendarWidget.h"

#include "app/Theme.h"
#include "crypto/PasswordVault.h"
#include "l10n/DateFormats.h"
#include "platform/Clock.h"
#include "platform/DelayClock.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "support/Await.h"
#include "support/StateEnvironment.h"
#include "support/StoredDiary.h"
#include "support/TestEnv.h"
#include "support/WidgetTest.h"
#include "widgets/calendar/CalendarPickers.h"
#include "widgets/calendar/MonthView.h"
#include "widgets/calendar/WeekAgenda.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The content writeEntry() stores for every day. The tests care only whether a day has an entry,
// so one document serves them all.
const QString kDoc = R"([{"insert":"written\n"}])";
// A Monday, so its Sunday-first week runs from 5 to 11 January. The expected results for Home, the
// year list and the folded week all depend on this date.
const QDate kToday(2025, 1, 6);

// Each test gets its own state and delay clock. Calendars are made by open(), and a test may open
// several in turn on the same state.
class CalendarWidgetTest : public ::testing::Test {
protected:
    // The delay clock comes first because the state and the calendar must live entirely within its
    // lifetime. The wall time is set before the state exists, so the state's first reading of it
    // is already valid.
    void SetUp() override {
        clock = std::make_unique<ManualDelayClock>();
        closeRawDiary();
        now = QDateTime(kToday, QTime(9, 0));

        // A real diary: the calendar's markers come from the state's index of stored days.
        state = std::make_unique<AppState>(testEnvironment(Clock([this] { return now; })));
        // From here to unlockApp() the steps of a first start run in order: the data folder is
        // chosen before the password is set, and the second initialize() comes after the first run
        // is marked complete. Only then is the password verified and the diary unlocked.
        state->loadSettingsEarly();
        state->updateSettings(
            state->settings().copyWith({.dataDirectory = TestEnv::root() + "/diary"}));
        await(state->setPassword("secret1"));
        SettingsService::setFirstRunComplete();
        state->initialize();
        // A fatal failure here makes gtest skip the test body, so no test runs against a locked
        // diary. TearDown() still runs.
        ASSERT_TRUE(await(state->verifyPassword("secret1")));
        state->unlockApp();
    }
    // Takes things down in reverse order of dependence: the calendar holds a reference to the
    // state, and both must be gone before the delay clock is.
    void TearDown() override {
        calendar.reset();
        state.reset();
        closeRawDiary();
        clock.reset();
    }

    // Stores an entry the way an edit does, which leaves the written day selected. Tests that need
    // another selection call select() afterwards. The assertion leaves only this helper, so a
    // failed save is reported but the calling test goes on.
    void writeEntry(const QDate &day) {
        state->loadEntryForDate(day.startOfDay());
        state->updateCurrentEntryContent(kDoc);
        ASSERT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    }
    // Changes the selection from outside the calendar. The calendar's callback is not involved, so
    // nothing is added to chosen.
    void select(const QDate &day) { state->loadEntryForDate(day.startOfDay()); }

    // What the main screen does with a chosen day.
    CalendarWidget &open() {
        // A second open() builds the new calendar before the old one is destroyed, so both briefly
        // share the state. The new one takes its page from the state's selected day, not from
        // where the old one had been browsed to.
        calendar = std::make_unique<CalendarWidget>(*state);
        // A fixed size keeps cell positions, drag distances and sampled pixels the same from run
        // to run.
        calendar->resize(360, 520);
        // The switch runs inside the tap or key press, so tests can check the state on the very
        // next line. The day is recorded first, so it is in chosen even if saving or loading
        // fails.
        calendar->setOnDateSelected([this](const QDate &day) {
            chosen.push_back(day);
            // Must come before the load, which makes another day's entry the current one.
            state->saveBeforeDateSwitch();
            state->loadEntryForDate(day.startOfDay());
        });
        calendar->show();
        settle();
        return *calendar;
    }
    // Lets the coalesced refresh run.
    void settle() {
        // Advancing by zero runs what is already due without using up any of the settling time or
        // wheel pause that a test is measuring.
        clock->advance(0);
        QCoreApplication::processEvents();
    }

    // Looked up on every call rather than kept, since open() replaces the calendar and the view
    // with it.
    MonthView *view() { return findNamed<MonthView>(calendar.get(), "monthView"); }
    QToolButton *button(const char *name) { return findNamed<QToolButton>(calendar.get(), name); }
    // A day that is not on the shown page has an empty rectangle. The check reports that by date,
    // so a click on a missing cell does not pass for a click that was ignored.
    QPoint centreOf(const QDate &day) {
        const QRect cell = view()->cellRect(day);
        EXPECT_FALSE(cell.isEmpty()) << day.toString(Qt::ISODate).toStdString();
        return cell.center();
    }
    void tap(const QDate &day) { QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(day)); }
    // Goes through the midpoint so that the view sees a movement under way and not just two end
    // points. Coordinates are the view's own. A leftward drag pages forward and an upward one
    // folds the format.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view(), (from + to) / 2);
        QTest::mouseMove(view(), to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    }
    // Sends an angle delta only, where 120 is one notch of an ordinary wheel; a negative dx pages
    // forward. With no scroll phase given, the view can tell gestures apart only by the pause
    // between events. sendEvent() delivers at once, so the result can be read directly afterwards.
    void wheel(int dx, int dy = 0) {
        const QPointF pos = view()->rect().center();
        QWheelEvent event(pos, view()->mapToGlobal(pos), QPoint(), QPoint(dx, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }
    QImage renderGrid() {
        QImage image(view()->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Starting from white means that every other colour
        // in the result was painted by the grid, which allWhite() relies on.
        image.fill(Qt::white);
        view()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // no window fill
        return image;
    }
    // Moves the clock on, so that a later updateActivity() can be told from an earlier one.
    QDateTime tick() {
        // Moves only the wall time, not the delay clock, so no timer comes due. The returned value
        // is what lastActivity() must equal if the next action counts as activity, and must not
        // equal if it does not.
        now = now.addSecs(60);
        return now;
    }
    // Finds an open picker among the calendar's children, after letting pending events run. The
    // result is null when there is none, which is also how a closed picker is recognised.
    template <typename T> T *picker() {
        settle();
        return calendar->findChild<T *>();
    }

    // Read by the state's clock through the captured fixture at every call, so assigning to it is
    // enough to change the time the state sees.
    QDateTime now;
    std::unique_ptr<ManualDelayClock> clock; // outlives the calendar and state
    std::unique_ptr<AppState> state;
    std::unique_ptr<CalendarWidget> calendar;
    // Days passed to the callback, oldest first. open() does not clear it, so it covers all
    // calendars of one test.
    std::vector<QDate> chosen;
};

// Connected groups of marker-blue pixels inside a rectangle of the image.
int blueDots(const QImage &image, const QRect &area) {
    // A distance under 40 in each channel still accepts pixels at the edge of a dot that are
    // slightly blended with the background.
    const QColor blue = QColor::fromRgb(Theme::kPrimary);
    auto isBlue = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - blue.red()) < 40 && std::abs(c.green() - blue.green()) < 40 &&
               std::abs(c.blue() - blue.blue()) < 40;
    };
    // One flag per pixel of the whole image, row by row: in an image 360 wide, the point (5, 2)
    // has index 2 * 360 + 5 = 725.
    std::vector<bool> seen(size_t(image.width() * image.height()), false);
    int groups = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[size_t(y * image.width() + x)] || !isBlue(x, y))
                continue;
            ++groups;
            // Flood fill with an explicit stack: the first unseen blue pixel starts a group, and
            // everything reachable from it is marked so the outer scan skips it. Only side
            // neighbours connect, so (5, 5) and (6, 5) make one group, while (5, 5) and (6, 6)
            // alone make two.
            std::vector<QPoint> todo{{x, y}};
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                // The area test must come first: a neighbour may lie at -1 or past the last row,
                // where the index into seen would be invalid. The seen test drops points that
                // several neighbours have pushed.
                if (!area.contains(p) || seen[size_t(p.y() * image.width() + p.x())] ||
                    !isBlue(p.x(), p.y()))
                    continue;
                seen[size_t(p.y() * image.width() + p.x())] = true;
                todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1),
                                         p - QPoint(0, 1)});
            }
        }
    }
    return groups;
}

// Demands exact white with no tolerance. An empty rectangle has no pixels and gives true, so
// callers must also make sure that the cell exists.
bool allWhite(const QImage &image, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

TEST_F(CalendarWidgetTest, opensOnTheSelectedDaysMonthAndMarksIt) {
    select(QDate(2024, 7, 20));
    open();
    EXPECT_EQ(calendar->focusedDay(), QDate(2024, 7, 20));
    EXPECT_EQ(button("yearButton")->text(), "2024");
    EXPECT_EQ(button("monthButton")->text(), DateFormats::monthName(7, "en"));

    // The selected day is an orange circle with a white number.
    const QImage image = renderGrid();
    const QRect cell = view()->cellRect(QDate(2024, 7, 20));
    // Fourteen pixels above the centre is still inside the circle but clear of the digits, so the
    // fill colour is read and not the text.
    EXPECT_EQ(image.pixelColor(cell.center() - QPoint(0, 14)), QColor(0xFF, 0x98, 0x00));
}

TEST_F(CalendarWidgetTest, arrowsStepMonthsAndYearsAndKeepTheDayWhereItExists) {
    struct Case {
        QDate from;
        const char *arrow;
        QDate to;
    };
    // A day missing from the target month becomes that month's last day: 31 January leads to 28
    // February in 2025 but to 29 February in 2024, and 29 February 2024 plus a year gives 28
    // February 2025. Other cases cross a year end or the turn from 2000 to 1999.
    const Case cases[] = {
        {{2024, 12, 15}, "nextMonthButton", {2025, 1, 15}},
        {{2025, 1, 15}, "previousMonthButton", {2024, 12, 15}},
        {{2000, 6, 10}, "previousYearButton", {1999, 6, 10}},
        {{2000, 1, 10}, "previousYearButton", {1999, 1, 10}},
        {{2025, 1, 31}, "nextMonthButton", {2025, 2, 28}},
        {{2024, 1, 31}, "nextMonthButton", {2024, 2, 29}},
        {{2025, 3, 31}, "previousMonthButton", {2025, 2, 28}},
        {{2024, 2, 29}, "nextYearButton", {2025, 2, 28}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " " + c.arrow);
        select(c.from);
        open();
        // Taken before the click, so the activity stamp can match only if the click itself
        // recorded it.
        const QDateTime activityAt = tick();
        button(c.arrow)->click();
        EXPECT_EQ(calendar->focusedDay(), c.to);
        EXPECT_EQ(button("yearButton")->text(), QString::number(c.to.year()));
        EXPECT_EQ(button("monthButton")->text(), DateFormats::monthName(c.to.month(), "en"));
        // The first of the month has a cell only if the grid turned as well, not just the two
        // labels.
        EXPECT_FALSE(view()->cellRect(QDate(c.to.year(), c.to.month(), 1)).isEmpty());
        EXPECT_EQ(state->lastActivity(), activityAt); // a new page counts as activity
        // Arrows only browse: the selected day stays put and the callback is not called.
        EXPECT_EQ(state->selectedDate().date(), c.from);
        EXPECT_TRUE(chosen.empty());
    }
}

TEST_F(CalendarWidgetTest, theSpanEndsStopArrowsKeysAndTaps) {
    select(QDate(1900, 2, 10));
    open();
    // A year back from February 1900 would leave the span, but a month back still lands in January
    // 1900. Each arrow is therefore enabled or disabled on its own.
    EXPECT_FALSE(button("previousYearButton")->isEnabled());
    button("previousMonthButton")->click();
    EXPECT_EQ(calendar->focusedDay(), QDate(1900, 1, 10));
    EXPECT_FALSE(button("previousMonthButton")->isEnabled());
    EXPECT_TRUE(button("nextYearButton")->isEnabled());

    select(QDate(2099, 12, 31));
    open();
    // A month on from December 2099 still touches the span, which ends on 1 January 2100, while a
    // year on would reach December 2100. So here only the year arrow is off.
    EXPECT_TRUE(button("nextMonthButton")->isEnabled());
    EXPECT_FALSE(button("nextYearButton")->isEnabled());
    button("nextMonthButton")->click();
    EXPECT_EQ(calendar->focusedDay(), QDate(2100, 1, 1)); // the 31st lies past the span
    EXPECT_FALSE(button("nextMonthButton")->isEnabled());
    EXPECT_TRUE(button("previousYearButton")->isEnabled());

    // The days after 1 January 2100 are shown but cannot be chosen or reached.
    tap(QDate(2100, 1, 2));
    EXPECT_TRUE(chosen.empty());
    view()->setFocus(Qt::TabFocusReason);
    // Right would lead to 2 January and Page Down to February, both past the end, so the focus
    // must stay where it is.
    QTest::keyClick(view(), Qt::Key_Right);
    QTest::keyClick(view(), Qt::Key_PageDown);
    EXPECT_EQ(calendar->focusedDay(), QDate(2100, 1, 1));
    // The last day of the span can itself be chosen. It is focused but not yet selected, since 31
    // December 2099 still is, so the tap counts as a new choice.
    tap(QDate(2100, 1, 1));
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2100, 1, 1)});
}

TEST_F(CalendarWidgetTest, yearPickerListsFiftyYearsAroundNowAndPicksIntoTheShownMonth) {
    select(QDate(2024, 2, 29));
    open();
    button("yearButton")->click();
    auto *years = picker<YearPicker>();
    ASSERT_NE(years, nullptr);
    EXPECT_TRUE(years->isVisible());
    EXPECT_EQ(years->windowTitle(), "Select Year");
    QListWidget *list = years->list();
    // With the time in 2025, the list runs from 25 years back to 24 years ahead. A year's row is
    // therefore the year minus 2000, which puts 2024 at row 24.
    ASSERT_EQ(list->count(), 50);
    EXPECT_EQ(list->item(0)->text(), "2000");
    EXPECT_EQ(list->item(49)->text(), "2049");
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(24))))
        << "opens at the shown year";
    EXPECT_EQ(years->highlightedRow(), 24);
    EXPECT_TRUE(list->item(24)->font().bold());
    EXPECT_EQ(list->item(24)->foreground().color(), Theme::colors(false).primary);
    EXPECT_FALSE(list->item(23)->font().bold());

    // Becomes null when the dialog is deleted, which lets the test wait for that without touching
    // a dangling pointer.
    QPointer<YearPicker> guard(years);
    // The list opened further down. Row 1 has to be scrolled into view first, or its rectangle
    // would lie outside the viewport and the click would miss it.
    list->scrollToTop();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(calendar->focusedDay(), QDate(2001, 2, 28)); // no 29 February in 2001
    EXPECT_EQ(state->selectedDate().date(), QDate(2024, 2, 29));
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 1000)); // closed

    // A shown year outside the list highlights none.
    select(QDate(1950, 5, 5));
    open();
    button("yearButton")->click();
    years = picker<YearPicker>();
    ASSERT_NE(years, nullptr);
    // 1950 is before the first row, so no row stands for it. The list then falls back to the
    // current year for its scroll position, without marking that row.
    EXPECT_EQ(years->highlightedRow(), -1);
    for (int row = 0; row < years->list()->count(); ++row)
        EXPECT_FALSE(years->list()->item(row)->font().bold()) << row;
    EXPECT_TRUE(years->list()->viewport()->rect().contains(
        years->list()->visualItemRect(years->list()->item(YearPicker::kYearsBefore))))
        << "opens at this year";
    years->close();
}

// Both lists are longer than they are tall: they used to open at 2000 and January.
TEST_F(CalendarWidgetTest, pickersOpenWithTheShownYearAndMonthInView) {
    // 2043 is row 43 and November is row 10, both far enough down to be out of sight in a list
    // left at its top.
    select(QDate(2043, 11, 5));
    open();
    for (const char *name : {"yearButton", "monthButton"}) {
        SCOPED_TRACE(name);
        button(name)->click();
        // Compares the characters, not the two pointers.
        const bool years = name == std::string("yearButton");
        PickerDialog *opened = years ? static_cast<PickerDialog *>(this->picker<YearPicker>())
                                     : this->picker<MonthPicker>();
        ASSERT_NE(opened, nullptr);
        QListWidget *list = opened->list();
        // Makes sure the list really scrolls. If all rows fitted, the visibility check below would
        // pass whatever the picker did.
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
        const int row = opened->highlightedRow();
        EXPECT_EQ(list->item(row)->text(),
                  years ? QStringLiteral("2043") : DateFormats::monthName(11, "en"));
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))));
        // The current row is where arrow keys start from, so it has to agree with the highlighted
        // one.
        EXPECT_EQ(list->currentRow(), row);
        opened->close();
    }
}

TEST_F(CalendarWidgetTest, monthPickerPicksWithEnterAndEscapeChangesNothing) {
    setLanguage(*state, "ko");
    select(QDate(2025, 1, 31));
    open();
    button("monthButton")->click();
    auto *months = picker<MonthPicker>();
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->windowTitle(), "월 선택");
    ASSERT_EQ(months->list()->count(), 12);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(months->list()->item(m - 1)->text(), DateFormats::monthName(m, "ko"));
    EXPECT_EQ(months->highlightedRow(), 0);

    QTest::keyClick(months->list(), Qt::Key_Escape);
    // Closing the picker leaves work for the event loop; after this the dialog is no longer among
    // the calendar's children.
    settle();
    EXPECT_EQ(calendar->findChild<MonthPicker *>(), nullptr);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 31));

    button("monthButton")->click();
    months = picker<MonthPicker>();
    ASSERT_NE(months, nullptr);
    // Rows count from zero, so row 3 is April. The focused 31 January then becomes 30 April,
    // because April has 30 days.
    months->list()->setCurrentRow(3);
    QTest::keyClick(months->list(), Qt::Key_Return);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 4, 30));
    EXPECT_EQ(button("monthButton")->text(), DateFormats::monthName(4, "ko"));
    EXPECT_EQ(state->selectedDate().date(), QDate(2025, 1, 31));
}

TEST_F(CalendarWidgetTest, tapOnTheSelectedDayCallsNothingAndLeavesTheFlagsClear) {
    open();
    tap(kToday);
    EXPECT_TRUE(chosen.empty());
    // No switch was started, so there is nothing to settle and no delay may be left pending.
    EXPECT_FALSE(calendar->isUserSelectingDate());
    EXPECT_FALSE(calendar->pendingSelectedDate());
}

TEST_F(CalendarWidgetTest, tapOnAnotherDaySwitchesOnceAndIgnoresPagesUntilItSettles) {
    open();
    QDate focusInsideSwitch;
    // Replaces the callback from open() with one that turns the wheel in the middle of the switch.
    // The page must hold still although the request arrives before the callback has returned.
    calendar->setOnDateSelected([&](const QDate &day) {
        chosen.push_back(day);
        state->loadEntryForDate(day.startOfDay());
        wheel(-120); // a page change reported during the switch
        focusInsideSwitch = calendar->focusedDay();
    });
    // Read before the wall time moves on, so activity recorded by the tap or by the ignored drag
    // would show as a later stamp.
    const QDateTime before = state->lastActivity().value();
    tick();
    tap(QDate(2025, 1, 20));
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2025, 1, 20)});
    EXPECT_EQ(state->selectedDate(), QDate(2025, 1, 20).startOfDay());
    EXPECT_EQ(focusInsideSwitch, QDate(2025, 1, 20));
    EXPECT_TRUE(calendar->isUserSelectingDate());
    EXPECT_EQ(calendar->pendingSelectedDate(), QDate(2025, 1, 20));

    // Still settling: the page stays and no activity is recorded.
    ASSERT_TRUE(calendar->isUserSelectingDate());
    // At any other time this drag would page to February and count as activity.
    drag(view()->rect().center(), view()->rect().center() - QPoint(80, 0));
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 20));
    EXPECT_EQ(state->lastActivity(), before);

    // The settling ends kSettleMs after the switch.
    clock->advance(CalendarWidget::kSettleMs - 1);
    // One millisecond short of the delay the flags must still be up; the next millisecond clears
    // them.
    EXPECT_TRUE(calendar->isUserSelectingDate());
    clock->advance(1);
    EXPECT_FALSE(calendar->isUserSelectingDate());
    EXPECT_FALSE(calendar->pendingSelectedDate());
    clock->advance(MonthView::kWheelPauseMs + 1); // a new wheel gesture
    const QDateTime later = tick();
    wheel(-120);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 2, 20));
    EXPECT_EQ(state->lastActivity(), later);
    // Paging after the settling moves the focus only, so the tap remains the single choice.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(CalendarWidgetTest, aFailedSwitchClearsTheFlagsAtOnce) {
    open();
    calendar->setOnDateSelected([](const QDate &) { throw std::runtime_error("storage gone"); });
    // The exception must not escape from the mouse event. The delay clock is not advanced before
    // the checks, so the flags have to be cleared by the failure itself and not by the settling
    // timer.
    tap(QDate(2025, 1, 9));
    EXPECT_FALSE(calendar->isUserSelectingDate());
    EXPECT_FALSE(calendar->pendingSelectedDate());
}

TEST_F(CalendarWidgetTest, neighbouringMonthDaysAreBlankInMonthFormatAndGreyedOtherwise) {
    // January 2025 starts on a Wednesday and ends on a Friday: the grid shows 29 December
    // 2024 to 1 February 2025.
    writeEntry(QDate(2024, 12, 30));
    writeEntry(QDate(2025, 2, 1));
    // Puts the focus in the week that contains 1 February. Folding keeps the focused day's week,
    // so that neighbour is still on the page afterwards.
    select(QDate(2025, 1, 30));
    open();

    QImage image = renderGrid();
    // Both days have entries, so a blank cell shows that the marker is held back along with the
    // number. The tap also checks that the cell is not empty, without which the whiteness check
    // would prove nothing.
    for (const QDate &outside : {QDate(2024, 12, 30), QDate(2025, 2, 1)}) {
        SCOPED_TRACE(outside.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(allWhite(image, view()->cellRect(outside)));
        tap(outside);
    }
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 30));

    // One week up: 26 January to 1 February, the 1st greyed, marked and choosable.
    drag(view()->rect().center(), view()->rect().center() - QPoint(0, 80));
    // One drag folds by one step: the first goes from month to two weeks, this one on to a single
    // week.
    drag(view()->rect().center(), view()->rect().center() - QPoint(0, 80));
    ASSERT_EQ(calendar->calendarFormat(), CalendarFormat::Week);
    image = renderGrid();
    const QRect first = view()->cellRect(QDate(2025, 2, 1));
    EXPECT_FALSE(allWhite(image, first));
    EXPECT_EQ(blueDots(image, first), 1);
    tap(QDate(2025, 2, 1));
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2025, 2, 1)});
}

TEST_F(CalendarWidgetTest, aDayWithAnEntryHasExactlyOneMarkerAtTheBottom) {
    writeEntry(QDate(2025, 1, 14));
    writeEntry(QDate(2025, 1, 15));
    state->loadEntryForDate(QDate(2025, 1, 15).startOfDay()); // marked and selected
    open();
    // Checks that the marker appears without reopening. Writing also moves the selection to the
    // 22nd, so the 15th is selected again and the refresh is let through before drawing.
    writeEntry(QDate(2025, 1, 22)); // stored while the calendar is shown
    select(QDate(2025, 1, 15));
    settle();

    const QImage image = renderGrid();
    // Covers a plain marked day, one that is also selected, and one stored late. One group in the
    // whole cell and one in the bottom strip together mean that the only dot is the one at the
    // bottom.
    for (const QDate &marked : {QDate(2025, 1, 14), QDate(2025, 1, 15), QDate(2025, 1, 22)}) {
        const QRect cell = view()->cellRect(marked);
        EXPECT_EQ(blueDots(image, cell), 1) << marked.day();
        // The dot sits in the bottom centre.
        const QRect bottom(cell.center().x() - 6, cell.bottom() - 10, 12, 10);
        EXPECT_EQ(blueDots(image, bottom), 1) << marked.day();
    }
    // Days next to the marked ones, where a marker shifted by a day or spilling over a cell's edge
    // would show.
    for (const QDate &plain : {QDate(2025, 1, 13), QDate(2025, 1, 16), QDate(2025, 1, 21)})
        EXPECT_EQ(blueDots(image, view()->cellRect(plain)), 0) << plain.day();
}

TEST_F(CalendarWidgetTest, verticalDragsFoldAndUnfoldTheFormat) {
    open();
    const QPoint centre = view()->rect().center();
    using F = CalendarFormat;
    struct Step {
        int dy;
        F expected;
    };
    // Each drag starts from the format the previous one left. A repeated -80 at a week and a
    // repeated 80 at a month show that folding stops at both ends and does not wrap around.
    const Step steps[] = {{-80, F::TwoWeeks}, {-80, F::Week}, {-80, F::Week}, {80, F::TwoWeeks},
                          {80, F::Month},     {80, F::Month}, {-20, F::Month} /* too short */};
    for (const Step &s : steps) {
        const QDateTime at = tick();
        // The three pixels sideways check that a mostly vertical drag is not taken for paging.
        drag(centre, centre + QPoint(3, s.dy));
        EXPECT_EQ(calendar->calendarFormat(), s.expected) << s.dy;
        // A full-length drag counts as activity even at an end where the format cannot change; one
        // below the swipe distance is not checked for it.
        if (std::abs(s.dy) >= MonthView::kSwipeDistance) {
            EXPECT_EQ(state->lastActivity(), at);
        }
    }
    EXPECT_EQ(calendar->focusedDay(), kToday);
    EXPECT_TRUE(chosen.empty()); // no drag was taken for a tap
}

// The formats have buttons of their own, which follow a drag too; each change is activity.
TEST_F(CalendarWidgetTest, theFormatSwitchChoosesTheFormatAndFollowsDrags) {
    open();
    using F = CalendarFormat;
    // Starts with the week button because a new calendar shows a month: in this order every click
    // is a real change.
    const std::pair<const char *, F> buttons[] = {{"weekFormatButton", F::Week},
                                                  {"twoWeeksFormatButton", F::TwoWeeks},
                                                  {"monthFormatButton", F::Month}};
    for (const auto &[name, format] : buttons) {
        SCOPED_TRACE(name);
        const QDateTime at = tick();
        QTest::mouseClick(button(name), Qt::LeftButton);
        EXPECT_EQ(calendar->calendarFormat(), format);
        // The calendar and its grid each report a format, and the two have to agree.
        EXPECT_EQ(view()->format(), format);
        EXPECT_TRUE(button(name)->isChecked());
        EXPECT_EQ(state->lastActivity(), at);
    }
    const QPoint centre = view()->rect().center();
    drag(centre, centre + QPoint(0, -80));
    EXPECT_EQ(calendar->calendarFormat(), F::TwoWeeks);
    EXPECT_TRUE(button("twoWeeksFormatButton")->isChecked());
    EXPECT_FALSE(button("monthFormatButton")->isChecked());
    EXPECT_EQ(calendar->focusedDay(), kToday);
}

// Folded to a week, the room the grid gives up lists the entries of the shown days, and a
// click there opens the day as a tap on its cell does. It used to stay empty.
TEST_F(CalendarWidgetTest, foldedFormatsListTheShownDaysEntriesInTheFreedRoom) {
    writeEntry(QDate(2025, 1, 7));  // in today's week, 5 to 11 January
    writeEntry(QDate(2025, 1, 20)); // not
    select(kToday);
    open();
    auto *agenda = calendar->findChild<WeekAgenda *>();
    ASSERT_NE(agenda, nullptr);
    EXPECT_FALSE(agenda->isVisible());

    QTest::mouseClick(button("weekFormatButton"), Qt::LeftButton);
    // Lets the coalesced refresh run before the list's contents are counted.
    settle();
    ASSERT_TRUE(agenda->isVisible());
    QListWidget *list = agenda->list();
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(DateFormats::listDate(QDate(2025, 1, 7), "en")));
    // Folded to one week, the grid may take at most its row of weekday names and one row of days.
    // Otherwise the space would not reach the list.
    EXPECT_LE(view()->height(), MonthView::kWeekdayRowHeight + MonthView::kMaxRowHeight);
    EXPECT_GT(agenda->height(), calendar->height() / 3) << "the freed room is the list's";

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    // The click goes through the same callback as a tap on a cell, and the 20th, outside this
    // week, is not listed.
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2025, 1, 7)});

    QTest::mouseClick(button("monthFormatButton"), Qt::LeftButton);
    EXPECT_FALSE(agenda->isVisible());
}

TEST_F(CalendarWidgetTest, horizontalDragsAndWheelPageByTheFormat) {
    open();
    const QPoint centre = view()->rect().center();
    // Mostly sideways with four pixels of drift: it still pages, by a whole month in this format.
    drag(centre, centre - QPoint(80, 4));
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 2, 6));
    drag(centre, centre + QPoint(80, 4));
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 6));

    // A press that wobbles a little is still a tap.
    QTest::mousePress(view(), Qt::LeftButton, {}, centreOf(QDate(2025, 1, 8)));
    // The press and release are (2, 1) apart, well short of a swipe, so the day under the press is
    // chosen.
    QTest::mouseRelease(view(), Qt::LeftButton, {}, centreOf(QDate(2025, 1, 8)) + QPoint(2, 1));
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2025, 1, 8)});
    // The tap began a settling period in which pages are ignored; it must be over before the next
    // drag.
    clock->advance(CalendarWidget::kSettleMs);
    EXPECT_FALSE(calendar->isUserSelectingDate());

    drag(centre, centre - QPoint(0, 80)); // two weeks
    // The tap left the focus on the 8th. A page in the two-week format is 14 days, which gives the
    // 22nd.
    wheel(-120);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 22));
    // A touchpad gesture of many small steps pages once; vertical scrolling does not page.
    clock->advance(MonthView::kWheelPauseMs + 1);
    // Twenty steps of 30 add up to 600, five notches' worth, yet the focus goes back only once,
    // from the 22nd to the 8th. The delay clock stands still during the loop, so all steps belong
    // to one gesture.
    for (int i = 0; i < 20; ++i)
        wheel(30);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 8));
    clock->advance(MonthView::kWheelPauseMs + 1);
    wheel(0, -240);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 8));

    // A gesture ends after a pause longer than kWheelPauseMs, not at it.
    clock->advance(MonthView::kWheelPauseMs + 1);
    wheel(-120);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 22));
    clock->advance(MonthView::kWheelPauseMs);
    wheel(-120);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 1, 22)) << "still the same gesture";
    clock->advance(MonthView::kWheelPauseMs + 1);
    wheel(-120);
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 2, 5));
}

TEST_F(CalendarWidgetTest, keyboardMovesTheFocusedDayAndOpensIt) {
    select(QDate(2025, 1, 31));
    open();
    view()->setFocus(Qt::TabFocusReason);
    struct Move {
        int key;
        QDate expected;
    };
    // Each move starts from the day the previous one reached. Page Down clamps 31 January to 28
    // February, and Page Up then gives 28 January, since the original 31 is not remembered. Home
    // jumps to today, and Down adds a week: 6 to 13 January.
    const Move moves[] = {
        {Qt::Key_Right, {2025, 2, 1}},
        {Qt::Key_Left, {2025, 1, 31}},
        {Qt::Key_Up, {2025, 1, 24}},
        {Qt::Key_Down, {2025, 1, 31}},
        {Qt::Key_PageDown, {2025, 2, 28}},
        {Qt::Key_PageUp, {2025, 1, 28}},
        {Qt::Key_Home, kToday},
        {Qt::Key_Down, {2025, 1, 13}},
    };
    for (const Move &m : moves) {
        QTest::keyClick(view(), Qt::Key(m.key));
        EXPECT_EQ(calendar->focusedDay(), m.expected) << m.key;
    }
    EXPECT_EQ(button("monthButton")->text(), DateFormats::monthName(1, "en"));
    // Moving about with the keys only browses; Enter is what hands the day to the callback.
    EXPECT_TRUE(chosen.empty());
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2025, 1, 13)});
    EXPECT_EQ(state->selectedDate().date(), QDate(2025, 1, 13));
}

TEST_F(CalendarWidgetTest, tabVisitsTheControlsInReadingOrderAndRingsTheFocusedDay) {
    open();
    // QApplication::focusWidget() is null unless the application has an active window, so the walk
    // cannot start before this one is active.
    calendar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(calendar.get()));
    button("previousYearButton")->setFocus(Qt::TabFocusReason);
    QStringList order{QApplication::focusWidget()->objectName()};
    // Eight presses after the starting button give nine names, ending on the grid. The drawing
    // check below relies on the focus being there.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // The year view's button sits beside the year, before the arrow to the next one; the
    // view switch (one stop: the arrows move within it) between the month and the days.
    EXPECT_EQ(order, QStringList({"previousYearButton", "yearButton", "yearViewButton",
                                  "nextYearButton", "previousMonthButton", "monthButton",
                                  "nextMonthButton", "monthFormatButton", "monthView"}))
        << order.join(' ').toStdString();

    // The focused day (today, also selected) gets a ring in the focus colour.
    const QImage image = renderGrid();
    const QRect cell = view()->cellRect(kToday);
    // Two pixels below the cell's top edge is on the ring and outside the selection circle.
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top() + 2),
              Theme::colors(false).focusedBorder);
}

TEST_F(CalendarWidgetTest, followsTheStateButStaysOnTheBrowsedMonthWhenTodayIsSelected) {
    select(QDate(2025, 1, 10));
    open();
    button("nextMonthButton")->click();
    button("nextMonthButton")->click();
    // Two pages on, the focus is in March while the selected day is still 10 January. The rest of
    // the test depends on the two being apart.
    ASSERT_EQ(calendar->focusedDay(), QDate(2025, 3, 10));

    // Notifications that do not move the selected day leave the browsed month alone, and the
    // names follow the language at once.
    setLanguage(*state, "ja");
    settle();
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 3, 10));
    EXPECT_EQ(button("monthButton")->text(), DateFormats::monthName(3, "ja"));
    EXPECT_EQ(button("nextMonthButton")->toolTip(), "次の月");

    // Selecting today is the exception: the browsed page stays. Selecting any other day, as the
    // step after this does, brings its month into view.
    select(kToday); // the jump to today
    settle();
    EXPECT_EQ(calendar->focusedDay(), QDate(2025, 3, 10));

    select(QDate(2024, 11, 2)); // an entry opened from the search list
    settle();
    EXPECT_EQ(calendar->focusedDay(), QDate(2024, 11, 2));
    EXPECT_EQ(button("yearButton")->text(), "2024");
}

namespace {

// Searches the grid's children for an exact name and returns the first match. A missing name fails
// the test here, with the name in the message; callers still have to check for null before using
// the result.
QAccessibleInterface *cellNamed(QAccessibleInterface *grid, const QString &name) {
    for (int i = 0; i < grid->childCount(); ++i) {
        if (grid->child(i)->text(QAccessible::Name) == name)
            return grid->child(i);
    }
    ADD_FAILURE() << "no cell named " << name.toStdString();
    return nullptr;
}

} // namespace

TEST_F(CalendarWidgetTest, accessibleGrid_namesEveryDayAndSaysWhatItsDrawingShows) {
    writeEntry(QDate(2025, 1, 3));
    select(QDate(2025, 1, 10));
    open();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    EXPECT_EQ(grid->text(QAccessible::Name), "Days");
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    // January 2025 starts on a Wednesday: five weeks, Sunday first.
    EXPECT_EQ(table->columnCount(), 7);
    EXPECT_EQ(table->rowCount(), 5);

    struct Day {
        const char *name;
        QString description;
        bool selected;
        int row, column;
    };
    // Three blank places (Sunday to Tuesday) precede the 1st, so a day's index is its number plus
    // 2. The 31st has index 33, which is row 33 / 7 = 4 and column 33 % 7 = 5. An ordinary day has
    // no description, and being selected is told by the state flag and not in words.
    const Day days[] = {
        {"Friday, January 3, 2025", "has an entry", false, 0, 5},
        {"Monday, January 6, 2025", "today", false, 1, 1},
        {"Friday, January 10, 2025", "", true, 1, 5},
        {"Friday, January 31, 2025", "", false, 4, 5},
    };
    for (const Day &d : days) {
        QAccessibleInterface *cell = cellNamed(grid, QString::fromUtf8(d.name));
        ASSERT_NE(cell, nullptr) << d.name;
        EXPECT_EQ(cell->role(), QAccessible::Cell) << d.name;
        EXPECT_EQ(cell->text(QAccessible::Description), d.description) << d.name;
        EXPECT_EQ(cell->state().selected, d.selected) << d.name;
        EXPECT_TRUE(cell->state().focusable) << d.name;
        // Compares pointers: walking the children and asking by row and column must lead to the
        // same object, and so must the parent link and the screen position below.
        EXPECT_EQ(cell, table->cellAt(d.row, d.column)) << d.name;
        EXPECT_EQ(cell->parent(), grid);
        EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    // The blank places of December before the first: hidden, nameless, not focusable.
    QAccessibleInterface *blank = table->cellAt(0, 0);
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->state().invisible);
    EXPECT_FALSE(blank->state().focusable);
    EXPECT_TRUE(blank->text(QAccessible::Name).isEmpty());
    // Exactly one cell is selected, the 10th, at row 1 and column 5.
    EXPECT_EQ(table->selectedCells(), QList<QAccessibleInterface *>{table->cellAt(1, 5)});

    // The days are read in the display language.
    setLanguage(*state, "ko");
    settle();
    // Uses the table interface obtained before the language changed, so clients holding on to it
    // also read the new names.
    EXPECT_EQ(table->cellAt(0, 5)->text(QAccessible::Name),
              QString::fromUtf8("2025년 1월 3일 금요일"));
}

TEST_F(CalendarWidgetTest, accessibleGrid_focusAndSelectionFollowTheKeys) {
    select(QDate(2025, 1, 31));
    open();
    calendar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(calendar.get()));
    // What assistive technology is told (the focus and selection events) needs a platform
    // bridge, which the offscreen platform lacks; the screen-reader walk hears them over AT-SPI.
    view()->setFocus(Qt::TabFocusReason);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(view());

    struct Step {
        int key;
        const char *focused;
    };
    // The last step crosses into February: the cells now stand for that month's days.
    const Step steps[] = {
        {Qt::Key_Left, "Thursday, January 30, 2025"},
        {Qt::Key_Up, "Thursday, January 23, 2025"},
        {Qt::Key_PageDown, "Sunday, February 23, 2025"},
    };
    for (const Step &s : steps) {
        QTest::keyClick(view(), Qt::Key(s.key));
        // Asked again after every key, because the focused day may now be in another cell, or the
        // same cell may stand for another day.
        QAccessibleInterface *focused = grid->focusChild();
        ASSERT_NE(focused, nullptr) << s.focused;
        EXPECT_EQ(focused->text(QAccessible::Name), s.focused);
        EXPECT_TRUE(focused->state().focused);
    }
    // Enter opens the day: the selection moves to it.
    QTest::keyClick(view(), Qt::Key_Return);
    // Enter changes the state's selected day, and the grid learns of it through the coalesced
    // refresh.
    settle();
    // value(0) gives null for an empty list instead of reading past its end, so a missing
    // selection is reported by the assertion.
    QAccessibleInterface *chosen = grid->tableInterface()->selectedCells().value(0);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(QAccessible::Name), "Sunday, February 23, 2025");
}
