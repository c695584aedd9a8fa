/*
 * Holds the diary's state in memory and announces changes through the changed() signal. Stored
 * entries live in a list with a count per day beside it, while the open entry is a separate copy
 * that reaches the list when it is saved. Saves and deletions go to the database first and to
 * memory afterwards, so a failed write leaves the list as it was. Unlocking and setting a password
 * do their slow key work on a worker and return to this object's thread to change state. Shutdown
 * must finish pending key work and save before the key is forgotten.
 */
#include "services/AppState.h"

#include "Error.h"
#include "Log.h"
#include "content/ContentDocument.h"
#include "models/Day.h"
#include "services/Clock.h"
#include "services/DatabaseService.h"
#include "services/PasswordVault.h"
#include "services/SearchService.h"
#include "services/SettingsService.h"
#include "services/Sqlite.h"

#include <QFileInfo>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

QString numberText(const std::optional<double> &v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

// Newest day first: a before b when b's date is earlier than a's.
void sortNewestFirst(QList<DiaryEntry> &list) {
    // The sort is stable, so entries with the same date keep the order in which they arrived.
    std::stable_sort(list.begin(), list.end(), [](const DiaryEntry &a, const DiaryEntry &b) {
        return b.dateMSecs() < a.dateMSecs();
    });
}

// Gives an answer that is already known as a completed future, so that callers handle early
// returns and worker results in the same way.
template <typename T> QFuture<T> finished(T value) {
    QPromise<T> p;
    p.start();
    p.addResult(value);
    p.finish();
    return p.future();
}

// The error is kept inside the future and thrown again when the result is asked for, or handed to
// onFailed. It is stored as type E, the type the compiler sees at the call.
template <typename T, typename E> QFuture<T> failedWith(const E &error) {
    QPromise<T> p;
    p.start();
    p.setException(std::make_exception_ptr(error));
    p.finish();
    return p.future();
}

} // namespace

// The search index exists from the start, so setSearchQuery and clearAllData use it without a null
// check.
AppState::AppState(QObject *parent)
    : QObject(parent), _selectedDate(Clock::todayMidnight()),
      _searchIndex(std::make_unique<SearchIndex>()) {}

AppState::~AppState() = default;

void AppState::notify() {
    emit changed();
}

// The timer has this object as its context, so a signal still waiting when the object is destroyed
// is dropped.
void AppState::notifyLater(int msec) {
    QTimer::singleShot(msec, this, &AppState::notify);
}

void AppState::_setLoading(bool loading) {
    _isLoading = loading;
    notify();
}

// ---------------------------------------------------------------------------------------------
// Entries and saving

void AppState::loadSettingsEarly() {
    // Only a successful read sets the flag. After a failure it stays false, and initialize() reads
    // the settings again.
    if (_settingsLoaded)
        return;
    try {
        _settings = SettingsService::getSettings();
    } catch (const std::exception &e) {
        PLOG() << "Could not read the settings: " << errorText(e);
        return;
    }
    _settingsLoaded = true;
    notify();
}

// Errors derived from std::exception end in the log, so the loading flag is cleared after a
// failure too. A failed step skips the ones after it: without settings, no entries are read.
void AppState::initialize() {
    _setLoading(true);
    try {
        DatabaseService::initialize();
        if (!_settingsLoaded) {
            _settings = SettingsService::getSettings();
            _settingsLoaded = true;
        }
        // The diary opens only with a password the user typed (verifyPassword); entries are
        // read here only when that has already happened in this run.
        if (!SettingsService::isFirstRun() && _isAuthenticated)
            _loadEntries();
    } catch (const std::exception &e) {
        PLOG() << "Initialization failed: " << errorText(e);
    }
    _setLoading(false);
}

// If reading fails, the list already in memory stays as it is and no signal is sent.
void AppState::_loadEntries() {
    QList<DiaryEntry> loaded;
    try {
        loaded = DatabaseService::getAllEntries();
    } catch (const std::exception &e) {
        PLOG() << "Could not load entries: " << errorText(e);
        return;
    }
    PLOG() << "Loaded " << loaded.size() << " entries from database";
    sortNewestFirst(loaded);
    setEntries(std::move(loaded));
    notify();
}

// Replaces the whole list and rebuilds the day counts from it. Code that changes _entries in any
// other way must call indexAdd or indexRemove itself, or hasEntryForDate gives wrong answers.
void AppState::setEntries(QList<DiaryEntry> entries) {
    _entries = std::move(entries);
    _entriesPerDay.clear();
    for (const DiaryEntry &e : _entries)
        indexAdd(e);
}

