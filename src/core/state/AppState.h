#pragma once

#include "Error.h"
#include "crypto/PasswordVault.h"
#include "models/AppSettings.h"
#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "platform/Clock.h"
#include "state/EntryIndex.h"
#include "state/EntrySearch.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryStore.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

template <typename T> class QFutureWatcher;

// The one state object of the running application. Screens read its fields and call its
// operations; every change ends with changed(). changed() is emitted synchronously and may be
// emitted several times in one operation: observers should only mark themselves for a rebuild
// (coalesce to the next event-loop turn), never tear widgets down inside the slot.
//
// Storage calls for one entry are synchronous and fast. The key work of unlocking and of
// setting a password (Argon2id), reading the whole diary and the search run on worker threads
// and continue on this object's thread.
//
// The entry list holds summaries: what the calendar, the list and the search need of each
// stored entry. Only the open entry is held whole; a day's body is read from the database when
// the day is opened.
class AppLocalizations;

class AppState : public QObject {
    Q_OBJECT

public:
    enum class SaveResult {
        Nothing, // no open entry, or an empty entry that was never stored
        Stored,  // inserted or updated
        Deleted, // it had no content left and was removed
        Failed,  // storage failed: the edits stay in memory, saveFailed() was emitted
    };
    Q_ENUM(SaveResult)

    // What the state takes from its surroundings rather than finding it itself.
    struct Environment {
        Clock clock;
        // The Argon2id cost of the password records and wrapped keys made from now on.
        KdfParams keyDerivation = PasswordVault::defaultParams();
    };

    explicit AppState(QObject *parent = nullptr) : AppState(Environment{}, parent) {}
    explicit AppState(Environment environment, QObject *parent = nullptr);
    ~AppState() override;

    // Fields.
    const Clock &clock() const { return _environment.clock; }
    const AppSettings &settings() const { return _settings; }
    // The stored entries that could be read, newest day first (an entry stored later in this
    // run goes to the front whatever its day).
    const QList<EntrySummary> &entries() const { return _index.entries(); }
    const std::optional<DiaryEntry> &currentEntry() const { return _currentEntry; }
    const QDateTime &selectedDate() const { return _selectedDate; }
    bool isLoading() const { return _isLoading; }
    const QString &searchQuery() const { return _search.query(); }
    const QList<EntrySummary> &searchResults() const { return _search.results(); }
    bool isSearching() const { return _search.isSearching(); }
    // A query's scan runs on a worker; its results replace searchResults() when it ends (and
    // changed() is emitted) unless a newer query was typed meanwhile.
    bool isSearchRunning() const { return _search.isRunning(); }
    // The open entry's title or content changed since it was opened or last stored.
    bool isCurrentEntryChanged() const { return _currentChanged; }
    // Counts the times the open entry was replaced by something other than its own edits and
    // saves: another day opened, a delete, a switch of folder, a lock or an unlock. A view of
    // the open entry reloads whenever it moves; an id or a date cannot tell, since two copies
    // of one diary hold the same row under the same id and date.
    quint64 openGeneration() const { return _openGeneration; }
    // Whether the open day's entry is in the file but cannot be read (a row changed outside
    // the program, or planted in it): the day opens empty and the row is left as it is.
    bool openDayUnreadable() const { return _openDayUnreadable; }
    // A change of data folder is under way: edits wait until it has ended.
    bool isChangingFolder() const { return _changingFolder; }
    bool isLocked() const { return _isLocked; }
    // The diary file is open under its master key. False once a lock has let go of it (unless
    // an edit that could not be stored is kept) and before the first unlock.
    bool holdsKey() const { return _store != nullptr; }
    bool isAuthenticated() const { return _isAuthenticated; }
    bool settingsLoaded() const { return _settingsLoaded; }
    const std::optional<QDateTime> &lastActivity() const { return _lastActivity; }
    // The settings name a data directory.
    bool hasPassword() const { return !_settings.dataDirectory.isEmpty(); }
    // Setup got through its key step: the settings name a data directory and a password
    // record or wrapped key is stored. Settings alone (a close or a failure during the key
    // step) are not a diary anyone can open, so the setup screen is shown again then.
    bool isSetUp() const;

