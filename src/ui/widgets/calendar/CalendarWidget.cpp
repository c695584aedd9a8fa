/*
 * Connects a year row, a month row, a format switch, a day grid and an agenda list to AppState. A
 * change in the state starts a zero-delay timer, whose refresh() brings theme, language, marks and
 * selected day up to date. Arrows, pickers and requests from the grid move the focused day through
 * setFocusedDay(), which passes it to the grid, the header and the agenda. From a tap on another
 * day until the settle timer fires, two flags keep state refreshes and the grid's requests for
 * another page from moving it.
 */
#include "widgets/calendar/CalendarWidget.h"

#include "Error.h"
#include "Log.h"
#include "app/Theme.h"
#include "app/UiContext.h"
#include "l10n/DateFormats.h"
#include "models/Day.h"
#include "state/AppState.h"
#include "widgets/PaintedIcons.h"
#include "widgets/ViewTexts.h"
#include "widgets/calendar/CalendarPickers.h"
#include "widgets/calendar/MonthView.h"
#include "widgets/calendar/WeekAgenda.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace CalendarPages;

namespace {

constexpr int kRowInsetX = 16;
constexpr int kRowInsetY = 8;
constexpr int kYearFontPx = 22;
constexpr int kMonthFontPx = 16;
constexpr int kArrowIconPx = 24;
constexpr int kFormatFontPx = 13;
const QColor kSelectedOrange(0xFF, 0x98, 0x00);

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QDate firstOfMonth(const QDate &day, int monthsAhead) {
    return QDate(day.year(), day.month(), 1).addMonths(monthsAhead);
}

} // namespace