// This is a count and not a flag because several rows can share a day: with two entries on one
// day, deleting one must leave the day marked.
void AppState::indexAdd(const DiaryEntry &e) {
    ++_entriesPerDay[e.day()];
}

void AppState::indexRemove(const DiaryEntry &e) {
    const auto it = _entriesPerDay.find(e.day());
    // A count of 2 drops to 1 and stays; a count of 1 drops to 0 and its key is erased, because
    // hasEntryForDate looks only at whether the key is there. A day that is not in the index is
    // ignored.
    if (it != _entriesPerDay.end() && --it.value() <= 0)
        _entriesPerDay.erase(it);
}

// The missing id marks the entry as not stored yet, which makes storeCurrentEntry insert it
// instead of updating a row.
DiaryEntry AppState::newEmptyEntry(const QDateTime &day) const {
    const QDateTime now = Clock::now();
    return DiaryEntry(std::nullopt, day, QString(), QString(), now, now);
}

// Opens the stored entry of the day, or an empty one without an id. The entry that was open before
// is replaced without being saved, so unsaved text must be stored first, as saveBeforeDateSwitch
// does.
void AppState::loadEntryForDate(const QDateTime &date) {
    const QDateTime day = Day::normalize(date);
    const bool sameSelected = Day::normalize(_selectedDate) == day;
    const bool alreadyOpen = _currentEntry && Day::isSameDay(_currentEntry->date(), day);
    if (!sameSelected)
        _setLoading(true);
    _selectedDate = day;
    // When the day is already open, the copy in memory stays. Reading the row again would throw
    // away edits that have not been saved.
    if (alreadyOpen) {
        _isLoading = false;
        notify();
        return;
    }
    PLOG() << "Loading entry for date: " << Day::toText(day)
           << " (normalized from: " << Day::toText(date) << ")";
    PLOG() << "Current entries in memory: " << _entries.size();
    try {
        if (auto stored = DatabaseService::getEntryByDate(day)) {
            _currentEntry = std::move(*stored);
        } else {
            _currentEntry = newEmptyEntry(day);
            PLOG() << "Created new empty entry for date: " << Day::toText(day);
        }
    } catch (const std::exception &e) {
        PLOG() << "Could not read the entry of " << Day::toText(day) << ": " << errorText(e);
    }
    _isLoading = false;
    notify();
}

bool AppState::_hasContent(const DiaryEntry &entry) const {
    return Content::hasContent(entry.title(), entry.content());
}

// Brings the database in line with the open entry: content is updated or inserted, and a stored
// entry that has become empty is deleted. A silent save differs in its log lines and in sending no
// delayed changed() signal.
AppState::SaveResult AppState::storeCurrentEntry(bool silent) {
    if (!_currentEntry)
        return SaveResult::Nothing;
    if (!_hasContent(*_currentEntry)) {
        // Without content, an entry with an id still has a row to remove, while one without an id
        // never reached the database. A failed deletion has already been reported by
        // deleteCurrentEntry.
        if (_currentEntry->id())
            return deleteCurrentEntry() ? SaveResult::Deleted : SaveResult::Failed;
        return SaveResult::Nothing;
    }
    const QString prefix = silent ? QStringLiteral("Silent ") : QString();
    PLOG() << (silent ? "Silent saving" : "Saving")
           << " entry for date: " << Day::toText(_currentEntry->date());

    // Storage is synchronous, so one save always finishes before the next begins and the id
    // that comes back belongs to the entry that was stored.
    //
    // The open entry carries the id of the row it was loaded from, or none, and only that
    // decides between update and insert: matching by day could overwrite an older row of the
    // same day while the newest one (which could not be read) is what the day stands for.
    const DiaryEntry open = *_currentEntry;
    try {
        // An update that reports 0 falls through to the insert. For example, if entry 7 is not
        // found and the insert returns 12, entry 7 leaves the list and the same text joins it as
        // entry 12.
        if (open.id() && DatabaseService::updateEntry(open) > 0) {
            replaceInList(open);
            _currentEntry = open;
            PLOG() << (silent ? "Silent updated" : "Updated")
                   << " existing entry with ID: " << *open.id();
        } else {
            if (open.id())
                // The row is not in this file (the data directory changed under the loaded
                // list): store the entry as new rather than lose it.
                PLOG() << "Entry " << *open.id() << " was not in the database; storing it anew";
            const qint64 id = DatabaseService::insertEntry(open);
            const DiaryEntry stored = open.copyWith({.id = id});
            // The copy under the old id has to go before the new one is added; otherwise the list
            // would show the entry twice and its day would be counted twice.
            if (open.id())
                removeFromList(*open.id());
            _currentEntry = stored;
            // The new entry goes to the front whatever its date, so code reading _entries cannot
            // rely on date order after a save.
            _entries.prepend(stored);
            indexAdd(stored);
            PLOG() << (silent ? "Silent created" : "Created") << " new entry with ID: " << id;
        }
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        PLOG() << "Saving failed: " << message;
        // The open entry is not changed on this path, so the text stays in memory and can be saved
        // again.
        emit saveFailed(message);
        return SaveResult::Failed;
    }
    if (!silent)
        notifyLater(100);
    return SaveResult::Stored;
}