    // Entries and saving.
    void loadSettingsEarly();
    void initialize();
    // Opens the day. When the open entry holds unstored edits of another day they are stored
    // first; if that fails, saveFailed() was emitted, the open day stays and the answer is false.
    bool loadEntryForDate(const QDateTime &date);
    SaveResult saveCurrentEntry();
    SaveResult saveBeforeNavigation();
    SaveResult saveBeforeDateSwitch();
    bool deleteCurrentEntry();
    void updateCurrentEntryContent(const QString &content);
    void updateCurrentEntryTitle(const QString &title);
    bool hasEntryForDate(const QDateTime &date) const;
    // The same for a calendar day; the calendar asks for every cell at every redraw.
    bool hasEntryForDay(const QDate &day) const { return _index.hasEntryForDay(day); }
    // Throws StorageError when the store fails; the new settings are then held but not stored
    // and nothing is notified.
    void updateSettings(const AppSettings &settings);
    // The setup's key step is stored: the first run is over. Throws StorageError.
    void completeSetup();
    // Where this start put aside a preferences file it could not read; empty when it did not.
    static QString damagedPreferencesKeptAs();

    // Lock, activity and password.
    // True when the password opened the diary, false when it is not the password. Any other
    // failure (a damaged store, a diary.db that is not a database, a failed write, not enough
    // memory for the key work) fails the future with "Could not open the diary: <reason>".
    QFuture<bool> verifyPassword(const QString &password);
    void unlockApp();
    // Locks and lets go of the diary: the master key, the entry list, the search and the open
    // entry are wiped; unlocking reads them again. Only an open entry whose edits could not be
    // stored is kept, so that nothing typed is lost.
    void lockApp();
    void checkAppLock();
    void updateActivity();
    // Setup (no password yet): makes the master key. A change: re-wraps the open master key.
    // The record and the wrapped key are written in one atomic write; on failure nothing
    // changed and the future carries the error.
    // At setup it refuses to make a key over a data folder whose diary.db already holds
    // enciphered entries. The shutdown waits for its key work and commits it.
    QFuture<void> setPassword(const QString &password);

    // --- Re-keying (AppStateRekey.cpp) ---
    // A change of password that also replaces the master key, so that the old password with an
    // old copy of the preferences reads nothing written from now on. The open entry is saved
    // first; then, on a worker, every entry is enciphered and tagged anew under a new key in
    // one exclusive transaction; only then are the new password record and wrapped key stored
    // and the transaction committed, and the free pages reclaimed. Any failure leaves the old
    // key, the old password and every row as they were, and fails the future.
    // progress(done, total) is called on this object's thread as rows are rewritten.
    QFuture<void>
    setPasswordWithNewKey(const QString &password,
                          const std::function<void(int done, int total)> &progress = {});
    // Part of unlocking, on its worker: after a re-key cut off between storing the new key and
    // committing its rows, the rows are still under the previous key. When the unlocked key
    // reads nothing and the previous one reads the diary, the previous key, its diary and the
    // pair to store (the record with the previous wrapped key) take their places.
    static void _resolveInterruptedRekey(const PasswordVault::Secrets &secrets,
                                         const QString &password, const QString &path,
                                         const QDate &openDay, DiaryLoader::Tags tags,
                                         PasswordVault::Unlocked &unlocked,
                                         DiaryLoader::Result &diary);

    // Settings screen.
    // Whether the typed text is the current password (Argon2id, on a worker). A damaged stored
    // record fails the future instead of answering false.
    QFuture<bool> checkCurrentPassword(const QString &password) const;
    // What moving the diary to another folder came to. Refusals change nothing.
    enum class FolderChange {
        Switched,             // the setting names the folder and the entries are read from it
        LockedWithAnotherKey, // its diary.db holds entries and none opens with this key
        NotADiary,            // its diary.db is not a diary this program can read
    };
    // Saves the open entry where it is, then reads the folder's diary (on a worker) and only
    // when the open key reads it switches to it: settings, entry list and the selected day.
    // A folder without a diary.db gets a new empty one. Never moves or deletes a file. Other
    // failures (the open entry cannot be saved, the store or the new file cannot be written)
    // fail the future, and the setting stays as it was.
    QFuture<FolderChange> changeDataDirectory(const QString &folder);

