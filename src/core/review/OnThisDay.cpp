/*
 * Finds entries from the same calendar day in earlier years: daysBefore() lists the dates, and
 * entries() looks each one up in the index.
 */
#include "review/OnThisDay.h"

#include "state/EntryIndex.h"

#include <algorithm>

namespace OnThisDay {

QList<QDate> daysBefore(const QDate &day, int earliestYear) {
    QList<QDate> days;
    if (!day.isValid())
        return days;
    // For 2023-02-28 back to 2020 the result is 2022-02-28, 2021-02-28, 2020-02-29, 2020-02-28.
    const bool leapDayMissing =
        day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year());
    for (int year = day.year() - 1; year >= earliestYear; --year) {
        if (leapDayMissing && QDate::isLeapYear(year))
            days.append(QDate(year, 2, 29));
        // February 29 of a year without one is no day at all.
        const QDate same(year, day.month(), day.day());
        if (same.isValid())
            days.append(same);
    }
    return days;
}

QList<EntrySummary> entries(const EntryIndex &index, const QDate &day) {
    QList<EntrySummary> found;
    for (const QDate &earlier : daysBefore(day, index.earliestYear())) {
        const QList<EntrySummary> *written = index.entriesOn(earlier);
        if (!written)
            continue;
        const qsizetype first = found.size();
        found.append(*written);
        // Sorts just the day appended last; the years are already in order.
        std::sort(found.begin() + first, found.end(), &EntrySummary::newerFirst);
    }
    return found;
}

} // namespace OnThisDay
