#pragma once

#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "storage/DiaryLoader.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <climits>
#include <optional>

// What the running program knows of the open diary without reading it again: the summary of
// every readable entry, each day's rows (to open a day by its newest row without a scan of the
// file), each day's summaries (the calendar asks for 42 days at every redraw, "On this day" and
// the year view for a day of each year), and the entries read ahead for the day that opens
// first. Kept current by every save and delete;
// emptied by a lock and a change of folder.
class EntryIndex {
public:
    // Takes what a read of the whole diary gave.
    void set(DiaryLoader::Result &&loaded);
    // Forgets everything: nothing known, not even that the diary was read.
    void clear();
    // The diary has been read since the last clear().
    bool isLoaded() const { return _loaded; }

    // The stored entries that could be read, newest day first (an entry stored later in this
    // run goes to the front whatever its day).
    const QList<EntrySummary> &entries() const { return _entries; }
    bool hasEntryForDay(const QDate &day) const { return _byDay.contains(day); }
    // The readable entries of one day (in no particular order); none when it has none.
    const QList<EntrySummary> *entriesOn(const QDate &day) const;
    // Every day that has a readable entry, in no particular order.
    QList<QDate> writtenDays() const { return _byDay.keys(); }
    // No day with an entry lies before this year (it may be earlier than the earliest such day
    // once entries were deleted); INT_MAX while there are none.
    int earliestYear() const { return _earliestYear; }
    // The row that stands for the day (its newest, readable or not); none when it has none.
    const DiaryLoader::Row *newestRowOf(const QDate &day) const;

    // The read-ahead copy of a row, given once: a copy kept longer could come back over text
    // typed and stored since.
    std::optional<DiaryEntry> takeReadAhead(qint64 id);
    void dropReadAhead() { _readAhead.clear(); }

    // A row was stored: `texts` is its summary as worked out for the save. When it was stored
    // as a new row in place of `replacedId` (a row not in this file), that one goes. Gives the
    // summary now listed for it.
    EntrySummary put(const DiaryEntry &stored, std::optional<qint64> replacedId,
                     const EntrySummary &texts);
    void remove(qint64 id, const QDate &day);

private:
    QList<EntrySummary> _entries;
    void addToDay(const EntrySummary &summary);
    void removeFromDay(qint64 id, const QDate &day);

    QHash<QDate, QList<EntrySummary>> _byDay;
    QHash<QDate, QList<DiaryLoader::Row>> _rowsByDay;
    QHash<qint64, DiaryEntry> _readAhead;
    int _earliestYear = INT_MAX;
    bool _loaded = false;
};