    // Search.
    void setSearchQuery(const QString &query) { _search.setQuery(query); }
    void clearSearch() {
        _search.clear();
        notify();
    }

    // Deletes every entry and the stored settings, password and key; back to first run.
    // Throws StorageError when the database or the store fails.
    void clearAllData();

    // Whether the folder's diary.db holds entries enciphered under some key, which a new key
    // would hide for good. Read on a worker; a file that cannot be read holds none.
    QFuture<bool> folderHoldsEncipheredDiary(const QString &folder);

    // The end of the process: saves the open entry if it has a title or content, stores the
    // window size when one is given, closes the database and wipes the master key. Never throws.
    void shutdown(std::optional<QSizeF> windowSize);

    static QString _maskPassword(const std::optional<QString> &password);

    // A failure that a screen started but can no longer show itself (it was replaced while
    // its steps ran): the shell shows it over whatever screen is shown then.
    void reportError(const QString &message) { emit errorReported(message); }

    // Why the last save failed, as the core raised it (translatable; saveFailed() gave it in
    // the display language).
    const ErrorText &lastSaveFailure() const { return _lastSaveFailure; }

signals:
    void changed();
    // A save could not be stored; the text stays in memory. The message is in the display
    // language.
    void saveFailed(const QString &message);
    void errorReported(const QString &message);

private:
    // The texts of the display language, for what the state itself tells the person.
    const AppLocalizations &l10n() const;
    void notify();
    void notifyLater(int msec);
    void _setLoading(bool loading);
    void _loadEntries();
    bool _hasContent(const DiaryEntry &entry) const;
    SaveResult storeCurrentEntry(bool silent);
    DiaryEntry newEmptyEntry(const QDateTime &day) const;
    void setOpenEntry(std::optional<DiaryEntry> entry);
    // Drops every deciphered text the state holds and the key (lock).
    void releaseDiary();
    // The stored entry of a day: its newest row when that can be read, else none.
    std::optional<DiaryEntry> readDay(const QDate &day);
    void finishUnlock();
    // The open diary; throws StorageError while it is locked.
    DiaryStore &store();
    // The diary file of the data folder in the settings.
    QString diaryPath() const { return DiaryStore::pathFor(_settings.dataDirectory); }
    static DiaryLoader::Tags storedTags();
    // Opens the diary of the data folder under the key, in place of the one open so far.
    void openStore(const SecureBytes &masterKey, std::shared_ptr<DiaryLock> lock = {});
    // Waits for running key work of setPassword and stores its result (shutdown).
    void finishPendingKeyWork();
    // The folder's diary, read with the open key, becomes the diary of this run.
    void switchDataDirectory(const QString &folder, DiaryLoader::Result loaded);
    void setChangingFolder(bool changing);
    // A worker whose continuation runs on this object: the object waits for it before it goes,
    // so that the continuation never looks for an object that is gone.
    template <typename T> QFuture<T> track(QFuture<T> work) {
        _workers.removeIf([](const QFuture<void> &w) { return w.isFinished(); });
        _workers.append(QFuture<void>(work));
        return work;
    }

    struct PendingKeyWork {
        QFuture<PasswordVault::Created> work;
        std::function<void(const PasswordVault::Created &)> commit;
        bool done = false;
    };

    const Environment _environment;
    AppSettings _settings;
    EntryIndex _index;
    EntrySearch _search{_index, this};
    std::optional<DiaryEntry> _currentEntry;
    bool _currentChanged = false;
    quint64 _openGeneration = 0;
    bool _openDayUnreadable = false;
    bool _changingFolder = false;
    QDateTime _selectedDate;
    bool _isLoading = false;
    bool _isLocked = false;
    bool _isAuthenticated = false;
    bool _settingsLoaded = false;
    std::optional<QDateTime> _lastActivity;

    std::shared_ptr<PendingKeyWork> _pendingKeyWork;
    // Present while the diary is unlocked (and while a locked diary holds an edit that could
    // not be stored, so that it can be stored at the next unlock or at exit).
    std::unique_ptr<DiaryStore> _store;
    QList<QFuture<void>> _workers;
    ErrorText _lastSaveFailure;
};