AppState::SaveResult AppState::saveCurrentEntry() {
    return storeCurrentEntry(false);
}

AppState::SaveResult AppState::saveBeforeNavigation() {
    if (!_currentEntry)
        return SaveResult::Nothing;
    // An entry with an empty title and empty content returns here, before storeCurrentEntry could
    // delete its row. Content that is present but counts as blank, such as spaces, may still go on
    // to that deletion.
    const QVariant &content = _currentEntry->content();
    const bool emptyContent =
        !content.isValid() || content.isNull() ||
        (content.typeId() == QMetaType::QString && content.toString().isEmpty()) ||
        (content.typeId() == QMetaType::QVariantList && content.toList().isEmpty());
    if (_currentEntry->title().isEmpty() && emptyContent)
        return SaveResult::Nothing;
    return saveCurrentEntry();
}

// Stores the open entry silently, deletes its row if it has been emptied, or does nothing if it is
// empty and was never stored.
AppState::SaveResult AppState::saveBeforeDateSwitch() {
    if (!_currentEntry)
        return SaveResult::Nothing;
    notify();
    if (_hasContent(*_currentEntry)) {
        PLOG() << "Current entry content length: " << _currentEntry->contentText().size();
        return storeCurrentEntry(true);
    }
    if (_currentEntry->id())
        return deleteCurrentEntry() ? SaveResult::Deleted : SaveResult::Failed;
    return SaveResult::Nothing;
}

void AppState::replaceInList(const DiaryEntry &entry) {
    for (DiaryEntry &e : _entries) {
        if (e.id() == entry.id()) {
            // The old value is taken out of the day counts before it is overwritten and the new
            // one is counted afterwards, so the counts stay right even if the two have different
            // dates.
            indexRemove(e);
            e = entry;
            indexAdd(e);
            return;
        }
    }
    // An entry that was updated in the database but is missing from the list is added, so that
    // memory matches what is stored.
    _entries.prepend(entry);
    indexAdd(entry);
}

