/*
 * Builds the year dialog around a YearView and feeds it from the application state. The
 * constructor makes the widgets, gives them colours and texts and then loads the year, in that
 * order, since the later steps use the widgets the first one makes. An arrow click goes through
 * showYear() and a state change through a queued call, and both end in reload(), which reads the
 * year in _year and refreshes the view, the labels and the arrows. A day activated in the view is
 * passed on through daySelected() before the dialog accepts.
 */
#include "widgets/calendar/YearDialog.h"

#include "app/Theme.h"
#include "app/UiContext.h"
#include "l10n/DateFormats.h"
#include "widgets/PaintedIcons.h"
#include "widgets/calendar/CalendarPages.h"
#include "widgets/calendar/YearView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kPadding = 24;
constexpr int kYearFontPx = 22;
} // namespace

YearDialog::YearDialog(AppState &state, const QDate &day, QWidget *parent)
    : QDialog(parent), _state(state), _year(day.year()) {
    setObjectName(QStringLiteral("yearDialog"));
    // The dialog deletes itself once accept() or reject() has closed it, so a pointer to it must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent there is no window to be modal to, so the whole application is blocked
    // instead.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setupLayout();
    applyLook();
    reload();
    // Comes after reload(), because the view moves a day into the year it holds; that year has to
    // be the one of `day` by now.
    _view->setCurrentDay(day);
    _view->setFocus(Qt::OtherFocusReason);

    connect(_view, &YearView::dayActivated, this, [this](const QDate &chosen) {
        emit daySelected(chosen);
        accept();
    });
    connect(&_state, &AppState::changed, this, [this] {
        // Locked, the index is gone; what the view holds of it goes with the dialog.
        if (_state.isLocked() || !_state.holdsKey()) {
            reject();
            return;
        }
        // Several changes before the event loop runs again lead to one reload: of three in a row,
        // the first sets the flag and queues the call, the other two return here.
        if (_reloadQueued)
            return;
        _reloadQueued = true;
        QMetaObject::invokeMethod(this, &YearDialog::reload, Qt::QueuedConnection);
    });
}

// The widgets are made without a parent; adding the layouts to `column`, which belongs to the
// dialog, hands them over to it.
void YearDialog::setupLayout() {
    _previous = new QToolButton;
    _previous->setObjectName(QStringLiteral("previousYearButton"));
    _next = new QToolButton;
    _next->setObjectName(QStringLiteral("nextYearButton"));
    for (QToolButton *arrow : {_previous, _next}) {
        arrow->setAutoRaise(true);
        arrow->setIconSize(QSize(24, 24));
        arrow->setCursor(Qt::PointingHandCursor);
    }
    _yearLabel = new QLabel;
    _yearLabel->setObjectName(QStringLiteral("yearLabel"));
    _yearLabel->setFont(Theme::pixelFont(font(), kYearFontPx, QFont::Bold));
    _yearLabel->setAlignment(Qt::AlignCenter);
    connect(_previous, &QToolButton::clicked, this, [this] { showYear(_year - 1); });
    connect(_next, &QToolButton::clicked, this, [this] { showYear(_year + 1); });

    auto *header = new QHBoxLayout;
    header->addWidget(_previous);
    header->addStretch(1);
    header->addWidget(_yearLabel);
    header->addStretch(1);
    header->addWidget(_next);

    _currentStreak = new QLabel;
    _currentStreak->setObjectName(QStringLiteral("currentStreak"));
    _longestStreak = new QLabel;
    _longestStreak->setObjectName(QStringLiteral("longestStreak"));
    auto *streaks = new QHBoxLayout;
    streaks->setSpacing(24);
    streaks->addWidget(_currentStreak);
    streaks->addWidget(_longestStreak);
    streaks->addStretch(1);

    _view = new YearView;
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    column->addLayout(header);
    column->addLayout(streaks);
    column->addWidget(_view);
    column->addWidget(buttons);
    // Keeps the dialog at its size hint, so it follows the view when longer month names widen it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void YearDialog::applyLook() {
    const bool dark = Ui::isDark(_state);
    const Theme::Colors &c = Theme::colors(dark);
    const AppLocalizations &l10n = Ui::l10n(_state);
    const QString language = Ui::languageCode(_state);

    QPalette surface = palette();
    surface.setColor(QPalette::Window, c.pageBackground);
    surface.setColor(QPalette::WindowText, c.foreground);
    setPalette(surface);
    setAutoFillBackground(true);

    setWindowTitle(l10n.yearAtAGlanceTitle());
    _previous->setIcon(PaintedIcons::chevron(c.foreground, false));
    _next->setIcon(PaintedIcons::chevron(c.foreground, true));
    // The arrows show only an icon, so the tooltip's text also serves as the name a screen reader
    // speaks.
    _previous->setToolTip(l10n.previousYearTooltip());
    _previous->setAccessibleName(l10n.previousYearTooltip());
    _next->setToolTip(l10n.nextYearTooltip());
    _next->setAccessibleName(l10n.nextYearTooltip());
    if (auto *close = findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close))
        close->setText(l10n.closeButton());

    _view->setLook(YearView::themedLook(dark));
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << DateFormats::monthName(month, language);
    _view->setMonthNames(months);
    _view->setAccessibleName(l10n.yearAtAGlanceTitle());
    // The describer keeps a reference to the localizations, which therefore have to outlive the
    // view.
    _view->setDescriber([&l10n](const QDate &day, qsizetype characters) {
        return l10n.yearDayDescription(day, characters);
    });
}

// A year that the span covers only in part still opens, as long as its January or its December is
// inside.
void YearDialog::showYear(int year) {
    if (!CalendarPages::monthInSpan(year, 1) && !CalendarPages::monthInSpan(year, 12))
        return;
    // Taken before reload(), since setYear() puts the current day on the first of its month when
    // the year changes.
    const QDate current = _view->currentDay();
    _year = year;
    reload();
    const int month = current.isValid() ? current.month() : 1;
    const int day = current.isValid() ? current.day() : 1;
    // The day is cut to the month's length: from 29 February 2024 to 2023 it becomes min(29, 28),
    // the 28th.
    _view->setCurrentDay(QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth())));
}

void YearDialog::reload() {
    // Cleared first, so that a change arriving from here on queues a new reload.
    _reloadQueued = false;
    const AppLocalizations &l10n = Ui::l10n(_state);
    const YearGlance::Year year = _state.yearAtAGlance(_year);
    _view->setYear(year, _state.clock().now().date());
    _yearLabel->setText(QString::number(_year));
    _currentStreak->setText(l10n.currentStreak(year.streaks.current));
    _longestStreak->setText(l10n.longestStreak(year.streaks.longest));
    // Each arrow looks at the neighbour's nearest month: in 2024 these are December 2023 and
    // January 2025. showYear() accepts a year if either end is in the span, so an enabled arrow
    // leads somewhere.
    _previous->setEnabled(CalendarPages::monthInSpan(_year - 1, 12));
    _next->setEnabled(CalendarPages::monthInSpan(_year + 1, 1));
}
