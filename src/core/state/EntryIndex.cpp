/*
 * Keeps the list of summaries, the summaries by day and the rows by day in step as the diary is
 * read, saved to and deleted from. A summary is held both in the list and under its day, so put()
 * and remove() change both together. Rows are kept apart from summaries because a day can have a
 * row that cannot be read and so has no summary.
 */
#include "state/EntryIndex.h"

#include "models/Day.h"

#include <algorithm>

void EntryIndex::set(DiaryLoader::Result &&loaded) {
    _entries = std::move(loaded.entries);
    _rowsByDay = std::move(loaded.rowsByDay);
    _readAhead = std::move(loaded.openDayEntries);
    _byDay.clear();
    _earliestYear = INT_MAX;
    for (const EntrySummary &e : std::as_const(_entries))
        addToDay(e);
    _loaded = true;
}

void EntryIndex::clear() {
    _entries.clear();
    _rowsByDay.clear();
    _readAhead.clear();
    _byDay.clear();
    _earliestYear = INT_MAX;
    _loaded = false;
}

void EntryIndex::addToDay(const EntrySummary &summary) {
    _byDay[summary.day()].append(summary);
    _earliestYear = std::min(_earliestYear, summary.day().year());
}

void EntryIndex::removeFromDay(qint64 id, const QDate &day) {
    const auto listed = _byDay.find(day);
    if (listed == _byDay.end())
        return;
    listed->removeIf([id](const EntrySummary &e) { return e.id() == id; });
    // The empty list must go too: hasEntryForDay() and writtenDays() look only at which days have
    // a key.
    if (listed->isEmpty())
        _byDay.erase(listed);
}

// The pointer leads into the hash itself, so it holds only until the index next changes.
const QList<EntrySummary> *EntryIndex::entriesOn(const QDate &day) const {
    const auto listed = _byDay.constFind(day);
    return listed == _byDay.cend() ? nullptr : &*listed;
}

const DiaryLoader::Row *EntryIndex::newestRowOf(const QDate &day) const {
    const auto rows = _rowsByDay.constFind(day);
    return rows == _rowsByDay.cend() ? nullptr : DiaryLoader::newestOf(*rows);
}

std::optional<DiaryEntry> EntryIndex::takeReadAhead(qint64 id) {
    const auto found = _readAhead.find(id);
    if (found == _readAhead.end())
        return std::nullopt;
    DiaryEntry entry = *found;
    _readAhead.erase(found);
    return entry;
}

EntrySummary EntryIndex::put(const DiaryEntry &stored, std::optional<qint64> replacedId,
                             const EntrySummary &texts) {
    _readAhead.remove(*stored.id());
    if (replacedId)
        remove(*replacedId, stored.day());
    EntrySummary summary(*stored.id(), stored.day(), stored.date().time(), texts.title(),
                         texts.preview(), texts.searchText());
    const auto same = std::find_if(_entries.begin(), _entries.end(),
                                   [&](const EntrySummary &e) { return e.id() == stored.id(); });
    // The old day is read before the summary is overwritten. An entry moved from 3 May to 4 May
    // would otherwise stay listed under 3 May as well.
    if (same != _entries.end()) {
        removeFromDay(*stored.id(), same->day());
        *same = summary;
    } else {
        _entries.prepend(summary);
    }
    addToDay(summary);
    QList<DiaryLoader::Row> &rows = _rowsByDay[stored.day()];
    // An update finds its id here and leaves the row as it is; only a new id adds one.
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const DiaryLoader::Row &r) { return r.id == *stored.id(); }))
        rows.append({*stored.id(), Day::toIso(stored.createdAt()).toUtf8(), true});
    return summary;
}

// The list is searched by id alone, but the tables by day only under `day`, which must therefore
// be the day the entry is listed under.
void EntryIndex::remove(qint64 id, const QDate &day) {
    _readAhead.remove(id);
    _entries.removeIf([id](const EntrySummary &e) { return e.id() == id; });
    removeFromDay(id, day);
    if (const auto rows = _rowsByDay.find(day); rows != _rowsByDay.end()) {
        rows->removeIf([id](const DiaryLoader::Row &r) { return r.id == id; });
        if (rows->isEmpty())
            _rowsByDay.erase(rows);
    }
}
