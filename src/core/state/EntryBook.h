#pragma once

#include "Error.h"
#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "platform/Clock.h"
#include "state/EntryIndex.h"
#include "state/EntrySearch.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryStore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class DiaryLock;
class Preferences;

// The open diary as the person writes in it: the store, what is known of every entry (the
// index and the search over it), the day that is open, and the rules for when the open entry
// is stored. Only the open entry is held whole; a day's body is read from the store when the
// day is opened.
class EntryBook : public QObject {
    Q_OBJECT

public:
    enum class SaveResult {
        Nothing, // no open entry, or an empty entry that was never stored
        Stored,  // inserted or updated
        Deleted, // it had no content left and was removed
        Failed,  // storage failed: the edits stay in memory, saveFailed() was emitted
    };
    Q_ENUM(SaveResult)

    EntryBook(const Clock &clock, const Preferences &preferences, QObject *parent = nullptr);

    const QList<EntrySummary> &entries() const { return _index.entries(); }
    bool hasEntryForDay(const QDate &day) const { return _index.hasEntryForDay(day); }
    const std::optional<DiaryEntry> &currentEntry() const { return _currentEntry; }
    const QDateTime &selectedDate() const { return _selectedDate; }
    bool isLoading() const { return _isLoading; }
    bool isCurrentEntryChanged() const { return _currentChanged; }
    quint64 openGeneration() const { return _openGeneration; }
    bool openDayUnreadable() const { return _openDayUnreadable; }
    EntrySearch &search() { return _search; }
    const EntrySearch &search() const { return _search; }
    const ErrorText &lastSaveFailure() const { return _lastSaveFailure; }

    // Reads the whole diary into the index (after a first run's setup).
    void loadEntries();
    void setLoading(bool loading);
    // Opens the day. When the open entry holds unstored edits of another day they are stored
    // first; if that fails, saveFailed() was emitted, the open day stays and the answer is false.
    bool loadEntryForDate(const QDateTime &date);
    SaveResult saveCurrentEntry();
    SaveResult saveBeforeNavigation();
    SaveResult saveBeforeDateSwitch();
    bool deleteCurrentEntry();
    void updateCurrentEntryContent(const QString &content);
    void updateCurrentEntryTitle(const QString &title);

    // --- The diary file ---
    // The file is open under its master key.
    bool holdsKey() const { return _store != nullptr; }
    // The open diary; throws StorageError while it is locked.
    DiaryStore &store();
    // Opens the diary of the data folder under the key, in place of the one open so far.
    void open(const SecureBytes &masterKey, std::shared_ptr<DiaryLock> lock = {});
    // What an unlock read of the whole diary becomes the index.
    void take(DiaryLoader::Result &&loaded) { _index.set(std::move(loaded)); }
    // Drops every deciphered text and the key (a lock). An open entry whose edits could not
    // be stored is kept, with the key that can store it, so that nothing typed is lost.
    void release();
    // The diary was changed on another connection (an import): the read of it becomes the
    // index, and the open day is read again unless it holds edits not yet stored, which stay.
    void reread(DiaryLoader::Result &&loaded);
    // Closes the file, lets go of its lock and wipes the key.
    void close() { _store.reset(); }
    // Another folder's diary, read with the open key, becomes the open one; the open entry
    // (whose row id means nothing in the other file) goes and the selected day opens there.
    void switchTo(std::unique_ptr<DiaryStore> store, DiaryLoader::Result &&loaded);
    // Deletes every row of the diary, locked or not, and closes it. Gives the file's path.
    // Throws StorageError.
    QString deleteEverything();
    // Forgets every entry and opens no day; `today` becomes the selected day.
    void forget(const QDateTime &today);

signals:
    void changed();
    // A save could not be stored; the text stays in memory. In the display language.
    void saveFailed(const QString &message);
    void errorReported(const QString &message);

private:
    SaveResult storeCurrentEntry(bool silent);
    DiaryEntry newEmptyEntry(const QDateTime &day) const;
    void setOpenEntry(std::optional<DiaryEntry> entry);
    // The stored entry of a day: its newest row when that can be read, else none.
    std::optional<DiaryEntry> readDay(const QDate &day);
    void notifyLater(int msec);

    const Clock &_clock;
    const Preferences &_preferences;
    // Present while the diary is unlocked (and while a locked diary holds an edit that could
    // not be stored, so that it can be stored at the next unlock or at exit).
    std::unique_ptr<DiaryStore> _store;
    EntryIndex _index;
    EntrySearch _search{_index, this};
    std::optional<DiaryEntry> _currentEntry;
    bool _currentChanged = false;
    quint64 _openGeneration = 0;
    bool _openDayUnreadable = false;
    QDateTime _selectedDate;
    bool _isLoading = false;
    ErrorText _lastSaveFailure;
};
