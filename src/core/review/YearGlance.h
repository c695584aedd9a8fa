#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <array>

class EntryIndex;

// A year of the diary at a glance: how much was written on each of its days, how many entries
// each month has, and the runs of days written. Worked out from the index's summaries, never
// from the diary file.
namespace YearGlance {

struct Streaks {
    // The run of days written that ends today, or yesterday while today is still unwritten
    // (the day is not over: the run is not broken yet).
    int current = 0;
    // The longest run of days written up to today, in the whole diary.
    int longest = 0;
};

// `days` in any order, repeats allowed; days after `today` are not counted.
Streaks streaksOf(QList<QDate> days, const QDate &today);

// The shade of a day in the year view, from 0 (nothing written) to kLevels - 1. A day with an
// entry is never 0, even if the entry is only a picture.
inline constexpr int kLevels = 5;
int levelOf(bool hasEntry, qsizetype characters);

// Characters in an entry's text as the index keeps it (UTF-8): code points that are not white
// space.
qsizetype charactersIn(QByteArrayView utf8);

struct Year {
    int year = 0;
    // One per day of the year, January 1 first: the characters written that day, or -1 when
    // the day has no entry.
    QList<qsizetype> written;
    std::array<int, 12> entriesPerMonth{};
    Streaks streaks;

    bool hasEntry(const QDate &day) const { return amountOn(day) >= 0; }
    // -1 for a day without an entry or outside the year.
    qsizetype amountOn(const QDate &day) const;
};

Year of(const EntryIndex &index, int year, const QDate &today);

} // namespace YearGlance
