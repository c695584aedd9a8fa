// The entry operations of the application state: the list, opening a day, saving, deleting.

#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "content/ContentDocument.h"
#include "l10n/AppLocalizations.h"
#include "models/Day.h"
#include "services/SettingsService.h"

void AppState::_loadEntries() {
    try {
        if (!_store) {
            PLOG() << "Could not load entries: the diary is locked";
            return;
        }
        _index.set(DiaryLoader::load(_store->path(), _store->masterKey(), _selectedDate.date(),
                                     _store->tags()));
    } catch (const std::exception &e) {
        PWARN() << "Could not load entries: " << errorText(e);
        return;
    }
    PLOG() << "Loaded " << _index.entries().size() << " entries from database";
    notify();
}

DiaryEntry AppState::newEmptyEntry(const QDateTime &day) const {
    const QDateTime now = clock().now();
    return DiaryEntry(std::nullopt, day, QString(), QString(), now, now);
}

std::optional<DiaryEntry> AppState::readDay(const QDate &day) {
    // Before the diary has been read (nothing is open yet), the file itself is asked.
    if (!_index.isLoaded())
        return _store ? _store->getEntryByDate(day.startOfDay()) : std::nullopt;
    // The newest row stands for the day; when it cannot be read the day opens empty, and what
    // is typed there becomes a row of its own rather than overwrite an older one.
    const DiaryLoader::Row *newest = _index.newestRowOf(day);
    if (newest && !newest->readable)
        _openDayUnreadable = true;
    if (!newest || !newest->readable)
        return std::nullopt;
    if (auto readAhead = _index.takeReadAhead(newest->id))
        return readAhead;
    return store().getEntryById(newest->id);
}

bool AppState::loadEntryForDate(const QDateTime &date) {
    const QDateTime day = Day::normalize(date);
    const bool alreadyOpen = _currentEntry && Day::isSameDay(_currentEntry->date(), day);
    // A day never changes while the open one holds text that is not stored: it is stored (or
    // deleted, when emptied) first, and when that fails the open day stays, text and all, with
    // the error the save reported.
    if (!alreadyOpen && _currentEntry && _currentChanged &&
        saveBeforeDateSwitch() == SaveResult::Failed) {
        notify();
        return false;
    }
    const bool sameSelected = Day::normalize(_selectedDate) == day;
    if (!sameSelected)
        _setLoading(true);
    _selectedDate = day;
    if (alreadyOpen) {
        // The read-ahead only ever serves the first opening after a read of the diary: a copy
        // kept longer would come back over whatever was typed and stored since.
        _index.dropReadAhead();
        _isLoading = false;
        notify();
        return true;
    }
    PLOG() << "Loading entry for date: " << Day::toText(day)
           << " (normalized from: " << Day::toText(date) << ")";
    PLOG() << "Current entries in memory: " << _index.entries().size();
    _openDayUnreadable = false;
    try {
        if (auto stored = readDay(day.date())) {
            setOpenEntry(std::move(*stored));
        } else {
            setOpenEntry(newEmptyEntry(day));
            PLOG() << "Created new empty entry for date: " << Day::toText(day);
        }
    } catch (const std::exception &e) {
        PWARN() << "Could not read the entry of " << Day::toText(day) << ": " << errorText(e);
    }
    _index.dropReadAhead();
    _isLoading = false;
    notify();
    if (_openDayUnreadable)
        reportError(l10n().dayUnreadable());
    return true;
}

void AppState::setOpenEntry(std::optional<DiaryEntry> entry) {
    if (!entry)
        _openDayUnreadable = false;
    _currentEntry = std::move(entry);
    _currentChanged = false;
    ++_openGeneration;
}

bool AppState::_hasContent(const DiaryEntry &entry) const {
    return Content::hasContent(entry.title(), entry.content());
}

