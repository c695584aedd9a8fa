#include "state/EntryIndex.h"

#include "models/Day.h"

#include <algorithm>

void EntryIndex::set(DiaryLoader::Result &&loaded) {
    _entries = std::move(loaded.entries);
    _rowsByDay = std::move(loaded.rowsByDay);
    _readAhead = std::move(loaded.openDayEntries);
    _perDay.clear();
    for (const EntrySummary &e : std::as_const(_entries))
        ++_perDay[e.day()];
    _loaded = true;
}

void EntryIndex::clear() {
    _entries.clear();
    _rowsByDay.clear();
    _readAhead.clear();
    _perDay.clear();
    _loaded = false;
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
    if (same != _entries.end()) {
        *same = summary;
    } else {
        _entries.prepend(summary);
        ++_perDay[stored.day()];
    }
    QList<DiaryLoader::Row> &rows = _rowsByDay[stored.day()];
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const DiaryLoader::Row &r) { return r.id == *stored.id(); }))
        rows.append({*stored.id(), Day::toIso(stored.createdAt()).toUtf8(), true});
    return summary;
}

void EntryIndex::remove(qint64 id, const QDate &day) {
    _readAhead.remove(id);
    const qsizetype before = _entries.size();
    _entries.removeIf([id](const EntrySummary &e) { return e.id() == id; });
    if (_entries.size() != before) {
        const auto count = _perDay.find(day);
        if (count != _perDay.end() && --count.value() <= 0)
            _perDay.erase(count);
    }
    if (const auto rows = _rowsByDay.find(day); rows != _rowsByDay.end()) {
        rows->removeIf([id](const DiaryLoader::Row &r) { return r.id == id; });
        if (rows->isEmpty())
            _rowsByDay.erase(rows);
    }
}
