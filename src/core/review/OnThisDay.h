#pragma once

#include "models/EntrySummary.h"

#include <QDate>
#include <QList>

class EntryIndex;

// What was written on the same day of earlier years, for the day that is open. Read from the
// index's days (one lookup per earlier year), never from the diary file.
namespace OnThisDay {

// The days of earlier years whose entries show on `day`, newest first: the same month and day
// of each year from the year before `day`'s back to `earliestYear`. On February 28 of a year
// without a 29th, the 29ths of earlier leap years show too (just before their year's 28th), so
// that they come round every year rather than every fourth.
QList<QDate> daysBefore(const QDate &day, int earliestYear);

// The entries of those days, newest first.
QList<EntrySummary> entries(const EntryIndex &index, const QDate &day);

} // namespace OnThisDay