CalendarWidget::CalendarWidget(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _focusedDay(_state.clock().now().date()) {
    setObjectName(QStringLiteral("calendar"));
    // The child widgets have to exist first: setFocusedDay() and refresh() below use them without
    // a null check.
    setupLayout();

    _refreshTimer.setSingleShot(true);
    _refreshTimer.setInterval(0);
    connect(&_refreshTimer, &DelayTimer::timeout, this, &CalendarWidget::refresh);
    // The signal only starts a timer, so several notifications before it fires share one refresh.
    connect(&_state, &AppState::changed, this, [this] { _refreshTimer.start(); });

    _settleTimer.setSingleShot(true);
    _settleTimer.setInterval(kSettleMs);
    connect(&_settleTimer, &DelayTimer::timeout, this, &CalendarWidget::_clearSelectionFlags);

    _midnightTimer.setSingleShot(true);
    connect(&_midnightTimer, &DelayTimer::timeout, this, [this] {
        refresh();
        scheduleMidnight();
    });
    scheduleMidnight();

    // The member already holds the clock's date; this call clamps it and fills the grid, header
    // and agenda. The month name is written again in refresh(), once the language is known.
    setFocusedDay(_focusedDay);
    // Recorded before refresh() so that the selected day does not look like a change there; the
    // direct _setUp() call is what moves the grid to it if it is not today.
    _lastSelected = _state.selectedDate().date();
    _setUp();
    refresh();
}

CalendarWidget::~CalendarWidget() = default;

void CalendarWidget::setOnDateSelected(std::function<void(const QDate &)> handler) {
    _onDateSelected = std::move(handler);
}

QToolButton *CalendarWidget::makeButton(const char *name) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void CalendarWidget::setupLayout() {
    // Made in reading order, which is also the Tab order.
    _previousYear = makeButton("previousYearButton");
    _yearLabel = makeButton("yearButton");
    _yearView = makeButton("yearViewButton");
    _nextYear = makeButton("nextYearButton");
    _previousMonth = makeButton("previousMonthButton");
    _monthLabel = makeButton("monthButton");
    _nextMonth = makeButton("nextMonthButton");
    _view = new MonthView(this);

    for (QToolButton *arrow : {_previousYear, _nextYear, _previousMonth, _nextMonth})
        arrow->setIconSize(QSize(kArrowIconPx, kArrowIconPx));
    _yearView->setIconSize(QSize(kArrowIconPx - 4, kArrowIconPx - 4));
    _yearLabel->setFont(Theme::pixelFont(font(), kYearFontPx, QFont::Bold));
    _monthLabel->setFont(Theme::pixelFont(font(), kMonthFontPx, QFont::Bold));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *yearRow = setupRow(_previousYear, _yearLabel, _nextYear);
    // The year at a glance sits beside the year it shows.
    yearRow->insertWidget(yearRow->indexOf(_yearLabel) + 1, _yearView);
    column->addLayout(yearRow);
    column->addLayout(setupRow(_previousMonth, _monthLabel, _nextMonth));
    column->addWidget(setupFormatSwitch());
    column->addWidget(_view, 1);
    _agenda = new WeekAgenda(this);
    _agenda->hide();
    column->addWidget(_agenda, 1);
    connect(_agenda, &WeekAgenda::dayChosen, this, &CalendarWidget::_onDaySelected);
    // The format buttons are made after the grid and would follow it in Tab order, so the chain is
    // set by hand: next month, the three formats, then the grid.
    QWidget *previous = _nextMonth;
    for (QWidget *next :
         {static_cast<QWidget *>(_formatButtons[0]), static_cast<QWidget *>(_formatButtons[1]),
          static_cast<QWidget *>(_formatButtons[2]), static_cast<QWidget *>(_view)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // QDate shortens a day the target month lacks: a year back from 29 February 2024 is 28
    // February 2023. The earlier day is not remembered, so a step forward again lands on 28
    // February 2024.
    connect(_previousYear, &QToolButton::clicked, this,
            [this] { stepTo(_focusedDay.addYears(-1)); });
    connect(_nextYear, &QToolButton::clicked, this, [this] { stepTo(_focusedDay.addYears(1)); });
    connect(_previousMonth, &QToolButton::clicked, this,
            [this] { stepTo(_focusedDay.addMonths(-1)); });
    connect(_nextMonth, &QToolButton::clicked, this, [this] { stepTo(_focusedDay.addMonths(1)); });
    connect(_yearLabel, &QToolButton::clicked, this, &CalendarWidget::_showYearPicker);
    connect(_yearView, &QToolButton::clicked, this, [this] {
        _state.updateActivity();
        const QDate selected = _state.selectedDate().date();
        emit yearViewRequested(selected.year() == _focusedDay.year() ? selected : _focusedDay);
    });
    connect(_monthLabel, &QToolButton::clicked, this, &CalendarWidget::_showMonthPicker);

    _view->setEntryLookup([this](const QDate &day) { return _state.hasEntryForDay(day); });
    connect(_view, &MonthView::dayTapped, this, &CalendarWidget::_onDaySelected);
    connect(_view, &MonthView::focusRequested, this, &CalendarWidget::_onFocusRequested);
    connect(_view, &MonthView::formatRequested, this, &CalendarWidget::_onFormatChanged);
}

QHBoxLayout *CalendarWidget::setupRow(QToolButton *previous, QToolButton *label,
                                      QToolButton *next) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(kRowInsetX, kRowInsetY, kRowInsetX, kRowInsetY);
    row->setSpacing(0);
    row->addWidget(previous);
    row->addStretch(1);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(next);
    return row;
}

// Three buttons side by side, the current format's checked.
QWidget *CalendarWidget::setupFormatSwitch() {
    _formatSwitch = new QWidget(this);
    _formatSwitch->setObjectName(QStringLiteral("calendarFormatSwitch"));
    auto *row = new QHBoxLayout(_formatSwitch);
    row->setContentsMargins(kRowInsetX, 0, kRowInsetX, kRowInsetY);
    row->setSpacing(4);
    row->addStretch(1);
    // Both arrays and _formatButtons share one index, which showFormat() takes from the numeric
    // value of the CalendarFormat, so a new or reordered format has to change in all of them.
    const char *names[] = {"monthFormatButton", "twoWeeksFormatButton", "weekFormatButton"};
    const CalendarFormat formats[] = {CalendarFormat::Month, CalendarFormat::TwoWeeks,
                                      CalendarFormat::Week};
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = makeButton(names[i]);
        // Auto-exclusion works among buttons with the same parent, and the style sheet reaches
        // these through #calendarFormatSwitch, so they move from the calendar to the switch.
        button->setParent(_formatSwitch);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFont(Theme::pixelFont(font(), kFormatFontPx, QFont::Medium));
        connect(button, &QToolButton::clicked, this,
                [this, format = formats[i]] { _onFormatChanged(format); });
        row->addWidget(button);
        _formatButtons[i] = button;
    }
    row->addStretch(1);
    showFormat();
    return _formatSwitch;
}

// setChecked() does not emit clicked(), so showing a format cannot loop back into
// _onFormatChanged().
void CalendarWidget::showFormat() {
    _formatButtons[static_cast<int>(_calendarFormat)]->setChecked(true);
}

// --- Following the state ----------------------------------------------------------------------

void CalendarWidget::refresh() {
    const bool dark = Ui::isDark(_state);
    // _dark is an empty optional until the first refresh, which differs from both true and false,
    // so the first pass applies a theme whatever it is.
    if (_dark != dark)
        applyTheme(dark);
    const QString language = Ui::languageCode(_state);
    if (language != _language)
        retranslate(language);

    const QDate selected = _state.selectedDate().date();
    if (selected != _lastSelected) {
        // The change counts as seen even if _setUp() then leaves the page alone, so a later
        // unrelated notification does not move it after all.
        _lastSelected = selected;
        _setUp();
    }
    _view->setToday(_state.clock().now().date());
    _view->setSelectedDay(selected);
    _view->refreshMarkers();
    updateAgenda();
}

// Needs the focused day and the format already up to date, as both decide the page. The last day
// is first + rows * 7 - 1: two rows give first + 13, the fourteenth day. In month format the list
// is hidden and is not filled.
void CalendarWidget::updateAgenda() {
    const bool folded = _calendarFormat != CalendarFormat::Month;
    const int rows = rowCount(_focusedDay, _calendarFormat);
    // Folded, the grid keeps the height of its rows and the list takes the rest.
    _view->setMaximumHeight(folded ? MonthView::kWeekdayRowHeight + rows * MonthView::kMaxRowHeight
                                   : QWIDGETSIZE_MAX);
    // The cast holds because setupLayout() installs a QVBoxLayout on this widget. With stretch 0
    // the grid leaves the spare height to the agenda.
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(_view, folded ? 0 : 1);
    _agenda->setVisible(folded);
    if (!folded)
        return;
    const QDate first = pageStart(_focusedDay, _calendarFormat);
    const AppLocalizations &l10n = Ui::l10n(_state);
    _agenda->showDays(_state.entries(), first, first.addDays(qint64(rows) * 7 - 1), _language,
                      l10n.noEntriesFound(), l10n.noContent());
}

void CalendarWidget::applyTheme(bool dark) {
    _dark = dark;
    const Theme::Colors &c = Theme::colors(dark);
    // The border is there in every state and only changes colour on focus, so a button keeps its
    // size when the keyboard reaches it.
    setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent;"
                                 " border: 2px solid transparent; border-radius: 8px;"
                                 " padding: 2px 8px; }"
                                 "QToolButton:hover { background: %2; }"
                                 "QToolButton:focus { border-color: %3; }"
                                 "QToolButton:disabled { color: %4; }"
                                 "#calendarFormatSwitch QToolButton { padding: 2px 10px;"
                                 " border-radius: 14px; }"
                                 "#calendarFormatSwitch QToolButton:checked { background: %5;"
                                 " color: %6; }")
                      .arg(Theme::css(c.foreground), Theme::css(c.button),
                           Theme::css(c.focusedBorder), Theme::css(c.fieldBorder),
                           Theme::css(c.primary), Theme::css(c.onPrimary)));
    _previousYear->setIcon(PaintedIcons::chevron(c.foreground, false));
    _previousMonth->setIcon(PaintedIcons::chevron(c.foreground, false));
    _nextYear->setIcon(PaintedIcons::chevron(c.foreground, true));
    _nextMonth->setIcon(PaintedIcons::chevron(c.foreground, true));
    _yearView->setIcon(PaintedIcons::yearGrid(c.foreground));
    _view->setLook(themedLook(dark));
    _agenda->setColors(c.foreground, c.dimmedText, c.button);
}

