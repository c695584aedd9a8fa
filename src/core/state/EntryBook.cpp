#include "state/EntryBook.h"

#include "Error.h"
#include "Log.h"
#include "content/ContentDocument.h"
#include "l10n/AppLocalizations.h"
#include "models/Day.h"
#include "platform/DelayClock.h"
#include "state/Preferences.h"
#include "storage/DiaryLock.h"
#include "storage/Sqlite.h"

EntryBook::EntryBook(const Clock &clock, const Preferences &preferences, QObject *parent)
    : QObject(parent), _clock(clock), _preferences(preferences),
      _selectedDate(clock.todayMidnight()) {
    connect(&_search, &EntrySearch::changed, this, &EntryBook::changed);
}

void EntryBook::setLoading(bool loading) {
    _isLoading = loading;
    emit changed();
}

void EntryBook::notifyLater(int msec) {
    DelayClock::singleShot(msec, this, [this] { emit changed(); });
}

void EntryBook::loadEntries() {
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
    emit changed();
}

DiaryEntry EntryBook::newEmptyEntry(const QDateTime &day) const {
    const QDateTime now = _clock.now();
    return DiaryEntry(std::nullopt, day, QString(), QString(), now, now);
}

std::optional<DiaryEntry> EntryBook::readDay(const QDate &day) {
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

bool EntryBook::loadEntryForDate(const QDateTime &date) {
    const QDateTime day = Day::normalize(date);
    const bool alreadyOpen = _currentEntry && Day::isSameDay(_currentEntry->date(), day);
    // A day never changes while the open one holds text that is not stored: it is stored (or
    // deleted, when emptied) first, and when that fails the open day stays, text and all, with
    // the error the save reported.
    if (!alreadyOpen && _currentEntry && _currentChanged &&
        saveBeforeDateSwitch() == SaveResult::Failed) {
        emit changed();
        return false;
    }
    const bool sameSelected = Day::normalize(_selectedDate) == day;
    if (!sameSelected)
        setLoading(true);
    _selectedDate = day;
    if (alreadyOpen) {
        // The read-ahead only ever serves the first opening after a read of the diary: a copy
        // kept longer would come back over whatever was typed and stored since.
        _index.dropReadAhead();
        _isLoading = false;
        emit changed();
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
    emit changed();
    if (_openDayUnreadable)
        emit errorReported(_preferences.l10n().dayUnreadable());
    return true;
}

void EntryBook::setOpenEntry(std::optional<DiaryEntry> entry) {
    if (!entry)
        _openDayUnreadable = false;
    _currentEntry = std::move(entry);
    _currentChanged = false;
    ++_openGeneration;
}

EntryBook::SaveResult EntryBook::storeCurrentEntry(bool silent) {
    if (!_currentEntry)
        return SaveResult::Nothing;
    // Stored and unchanged since: writing it again would only give the row a new IV and a new
    // update time, and make backup and sync tools copy the file for nothing.
    if (_currentEntry->id() && !_currentChanged)
        return SaveResult::Nothing;
    if (!Content::hasContent(_currentEntry->title(), _currentEntry->content())) {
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
        emit saveFailed(_preferences.l10n().text(_lastSaveFailure));
        return SaveResult::Failed;
    }
    _search.indexChanged(listed, replaced);
    if (!silent)
        notifyLater(100);
    return SaveResult::Stored;
}

EntryBook::SaveResult EntryBook::saveCurrentEntry() {
    return storeCurrentEntry(false);
}

EntryBook::SaveResult EntryBook::saveBeforeNavigation() {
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

EntryBook::SaveResult EntryBook::saveBeforeDateSwitch() {
    if (!_currentEntry)
        return SaveResult::Nothing;
    emit changed();
    if (!_currentChanged)
        return SaveResult::Nothing;
    if (Content::hasContent(_currentEntry->title(), _currentEntry->content())) {
        PLOG() << "Current entry content length: " << _currentEntry->contentText().size();
        return storeCurrentEntry(true);
    }
    if (_currentEntry->id())
        return deleteCurrentEntry() ? SaveResult::Deleted : SaveResult::Failed;
    return SaveResult::Nothing;
}

bool EntryBook::deleteCurrentEntry() {
    if (!_currentEntry || !_currentEntry->id())
        return false;
    const QDateTime date = _currentEntry->date();
    const qint64 id = *_currentEntry->id();
    try {
        store().deleteEntry(id);
    } catch (const std::exception &e) {
        _lastSaveFailure = errorTextOf(e);
        PWARN() << "Deleting entry " << id << " failed: " << _lastSaveFailure.english();
        emit saveFailed(_preferences.l10n().text(_lastSaveFailure));
        return false;
    }
    _index.remove(id, date.date());
    _search.indexChanged(std::nullopt, id);
    setOpenEntry(newEmptyEntry(date));
    emit changed();
    PLOG() << "Entry deleted, showing empty entry for date: " << Day::toText(date);
    return true;
}

void EntryBook::updateCurrentEntryContent(const QString &content) {
    if (!_currentEntry)
        return;
    const QVariant &current = _currentEntry->content();
    if (current.typeId() == QMetaType::QString && current.toString() == content)
        return;
    _currentEntry =
        _currentEntry->copyWith({.content = QVariant(content), .updatedAt = _clock.now()});
    _currentChanged = true;
}

void EntryBook::updateCurrentEntryTitle(const QString &title) {
    if (!_currentEntry || _currentEntry->title() == title)
        return;
    _currentEntry = _currentEntry->copyWith({.title = title, .updatedAt = _clock.now()});
    _currentChanged = true;
}

// ---------------------------------------------------------------------------------------------
// The diary file

DiaryStore &EntryBook::store() {
    if (!_store)
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP(
            "Errors", "The diary is locked: its key is not available, so nothing was written.")));
    return *_store;
}

void EntryBook::open(const SecureBytes &masterKey, std::shared_ptr<DiaryLock> lock) {
    const QString path = _preferences.diaryPath();
    // The open store's lock is handed on rather than taken twice: the lock is the process's.
    if (_store && _store->path() == path && !lock)
        lock = _store->lock();
    _store.reset();
    _store =
        std::make_unique<DiaryStore>(path, masterKey, Preferences::storedTags(), std::move(lock));
}

void EntryBook::release() {
    // An edit that could not be stored is the one thing kept, with the key that can store it
    // (at the next unlock or at exit): losing the person's words would be worse than holding
    // one entry a little longer.
    const bool keepOpenEntry = _currentEntry && _currentChanged;
    if (!keepOpenEntry)
        setOpenEntry(std::nullopt);
    _index.clear();
    _search.clear();
    if (!keepOpenEntry)
        _store.reset(); // closes the file and wipes the key
    PLOG() << "Locked; the diary was let go" << (keepOpenEntry ? " but for an unsaved entry" : "");
}

void EntryBook::switchTo(std::unique_ptr<DiaryStore> store, DiaryLoader::Result &&loaded) {
    _store = std::move(store);
    _index.set(std::move(loaded));
    setOpenEntry(std::nullopt);
    _search.indexChanged();
    loadEntryForDate(_selectedDate);
}

void EntryBook::reread(DiaryLoader::Result &&loaded) {
    _index.set(std::move(loaded));
    _search.indexChanged();
    if (_currentEntry && _currentChanged) {
        emit changed();
        return;
    }
    setOpenEntry(std::nullopt);
    loadEntryForDate(_selectedDate);
}

QString EntryBook::deleteEverything() {
    QString path;
    if (_store) {
        DiaryStore::clearEntries(_store->database());
        path = _store->path();
    } else {
        // Locked: the rows go all the same; deleting them needs no key.
        path = _preferences.diaryPath();
        const auto lock = DiaryStore::prepare(path);
        SqliteDatabase db(path);
        DiaryStore::clearEntries(db);
    }
    _store.reset();
    return path;
}

void EntryBook::forget(const QDateTime &today) {
    _index.clear();
    setOpenEntry(std::nullopt);
    _search.clear();
    _selectedDate = today;
}