AppState::SaveResult AppState::storeCurrentEntry(bool silent) {
    if (!_currentEntry)
        return SaveResult::Nothing;
    // Stored and unchanged since: writing it again would only give the row a new IV and a new
    // update time, and make backup and sync tools copy the file for nothing.
    if (_currentEntry->id() && !_currentChanged)
        return SaveResult::Nothing;
    if (!_hasContent(*_currentEntry)) {
        if (_currentEntry->id())
            return deleteCurrentEntry() ? SaveResult::Deleted : SaveResult::Failed;
        return SaveResult::Nothing;
    }
    PLOG() << (silent ? "Silent saving" : "Saving")
           << " entry for date: " << Day::toText(_currentEntry->date());

    // Storage is synchronous, so one save always finishes before the next begins and the id
    // that comes back belongs to the entry that was stored.
    //
    // The open entry carries the id of the row it was loaded from, or none, and only that
    // decides between update and insert: matching by day could overwrite an older row of the
    // same day while the newest one (which could not be read) is what the day stands for.
    const DiaryEntry open = *_currentEntry;
    EntrySummary listed;
    std::optional<qint64> replaced;
    try {
        // Worked out once, for the stored summary and for the entry list alike.
        const EntrySummary texts = EntrySummary::fromEntry(open);
        if (open.id() && store().updateEntry(open, texts) > 0) {
            listed = _index.put(open, std::nullopt, texts);
            _currentEntry = open;
            PLOG() << (silent ? "Silent updated" : "Updated")
                   << " existing entry with ID: " << *open.id();
        } else {
            if (open.id())
                // The row is not in this file (the data directory changed under the loaded
                // list): store the entry as new rather than lose it.
                PLOG() << "Entry " << *open.id() << " was not in the database; storing it anew";
            const qint64 id = store().insertEntry(open, texts);
            const DiaryEntry stored = open.copyWith({.id = id});
            listed = _index.put(stored, open.id(), texts);
            replaced = open.id();
            _currentEntry = stored;
            PLOG() << (silent ? "Silent created" : "Created") << " new entry with ID: " << id;
        }
        _currentChanged = false;
    } catch (const std::exception &e) {
        _lastSaveFailure = errorTextOf(e);
        PWARN() << "Saving failed: " << _lastSaveFailure.english();
        emit saveFailed(l10n().text(_lastSaveFailure));
        return SaveResult::Failed;
    }
    _search.indexChanged(listed, replaced);
    if (!silent)
        notifyLater(100);
    return SaveResult::Stored;
}

AppState::SaveResult AppState::saveCurrentEntry() {
    return storeCurrentEntry(false);
}

AppState::SaveResult AppState::saveBeforeNavigation() {
    if (!_currentEntry || !_currentChanged)
        return SaveResult::Nothing;
    const QVariant &content = _currentEntry->content();
    const bool emptyContent =
        !content.isValid() || content.isNull() ||
        (content.typeId() == QMetaType::QString && content.toString().isEmpty()) ||
        (content.typeId() == QMetaType::QVariantList && content.toList().isEmpty());
    if (_currentEntry->title().isEmpty() && emptyContent)
        return SaveResult::Nothing;
    return saveCurrentEntry();
}

AppState::SaveResult AppState::saveBeforeDateSwitch() {
    if (!_currentEntry)
        return SaveResult::Nothing;
    notify();
    if (!_currentChanged)
        return SaveResult::Nothing;
    if (_hasContent(*_currentEntry)) {
        PLOG() << "Current entry content length: " << _currentEntry->contentText().size();
        return storeCurrentEntry(true);
    }
    if (_currentEntry->id())
        return deleteCurrentEntry() ? SaveResult::Deleted : SaveResult::Failed;
    return SaveResult::Nothing;
}

bool AppState::deleteCurrentEntry() {
    if (!_currentEntry || !_currentEntry->id())
        return false;
    const QDateTime date = _currentEntry->date();
    const qint64 id = *_currentEntry->id();
    try {
        store().deleteEntry(id);
    } catch (const std::exception &e) {
        _lastSaveFailure = errorTextOf(e);
        PWARN() << "Deleting entry " << id << " failed: " << _lastSaveFailure.english();
        emit saveFailed(l10n().text(_lastSaveFailure));
        return false;
    }
    _index.remove(id, date.date());
    _search.indexChanged(std::nullopt, id);
    setOpenEntry(newEmptyEntry(date));
    notify();
    PLOG() << "Entry deleted, showing empty entry for date: " << Day::toText(date);
    return true;
}

void AppState::updateCurrentEntryContent(const QString &content) {
    if (!_currentEntry)
        return;
    const QVariant &current = _currentEntry->content();
    if (current.typeId() == QMetaType::QString && current.toString() == content)
        return;
    _currentEntry =
        _currentEntry->copyWith({.content = QVariant(content), .updatedAt = clock().now()});
    _currentChanged = true;
}

void AppState::updateCurrentEntryTitle(const QString &title) {
    if (!_currentEntry || _currentEntry->title() == title)
        return;
    _currentEntry = _currentEntry->copyWith({.title = title, .updatedAt = clock().now()});
    _currentChanged = true;
}

bool AppState::hasEntryForDate(const QDateTime &date) const {
    return _index.hasEntryForDay(date.date());
}
