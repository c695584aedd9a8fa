/*
 * Works out which days a calendar page covers and where paging leads, from nothing but the dates
 * passed in. Weeks are the common unit: weekStart finds a Sunday, pageStart builds on it for the
 * three formats, and samePage compares the results except for months.
 */
#include "widgets/calendar/CalendarPages.h"

#include <algorithm>

namespace CalendarPages {

QDate clampToSpan(const QDate &day) {
    return std::clamp(day, kFirstDay, kLastDay);
}

QDate withYearMonth(const QDate &day, int year, int month) {
    // The month has to be 1 to 12: the length of an invalid month is 0, which gives no valid day.
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day.day(), first.daysInMonth()));
}

bool monthInSpan(int year, int month) {
    // Numbers months in one unbroken row, so the comparison works across years: December 1900 is
    // 22812 and January 1901 is 22813.
    const int index = year * 12 + month;
    return index >= kFirstDay.year() * 12 + kFirstDay.month() &&
           index <= kLastDay.year() * 12 + kLastDay.month();
}

QDate weekStart(const QDate &day) {
    // Qt counts Monday 1 to Sunday 7; Sunday is the first day of our weeks.
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDate pageStart(const QDate &focus, CalendarFormat format) {
    switch (format) {
    case CalendarFormat::Month:
        return weekStart(QDate(focus.year(), focus.month(), 1));
    case CalendarFormat::TwoWeeks: {
        // The origin is Sunday, 31 December 1899. For 24 January 1900 the week starts 3 weeks
        // later, which is block 1, so the page starts on 14 January.
        const QDate origin = weekStart(kFirstDay);
        const qint64 weeks = origin.daysTo(weekStart(focus)) / 7;
        // Floor division, so a day before the origin still lands on the block that holds it.
        const qint64 block = weeks >= 0 ? weeks / 2 : (weeks - 1) / 2;
        return origin.addDays(block * 14);
    }
    case CalendarFormat::Week:
        break;
    }
    return weekStart(focus);
}

int rowCount(const QDate &focus, CalendarFormat format) {
    switch (format) {
    case CalendarFormat::Month: {
        const QDate first(focus.year(), focus.month(), 1);
        const int lead = first.dayOfWeek() % 7;
        // Adding 6 rounds up to whole weeks: 31 days from a Saturday give (6 + 31 + 6) / 7 = 6
        // rows, 28 days from a Sunday give 4.
        return (lead + first.daysInMonth() + 6) / 7;
    }
    case CalendarFormat::TwoWeeks:
        return 2;
    case CalendarFormat::Week:
        break;
    }
    return 1;
}

bool samePage(const QDate &a, const QDate &b, CalendarFormat format) {
    if (format == CalendarFormat::Month)
        return a.year() == b.year() && a.month() == b.month();
    return pageStart(a, format) == pageStart(b, format);
}

QDate stepPage(const QDate &focus, CalendarFormat format, int direction) {
    QDate next;
    switch (format) {
    case CalendarFormat::Month:
        next = focus.addMonths(direction); // keeps the day number, or the month's last day
        break;
    case CalendarFormat::TwoWeeks:
        next = focus.addDays(14LL * direction);
        break;
    case CalendarFormat::Week:
        next = focus.addDays(7LL * direction);
        break;
    }
    // A step past the end can still reach a new page: a month after 20 December 2099 becomes 1
    // January 2100.
    return clampToSpan(next);
}

CalendarFormat stepFormat(CalendarFormat format, int direction) {
    // Relies on the order in which the enum lists its formats.
    const int index =
        std::clamp(int(format) + direction, int(CalendarFormat::Month), int(CalendarFormat::Week));
    return CalendarFormat(index);
}

} // namespace CalendarPages