void AppState::removeFromList(qint64 id) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->id() == id) {
            // The day is read from the entry, so the count must be lowered before the entry is
            // erased. erase() returns the next position, which is why the loop advances only in
            // the other branch.
            indexRemove(*it);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

bool AppState::deleteCurrentEntry() {
    if (!_currentEntry || !_currentEntry->id())
        return false;
    // Date and id are copied out first because _currentEntry is replaced below, while both values
    // are still needed for the list and the log.
    const QDateTime date = _currentEntry->date();
    const qint64 id = *_currentEntry->id();
    try {
        DatabaseService::deleteEntry(id);
    } catch (const std::exception &e) {
        PLOG() << "Deleting entry " << id << " failed: " << errorText(e);
        emit saveFailed(errorText(e));
        return false;
    }
    removeFromList(id);
    // The day stays open with an entry that has no id, so text typed after the deletion is
    // inserted as a new row.
    _currentEntry = newEmptyEntry(date);
    notify();
    PLOG() << "Entry deleted, showing empty entry for date: " << Day::toText(date);
    return true;
}

void AppState::updateCurrentEntryContent(const QString &content) {
    // Changes only the open copy and its update time. Nothing is written and no signal is sent
    // until a save, and the id is kept so that the save finds its row.
    if (_currentEntry)
        _currentEntry =
            _currentEntry->copyWith({.content = QVariant(content), .updatedAt = Clock::now()});
}

void AppState::updateCurrentEntryTitle(const QString &title) {
    if (_currentEntry)
        _currentEntry = _currentEntry->copyWith({.title = title, .updatedAt = Clock::now()});
}

bool AppState::hasEntryForDate(const QDateTime &date) const {
    // Answers from the day counts without touching the database. An open entry that has not been
    // stored yet does not count.
    return _entriesPerDay.contains(date.date());
}

void AppState::updateSettings(const AppSettings &settings) {
    PLOG() << "Old settings - windowWidth: " << numberText(_settings.windowWidth)
           << ", windowHeight: " << numberText(_settings.windowHeight);
    PLOG() << "New settings - windowWidth: " << numberText(settings.windowWidth)
           << ", windowHeight: " << numberText(settings.windowHeight);
    // The new values are in memory before they are written. An exception from the write goes to
    // the caller, and then no changed() signal is sent.
    _settings = settings;
    SettingsService::saveSettings(settings);
    notify();
}

// ---------------------------------------------------------------------------------------------
// Lock, activity and password

QString AppState::_maskPassword(const std::optional<QString> &password) {
    if (!password || password->isEmpty())
        return QStringLiteral("(empty)");
    // A fixed mask: one star per character would tell the password's length.
    return QStringLiteral("********");
}

namespace {
PennoryError cannotOpen(const QString &reason) {
    return PennoryError(QStringLiteral("Could not open the diary: ") + reason);
}
} // namespace

// The future yields true once the diary is open, false if there is no password record or the
// password does not unlock it, and an error if reading, storing or deciphering fails. The stages
// alternate between this object's thread and a worker, each starting when the one before has
// finished.
QFuture<bool> AppState::verifyPassword(const QString &password) {
    PasswordVault::Secrets secrets;
    QString path;
    try {
        secrets = PasswordVault::readSecrets();
        PLOG() << "Stored password: " << (secrets.passwordRecord ? "exists" : "null");
        // The record is one-way; only its presence is worth a line, and nothing of the typed
        // password (not even its length).
        PLOG() << "Stored: \""
               << (secrets.passwordRecord ? QStringLiteral("(record)") : QStringLiteral("(empty)"))
               << "\"";
        PLOG() << "Entered: \"" << _maskPassword(password) << "\"";
        if (!secrets.passwordRecord)
            return finished(false);
        path = DatabaseService::preparedDatabasePath();
    } catch (const std::exception &e) {
        PLOG() << "Could not open the diary: " << errorText(e);
        return failedWith<bool>(cannotOpen(errorText(e)));
    }

    // The key work and reading the whole diary both take long enough to freeze the window:
    // they run on a worker with a connection of its own. Nothing is written there: the new
    // forms are committed on this thread first, and only then are old rows re-enciphered.
    struct Opened {
        PasswordVault::Unlocked unlocked;
        QList<DiaryEntry> entries;
        // Ids of rows still stored in an older form. The reader fills the list, and the rewriting
        // stage is skipped when it is empty.
        QList<qint64> weakRows;
    };
    using MaybeOpened = std::optional<Opened>;
    const KdfParams params = PasswordVault::defaultParams();
    // The captures are copies because this function returns long before the worker is done. An
    // empty result means that the password did not unlock the key, which is an answer and not an
    // error.
    return QtConcurrent::run([secrets, password, params, path]() -> MaybeOpened {
               auto unlocked = PasswordVault::unlock(secrets, password, params);
               if (!unlocked)
                   return std::nullopt;
               Opened opened{std::move(*unlocked), {}, {}};
               SqliteDatabase db(path);
               opened.entries =
                   DatabaseService::readAllEntries(db, opened.unlocked.masterKey, &opened.weakRows);
               sortNewestFirst(opened.entries);
               return opened;
           })
        .then(this,
              [](MaybeOpened opened) {
                  if (opened && opened->unlocked.migrated) {
                      const auto &migrated = *opened->unlocked.migrated;
                      try {
                          PasswordVault::commit(*migrated.passwordRecord, *migrated.wrappedKey);
                          PLOG() << "Stored password and key rewritten in the current forms";
                      } catch (const std::exception &e) {
                          // A key made just now that cannot be stored would be lost at exit,
                          // and with it everything written under it: no unlock then.
                          if (opened->unlocked.keyIsNew)
                              throw;
                          // The old forms still open the same key; the next unlock tries again.
                          PLOG() << "Could not rewrite the stored password and key: "
                                 << errorText(e);
                          // With the list empty, the next stage rewrites no rows, so they stay in
                          // their old form until the new key forms have been stored. The entries
                          // already read are still opened.
                          opened->weakRows.clear();
                      }
                  }
                  return opened;
              })
        .then(QtFuture::Launch::Async,
              [path](MaybeOpened opened) {
                  // Rows from before this key form stay weak on disk until rewritten: plain,
                  // or under one fixed IV where two of them XOR-ed show text without the key.
                  if (opened && !opened->weakRows.isEmpty()) {
                      // This stage opens its own connection, as the one used for reading closed
                      // when its worker function returned. An exception here skips the last stage,
                      // so the unlock fails.
                      SqliteDatabase db(path);
                      DatabaseService::reencipherRows(db, opened->unlocked.masterKey,
                                                      opened->weakRows);
                  }
                  return opened;
              })
        .then(this,
              [this, password](MaybeOpened opened) {
                  // An empty result has passed through the two stages before this one untouched
                  // and becomes the plain answer false here.
                  if (!opened)
                      return false;
                  // The key is handed over first because finishUnlock reads today's entry through
                  // DatabaseService.
                  DatabaseService::setPassword(password, opened->unlocked.masterKey);
                  PLOG() << "Loaded " << opened->entries.size() << " entries from database";
                  setEntries(std::move(opened->entries));
                  finishUnlock();
                  return true;
              })
        .onFailed(this, [](const std::exception &e) -> bool {
            PLOG() << "Could not open the diary: " << errorText(e);
            // Throwing again keeps the returned future failed, with the same wording as an error
            // found before the worker started.
            throw cannotOpen(errorText(e));
        });
}

// Today's entry is opened before the authenticated flag is set, so the last signal announces both
// together. Setting the activity time starts the idle period that checkAppLock measures.
void AppState::finishUnlock() {
    loadEntryForDate(Clock::todayMidnight());
    _isAuthenticated = true;
    _lastActivity = Clock::now();
    notify();
}

void AppState::unlockApp() {
    _isLocked = false;
    _isAuthenticated = true;
    // Without a fresh activity time, the next checkAppLock would still find the old idle period
    // over the limit and lock again at once.
    _lastActivity = Clock::now();
    notify();
}

void AppState::lockApp() {
    // Only the flag changes. The loaded entries and the open one stay in memory, so unlockApp has
    // nothing to read back.
    _isLocked = true;
    notify();
}

void AppState::checkAppLock() {
    // A timeout of 0 turns the idle lock off, and without a recorded activity there is nothing to
    // measure from.
    if (!_settings.isAppLockEnabled || !_lastActivity || _settings.lockTimeoutMinutes == 0)
        return;
    const qint64 idleMs = _lastActivity->msecsTo(Clock::now());
    // The limit itself does not lock yet: with 5 minutes, 300000 ms of idle time passes and 300001
    // ms locks. Widening to 64 bits before multiplying keeps a large number of minutes from
    // overflowing.
    if (idleMs > qint64(_settings.lockTimeoutMinutes) * 60'000) {
        _isLocked = true;
        notify();
    }
}

void AppState::updateActivity() {
    _lastActivity = Clock::now();
}

bool AppState::isSetUp() const {
    return hasPassword() && PasswordVault::hasStoredSecrets();
}

// Sets the first password or changes an existing one. The slow key work runs on a worker, and the
// returned future finishes after the result has been committed.
QFuture<void> AppState::setPassword(const QString &password) {
    std::optional<QString> record;
    try {
        record = SettingsService::getPasswordRecord();
    } catch (const PennoryError &e) {
        return failedWith<void>(e);
    }
    std::optional<SecureBytes> openKey;
    if (record) {
        // A change: the key that is open in memory is re-wrapped, so the old password is
        // not needed and no store is left that no password opens.
        openKey = DatabaseService::currentMasterKey();
        if (!openKey)
            return failedWith<void>(
                PennoryError(QStringLiteral("The diary is locked; unlock it first.")));
    } else if (DatabaseService::folderHoldsEncipheredDiary(
                   QFileInfo(DatabaseService::_getDatabasePath()).absolutePath())) {
        // A new key beside entries enciphered under another would hide them for good.
        return failedWith<void>(StorageError(QStringLiteral(
            "This folder holds a diary locked with another key; choose another folder.")));
    }
    // True only when no password record existed, so a later password change does not go through
    // the setup step again.
    const bool completesSetup = !record;
    const KdfParams params = PasswordVault::defaultParams();
    // Shared by the continuation and the member that shutdown looks at. The done flag has no lock,
    // so shutdown must be called on this object's thread, where the continuation also runs.
    auto pending = std::make_shared<PendingKeyWork>();
    pending->work = QtConcurrent::run(
        [password, openKey, params] { return PasswordVault::create(password, openKey, params); });
    // Committing is one step that either the continuation or the shutdown runs, whichever
    // comes first: a close during setup's key work must not leave settings without a key.
    pending->commit = [password, completesSetup](const PasswordVault::Created &created) {
        // Storing comes first: if it throws, DatabaseService keeps the key it has. Once it has
        // succeeded the new password is valid, so a failure to reopen the database below is only
        // logged.
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, completesSetup);
        DatabaseService::setPassword(password, created.masterKey);
        DatabaseService::closeDatabase();
        try {
            DatabaseService::database();
        } catch (const std::exception &e) {
            PLOG() << "Could not reopen the database: " << errorText(e);
        }
    };
    _pendingKeyWork = pending;
    return pending->work.then(this, [this, pending](PasswordVault::Created created) {
        const bool wasPending = !pending->done;
        // Set before the commit, so that a commit that throws is not tried a second time by
        // shutdown. If shutdown has already committed, only the signal is left to send.
        pending->done = true;
        // A later call may have put its own work into the member by now, and that must stay there
        // for finishPendingKeyWork to find.
        if (_pendingKeyWork == pending)
            _pendingKeyWork.reset();
        if (wasPending)
            pending->commit(created);
        notify();
    });
}

