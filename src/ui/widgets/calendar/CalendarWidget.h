#pragma once

#include "platform/DelayClock.h"
#include "widgets/calendar/CalendarPages.h"
#include "widgets/calendar/MonthView.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class QHBoxLayout;
class QToolButton;
class WeekAgenda;

// The month calendar of the main screen: a year row and a month row, each with two arrows and
// a label that opens a picker, a switch between the month, two-week and week formats (which a
// vertical drag over the grid changes too), over the painted grid of days. Folded to one or two
// weeks, the room below the grid lists the entries of the shown days. It marks today, the selected
// day and every day that has an entry, and hands a chosen day to its owner. It never reads or
// writes entries: it asks the state which day is selected and whether a day has an entry.
class CalendarWidget : public QWidget {
    Q_OBJECT

public:
    // How long after a date switch the calendar keeps ignoring page changes: the switch's own
    // redraws must not move the month the user is looking at.
    static constexpr int kSettleMs = 200;

    explicit CalendarWidget(AppState &state, QWidget *parent = nullptr);
    ~CalendarWidget() override;

    // Called with a tapped day; the owner saves the open entry and opens that day in it.
    void setOnDateSelected(std::function<void(const QDate &)> handler);

    // The day whose page is shown (and where the keyboard is).
    QDate focusedDay() const { return _focusedDay; }
    CalendarFormat calendarFormat() const { return _calendarFormat; }
    // The colours of the grid in a theme.
    static MonthView::Look themedLook(bool dark);

    bool isUserSelectingDate() const { return _isUserSelectingDate; }
    std::optional<QDate> pendingSelectedDate() const { return _pendingSelectedDate; }

signals:
    // The year-at-a-glance button: the year shown, and the day to start on in it.
    void yearViewRequested(const QDate &day);

private:
    void setupLayout();
    QHBoxLayout *setupRow(QToolButton *previous, QToolButton *label, QToolButton *next);
    QWidget *setupFormatSwitch();
    void showFormat();
    void updateAgenda();
    QToolButton *makeButton(const char *name);

    void refresh();
    void applyTheme(bool dark);
    void retranslate(const QString &language);
    void scheduleMidnight();

    void _setUp();
    void _onDaySelected(const QDate &day);
    void _onPageChanged(const QDate &focusedDay);
    void _onFormatChanged(CalendarFormat format);
    void _onFocusRequested(const QDate &day);
    void _clearSelectionFlags();
    void _showYearPicker();
    void _showMonthPicker();

    // Arrows and pickers: the focused day moves there and its page is shown.
    void stepTo(const QDate &day);
    void setFocusedDay(const QDate &day);
    void updateHeader();

    AppState &_state;
    std::function<void(const QDate &)> _onDateSelected;

    QDate _focusedDay;
    CalendarFormat _calendarFormat = CalendarFormat::Month;
    bool _isUserSelectingDate = false;
    std::optional<QDate> _pendingSelectedDate;
    // The state's selected day as last seen: the displayed month follows the state only when
    // that changes, not on every unrelated notification (an autosave while the user browses).
    QDate _lastSelected;
    std::optional<bool> _dark;
    QString _language;

    DelayTimer _refreshTimer;
    DelayTimer _settleTimer;
    DelayTimer _midnightTimer;

    QToolButton *_previousYear = nullptr;
    QToolButton *_yearLabel = nullptr;
    QToolButton *_nextYear = nullptr;
    QToolButton *_yearView = nullptr;
    QToolButton *_previousMonth = nullptr;
    QToolButton *_monthLabel = nullptr;
    QToolButton *_nextMonth = nullptr;
    QWidget *_formatSwitch = nullptr;
    // Month, two weeks, week: the same order as CalendarFormat's values.
    QToolButton *_formatButtons[3] = {};
    MonthView *_view = nullptr;
    WeekAgenda *_agenda = nullptr;
};
