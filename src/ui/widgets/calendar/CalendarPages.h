#pragma once

#include <QDate>

// The calendar's formats and the pages each one shows. A page is a run of whole weeks, Sunday
// first: the weeks of one month, a block of two weeks, or one week. Pure date arithmetic, so the
// grid, the calendar around it and the tests agree on what "the same page" means.
enum class CalendarFormat { Month, TwoWeeks, Week };

namespace CalendarPages {

// The span of days that can be shown and chosen.
inline const QDate kFirstDay(1900, 1, 1);
inline const QDate kLastDay(2100, 1, 1);

inline bool inSpan(const QDate &day) {
    return day.isValid() && day >= kFirstDay && day <= kLastDay;
}
QDate clampToSpan(const QDate &day);

// The day with the given year and month and the day number of `day`, or the month's last day
// when that number does not exist there (31 January -> 28 or 29 February).
QDate withYearMonth(const QDate &day, int year, int month);

// Whether a month (1..12) of a year has a day in the span: January 1900 to January 2100.
bool monthInSpan(int year, int month);

// The Sunday on or before the day.
QDate weekStart(const QDate &day);

// The first day shown by the page that holds `focus`, and its number of week rows.
// Two-week blocks lie on a fixed grid counted from the week of the span's first day, so that
// paging and moving the focus see the same blocks.
QDate pageStart(const QDate &focus, CalendarFormat format);
int rowCount(const QDate &focus, CalendarFormat format);
bool samePage(const QDate &a, const QDate &b, CalendarFormat format);

// The focused day of the next (direction 1) or previous (-1) page, kept in the span; equal to
// `focus`'s page when there is no page that way.
QDate stepPage(const QDate &focus, CalendarFormat format, int direction);

// One step along month -> two weeks -> week (direction 1) or back (-1), stopping at the ends.
CalendarFormat stepFormat(CalendarFormat format, int direction);

} // namespace CalendarPages