MonthView::Look CalendarWidget::themedLook(bool dark) {
    const Theme::Colors &c = Theme::colors(dark);
    MonthView::Look look;
    look.text = c.foreground;
    look.weekendText = c.hint;
    // Days of the neighbouring months are dimmed but still tappable: they must read.
    look.outsideText = c.dimmedText;
    look.disabledText = withAlpha(c.foreground, 0.3);
    // The circles are solid, so the number on each is chosen for the colour it really sits on.
    look.today = Theme::over(withAlpha(c.primary, 0.5), c.pageBackground);
    look.selected = kSelectedOrange;
    look.onToday = Theme::readableOn(look.today);
    look.onSelected = Theme::readableOn(look.selected);
    look.marker = QColor::fromRgb(Theme::kPrimary);
    look.focusRing = c.focusedBorder;
    return look;
}

void CalendarWidget::retranslate(const QString &language) {
    // Stored first, because updateHeader() and updateAgenda() below read _language.
    _language = language;
    const AppLocalizations &l10n = Ui::l10n(_state);
    const std::pair<QToolButton *, QString> tips[] = {
        {_previousYear, l10n.previousYearTooltip()},
        {_nextYear, l10n.nextYearTooltip()},
        {_previousMonth, l10n.previousMonthTooltip()},
        {_nextMonth, l10n.nextMonthTooltip()},
    };
    for (const auto &[button, text] : tips) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
    // Named by the year and month they show; what pressing them does is their description.
    _yearLabel->setAccessibleDescription(l10n.selectYearTitle());
    _monthLabel->setAccessibleDescription(l10n.selectMonthTitle());
    _yearView->setToolTip(l10n.yearAtAGlanceTitle());
    _yearView->setAccessibleName(l10n.yearAtAGlanceTitle());
    _view->setAccessibleName(l10n.calendarDaysName());
    _view->setTexts(l10n);
    _formatSwitch->setAccessibleName(ViewTexts::calendarView(l10n));
    _formatButtons[0]->setText(ViewTexts::monthFormat(l10n));
    _formatButtons[1]->setText(ViewTexts::twoWeeksFormat(l10n));
    _formatButtons[2]->setText(ViewTexts::weekFormat(l10n));

    QStringList weekdays{DateFormats::weekdayShort(7, language)}; // Sunday first
    for (int day = 1; day <= 6; ++day)
        weekdays << DateFormats::weekdayShort(day, language);
    _view->setWeekdayNames(weekdays);
    updateHeader();
    updateAgenda();
}