void AppState::finishPendingKeyWork() {
    const std::shared_ptr<PendingKeyWork> pending = std::exchange(_pendingKeyWork, nullptr);
    if (!pending || pending->done)
        return;
    PLOG() << "Waiting for the password's key work before exit";
    // This blocks the thread the continuation needs, so the continuation cannot run in the
    // meantime. If it runs later, it finds done set and does not commit again.
    pending->work.waitForFinished();
    pending->done = true;
    try {
        // result() throws again whatever the key work threw, so such a failure also ends in the
        // log and the shutdown goes on.
        pending->commit(pending->work.result());
        PLOG() << "Key work committed before exit";
    } catch (const std::exception &e) {
        PLOG() << "Key work could not be committed before exit: " << errorText(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Search

void AppState::setSearchQuery(const QString &query) {
    _searchQuery = query;
    // A blank query ends the search, but the text is kept as it was typed.
    if (Content::isBlank(query)) {
        _isSearching = false;
        _searchResults.clear();
    } else {
        _isSearching = true;
        // The results are those of this moment: entries saved or deleted later do not change them
        // until the query is set again.
        _searchResults = _searchIndex->search(_entries, query);
        sortNewestFirst(_searchResults);
    }
    notify();
}

void AppState::clearSearch() {
    _searchQuery.clear();
    _isSearching = false;
    _searchResults.clear();
    notify();
}

// ---------------------------------------------------------------------------------------------

void AppState::clearAllData() {
    // The database is cleared first, so an exception leaves the state in memory untouched. The
    // settings are read afterwards to pick up what is stored once the clearing is done.
    DatabaseService::clearAllData();
    _settings = SettingsService::getSettings();
    setEntries({});
    _searchIndex->clear();
    _currentEntry.reset();
    _searchQuery.clear();
    _searchResults.clear();
    _isSearching = false;
    _isAuthenticated = false;
    _isLocked = false;
    _selectedDate = Clock::todayMidnight();
    notify();
}

void AppState::shutdown(std::optional<QSizeF> windowSize) {
    // This comes before the save because committing a new password changes the key and reopens the
    // database, and the open entry must be written with that in place.
    finishPendingKeyWork();
    try {
        saveBeforeNavigation();
    } catch (const std::exception &e) {
        PLOG() << "Saving the open entry at shutdown failed: " << errorText(e);
    }
    // A missing size, or one with a zero or negative side, is not stored, so the last usable
    // window size is kept.
    if (windowSize && windowSize->width() > 0 && windowSize->height() > 0) {
        try {
            updateSettings(_settings.copyWith(
                {.windowWidth = windowSize->width(), .windowHeight = windowSize->height()}));
            PLOG() << "Window size saved successfully: " << windowSize->width() << "x"
                   << windowSize->height();
        } catch (const std::exception &e) {
            PLOG() << "Saving the window size failed: " << errorText(e);
        }
    }
    try {
        DatabaseService::closeDatabase();
    } catch (...) {
    }
    // The key goes last, as the save above may still need it. Errors from closing are swallowed so
    // that this line is reached after them too.
    DatabaseService::forgetMasterKey();
}