// Today's mark moves at midnight even when nothing else happens.
void CalendarWidget::scheduleMidnight() {
    // The extra 500 ms put the firing just past midnight, when the date has changed: at 23:59:50
    // the delay is 10,500 ms. The lower bound of one second prevents a tight loop of firings. The
    // upper bound of 24 hours can cut a 25-hour day short; the timer then fires early, refreshes
    // and is armed again.
    const QDateTime now = _state.clock().now();
    const qint64 untilMidnight = now.msecsTo(now.date().addDays(1).startOfDay());
    _midnightTimer.start(int(std::clamp<qint64>(untilMidnight + 500, 1000, 86'400'000)));
}

// Moves the focused day to the state's selected day, with two exceptions: while a tap is being
// handled, and when the selection is today but another month is on show. With today 10 May and
// March open, selecting 10 May leaves March on show; selecting 3 February opens February.
void CalendarWidget::_setUp() {
    if (_isUserSelectingDate || _pendingSelectedDate)
        return;
    const QDate selected = _state.selectedDate().date();
    const QDate focused = _focusedDay;
    const QDate today = _state.clock().now().date();
    if (selected == focused)
        return;
    // Today became the selected day (a fresh start, the jump to today) while the user looks at
    // another month: stay on that month.
    const bool otherMonthThanToday =
        focused.year() != today.year() || focused.month() != today.month();
    if (selected == today && focused != today && otherMonthThanToday)
        return;
    setFocusedDay(selected);
}

// --- What the user does -----------------------------------------------------------------------

void CalendarWidget::_onDaySelected(const QDate &day) {
    const QDate current = _state.selectedDate().date();
    // Both flags go up before the handler runs, as it may change the state and bring notifications
    // back here.
    _isUserSelectingDate = true;
    _pendingSelectedDate = day;
    if (day == current) {
        _clearSelectionFlags();
        return;
    }
    setFocusedDay(day);
    // The handler is the owner's code and may delete this calendar, so no member is touched
    // afterwards unless the pointer is still set.
    QPointer<CalendarWidget> self(this);
    // An exception must not pass through Qt's signal delivery, so it stops here. The flags then
    // drop at once, without the settle time, and the calendar follows the state again.
    try {
        if (_onDateSelected)
            _onDateSelected(day);
    } catch (const std::exception &e) {
        PWARN() << "Date selection failed: " << errorText(e);
        if (self)
            _clearSelectionFlags();
        return;
    } catch (...) {
        PWARN() << "Date selection failed";
        if (self)
            _clearSelectionFlags();
        return;
    }
    // The flags stay up for kSettleMs after the handler returns, so a refresh it queued on the
    // zero-delay timer still finds them set.
    if (self)
        _settleTimer.start();
}

void CalendarWidget::_clearSelectionFlags() {
    // A call that comes before the timeout must also cancel it, or the old timer could clear the
    // flags of a later tap too soon.
    _settleTimer.stop();
    _isUserSelectingDate = false;
    _pendingSelectedDate.reset();
}

void CalendarWidget::_onPageChanged(const QDate &focusedDay) {
    if (_isUserSelectingDate) {
        const QString pending =
            _pendingSelectedDate ? Day::toText(_pendingSelectedDate->startOfDay()) : QString();
        PLOG() << "📄 onPageChanged IGNORED: User is selecting a date, "
                  "_isUserSelectingDate=true, _pendingSelectedDate="
               << pending;
        return;
    }
    _state.updateActivity();
    // stepTo() has moved the focused day before it calls here, so for it only the activity counts;
    // a request from the grid still needs the move.
    if (focusedDay != _focusedDay)
        setFocusedDay(focusedDay);
}

void CalendarWidget::_onFormatChanged(CalendarFormat format) {
    _state.updateActivity();
    if (format == _calendarFormat)
        return;
    // The format must be stored before the calls below, which read it. showFormat() is needed for
    // a drag over the grid, where no button was clicked. The focused day stays, so the header
    // needs no update.
    _calendarFormat = format;
    showFormat();
    _view->setPage(_focusedDay, _calendarFormat);
    updateAgenda();
}

void CalendarWidget::_onFocusRequested(const QDate &day) {
    // A move within the page goes straight through, even during a date switch. A move to another
    // page takes the guarded way and is dropped while a switch is in progress.
    if (samePage(day, _focusedDay, _calendarFormat))
        setFocusedDay(day);
    else
        _onPageChanged(day);
}

void CalendarWidget::stepTo(const QDate &day) {
    const QDate target = clampToSpan(day);
    // Compared before setFocusedDay(), which overwrites the day it is compared with.
    const bool newPage = !samePage(target, _focusedDay, _calendarFormat);
    setFocusedDay(target);
    // The grid follows to the new page: that counts as a page change (activity), which a
    // date switch in progress ignores as it ignores every other.
    if (newPage)
        _onPageChanged(target);
}

// After construction this is the one place that writes _focusedDay, which keeps the grid, header
// and agenda in step with it. Clamping comes first so that all three get the same day.
void CalendarWidget::setFocusedDay(const QDate &day) {
    _focusedDay = clampToSpan(day);
    _view->setPage(_focusedDay, _calendarFormat);
    updateHeader();
    updateAgenda();
}

void CalendarWidget::updateHeader() {
    const int year = _focusedDay.year();
    const int month = _focusedDay.month();
    _yearLabel->setText(QString::number(year));
    _monthLabel->setText(DateFormats::monthName(month, _language));
    // The arrows stop where the span does: no page before January 1900 or after January 2100.
    _previousYear->setEnabled(monthInSpan(year - 1, month));
    // The year arrows test the same month a year away. From February 2099 this one is off, as
    // February 2100 lies past the end, while the next-month arrow still works.
    _nextYear->setEnabled(monthInSpan(year + 1, month));
    const QDate previous = firstOfMonth(_focusedDay, -1);
    const QDate next = firstOfMonth(_focusedDay, 1);
    _previousMonth->setEnabled(monthInSpan(previous.year(), previous.month()));
    _nextMonth->setEnabled(monthInSpan(next.year(), next.month()));
}

void CalendarWidget::_showYearPicker() {
    // The picker is a child of the calendar. open() returns at once, and the chosen date arrives
    // later through selected() in stepTo(), which clamps a date outside the span.
    auto *picker = new YearPicker(_focusedDay, _state.clock().now().date().year(), Ui::l10n(_state),
                                  Theme::colors(Ui::isDark(_state)), this);
    connect(picker, &PickerDialog::selected, this, &CalendarWidget::stepTo);
    picker->open();
}

void CalendarWidget::_showMonthPicker() {
    auto *picker = new MonthPicker(_focusedDay, _language, Ui::l10n(_state),
                                   Theme::colors(Ui::isDark(_state)), this);
    connect(picker, &PickerDialog::selected, this, &CalendarWidget::stepTo);
    picker->open();
}
