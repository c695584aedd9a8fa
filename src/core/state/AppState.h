#pragma once

#include "Error.h"
#include "crypto/PasswordVault.h"
#include "models/AppSettings.h"
#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "platform/Clock.h"
#include "state/AppLock.h"
#include "state/Backups.h"
#include "state/EntryBook.h"
#include "state/FolderSwitch.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

// The state of the running application as the screens see it: they read its fields and call
// its operations; every change ends with changed(). changed() is emitted synchronously and may
// be emitted several times in one operation: observers should only mark themselves for a
// rebuild (coalesce to the next event-loop turn), never tear widgets down inside the slot.
//
// The work is done by four objects this one owns and speaks for: the preferences, the entry
// book (the open diary, its index and search, the open day and when it is stored), the lock
// (password, master key, lock and unlock) and the folder switch. What one of them does alone is
// documented there; what spans them (start, clearing everything, the end of the process) is
// here.
//
// Storage calls for one entry are synchronous and fast. The key work of unlocking and of
// setting a password (Argon2id), reading the whole diary and the search run on worker threads
// and continue on this object's thread.
class AppState : public QObject {
    Q_OBJECT

public:
    using SaveResult = EntryBook::SaveResult;
    using FolderChange = FolderSwitch::FolderChange;
    using FolderContents = FolderSwitch::FolderContents;

    // What the state takes from its surroundings rather than finding it itself.
    struct Environment {
        Clock clock;
        // The Argon2id cost of the password records and wrapped keys made from now on.
        KdfParams keyDerivation = PasswordVault::defaultParams();
    };

    explicit AppState(QObject *parent = nullptr) : AppState(Environment{}, parent) {}
    explicit AppState(Environment environment, QObject *parent = nullptr);
    ~AppState() override;

    // --- Fields ---
    const Clock &clock() const { return _environment.clock; }
    const AppSettings &settings() const { return _preferences.settings(); }
    bool settingsLoaded() const { return _preferences.isLoaded(); }
    // The stored entries that could be read, newest day first (an entry stored later in this
    // run goes to the front whatever its day).
    const QList<EntrySummary> &entries() const { return _book.entries(); }
    const std::optional<DiaryEntry> &currentEntry() const { return _book.currentEntry(); }
    const QDateTime &selectedDate() const { return _book.selectedDate(); }
    bool isLoading() const { return _book.isLoading(); }
    // The open entry's title or content changed since it was opened or last stored.
    bool isCurrentEntryChanged() const { return _book.isCurrentEntryChanged(); }
    // Counts the times the open entry was replaced by something other than its own edits and
    // saves: another day opened, a delete, a switch of folder, a lock or an unlock. A view of
    // the open entry reloads whenever it moves; an id or a date cannot tell, since two copies
    // of one diary hold the same row under the same id and date.
    quint64 openGeneration() const { return _book.openGeneration(); }
    // Whether the open day's entry is in the file but cannot be read (a row changed outside
    // the program, or planted in it): the day opens empty and the row is left as it is.
    bool openDayUnreadable() const { return _book.openDayUnreadable(); }
    // Why the last save failed, as the core raised it (translatable; saveFailed() gave it in
    // the display language).
    const ErrorText &lastSaveFailure() const { return _book.lastSaveFailure(); }
    const QString &searchQuery() const { return _book.search().query(); }
    const QList<EntrySummary> &searchResults() const { return _book.search().results(); }
    bool isSearching() const { return _book.search().isSearching(); }
    // A query's scan runs on a worker; its results replace searchResults() when it ends (and
    // changed() is emitted) unless a newer query was typed meanwhile.
    bool isSearchRunning() const { return _book.search().isRunning(); }
    // A change of data folder is under way: edits wait until it has ended.
    bool isChangingFolder() const { return _folders.isChanging(); }
    bool isLocked() const { return _lock.isLocked(); }
    // The diary file is open under its master key. False once a lock has let go of it (unless
    // an edit that could not be stored is kept) and before the first unlock.
    bool holdsKey() const { return _book.holdsKey(); }
    bool isAuthenticated() const { return _lock.isAuthenticated(); }
    const std::optional<QDateTime> &lastActivity() const { return _lock.lastActivity(); }
    // The settings name a data directory.
    bool hasPassword() const { return _preferences.namesDataDirectory(); }
    // Setup got through its key step. Settings alone (a close or a failure during the key
    // step) are not a diary anyone can open, so the setup screen is shown again then.
    bool isSetUp() const { return _lock.isSetUp(); }

    // --- Start ---
    void loadSettingsEarly() { _preferences.loadEarly(); }
    void initialize();
    // The setup's key step is stored: the first run is over. Throws StorageError.
    void completeSetup();
    static QString damagedPreferencesKeptAs() { return Preferences::damagedPreferencesKeptAs(); }

    // --- Entries and saving ---
    bool loadEntryForDate(const QDateTime &date) { return _book.loadEntryForDate(date); }
    SaveResult saveCurrentEntry() { return _book.saveCurrentEntry(); }
    SaveResult saveBeforeNavigation() { return _book.saveBeforeNavigation(); }
    SaveResult saveBeforeDateSwitch() { return _book.saveBeforeDateSwitch(); }
    bool deleteCurrentEntry() { return _book.deleteCurrentEntry(); }
    void updateCurrentEntryContent(const QString &content) {
        _book.updateCurrentEntryContent(content);
    }
    void updateCurrentEntryTitle(const QString &title) { _book.updateCurrentEntryTitle(title); }
    bool hasEntryForDate(const QDateTime &date) const { return _book.hasEntryForDay(date.date()); }
    // The same for a calendar day; the calendar asks for every cell at every redraw.
    bool hasEntryForDay(const QDate &day) const { return _book.hasEntryForDay(day); }

    // --- Search ---
    void setSearchQuery(const QString &query) { _book.search().setQuery(query); }
    void clearSearch() {
        _book.search().clear();
        notify();
    }

    // --- Settings ---
    // Throws StorageError when the store fails; the new settings are then held but not stored
    // and nothing is notified.
    void updateSettings(const AppSettings &settings) { _preferences.update(settings); }
    QFuture<FolderChange> changeDataDirectory(const QString &folder) {
        return _folders.changeDataDirectory(folder);
    }
    QFuture<bool> folderHoldsEncipheredDiary(const QString &folder) {
        return _folders.holdsEncipheredDiary(folder);
    }
    QFuture<FolderContents> folderContents(const QString &folder) {
        return _folders.contentsOf(folder);
    }

    // --- Lock, activity and password ---
    QFuture<bool> verifyPassword(const QString &password) { return _lock.verifyPassword(password); }
    void unlockApp() { _lock.unlock(); }
    void lockApp() { _lock.lock(); }
    void checkAppLock() { _lock.checkAppLock(); }
    void updateActivity() { _lock.updateActivity(); }
    QFuture<void> setPassword(const QString &password) { return _lock.setPassword(password); }
    QFuture<void>
    setPasswordWithNewKey(const QString &password,
                          const std::function<void(int done, int total)> &progress = {}) {
        return _lock.setPasswordWithNewKey(password, progress);
    }
    QFuture<bool> checkCurrentPassword(const QString &password) const {
        return _lock.checkCurrentPassword(password);
    }
    QFuture<bool> adoptDiary(const QString &folder, const QString &password) {
        return _lock.adoptDiary(folder, password);
    }
    // From the settings, while a diary is open: the chosen folder's diary carries a key of its
    // own (FolderContents::DiaryWithItsKey), and it takes the open diary's place. The open entry
    // is stored and the open diary's file is made to carry its own key first (it opens again
    // from its folder with its password), so that nothing of it depends on the preferences
    // any more. Then the other diary is adopted with `password` and read, and nothing read from
    // the one before outlives that. False, and nothing changed, for a wrong password. A failure
    // before the adoption changes nothing; one after it locks the app, and the password screen
    // opens the adopted diary.
    QFuture<bool> openDiaryInFolder(const QString &folder, const QString &password);

    // --- Backups ---
    // The copies in the backup folder (see Backups), newest day first.
    QList<DiaryBackup::Info> backups() const { return _backups.list(); }
    QString backupFolder() const { return _backups.folder(); }
    bool isRestoringBackup() const { return _backups.isRestoring(); }
    // The daily copy is being written.
    bool isBackingUp() const { return _backups.isCopying(); }
    // A checked copy of the open diary in a folder the person chose; gives its path.
    QFuture<QString> backUpNow(const QString &folder) { return _backups.backUpNow(folder); }
    // The newest copy that passes its check: what the password screen offers when the diary
    // does not open.
    QFuture<std::optional<DiaryBackup::Info>> latestGoodBackup() {
        return _backups.latestGoodBackup();
    }
    // Puts the copy in place of diary.db. A copy that fails its check is refused and nothing
    // changes. Otherwise the diary as it is (the open entry stored first) is kept in the backup
    // folder, the copy replaces diary.db in one rename, and the diary is read again from it:
    // nothing read from the old file (open entry, index, search) outlives the restore.
    // Locked (the diary may not even open), the copy is checked without the key, which nobody
    // has then, and the next unlock reads it.
    // A copy made under another key (before a change of password that replaced the key) fails
    // with BackupNeedsItsPassword; given the password it was made with, it is restored and its
    // key material becomes the diary's, so that password opens the diary from then on.
    QFuture<void> restoreBackup(const QString &path,
                                const std::optional<QString> &itsPassword = std::nullopt) {
        return _backups.restore(path, itsPassword);
    }
    // Waits for a daily copy being written.
    void waitForBackup() { _backups.waitForCopy(); }

    // --- Everything at once ---
    // Deletes every entry, the backups in the default folder and the stored settings,
    // password and key; back to first run.
    // Throws StorageError when the database or the store fails.
    void clearAllData();
    // The end of the process: saves the open entry if it has a title or content, stores the
    // window size when one is given, closes the database and wipes the master key. Never throws.
    void shutdown(std::optional<QSizeF> windowSize);

    // A failure that a screen started but can no longer show itself (it was replaced while
    // its steps ran): the shell shows it over whatever screen is shown then.
    void reportError(const QString &message) { emit errorReported(message); }

signals:
    void changed();
    // A save could not be stored; the text stays in memory. The message is in the display
    // language.
    void saveFailed(const QString &message);
    void errorReported(const QString &message);

private:
    void notify() { emit changed(); }

    // Declared in the order they depend on each other, so that each goes before what it uses.
    const Environment _environment;
    Preferences _preferences;
    EntryBook _book{_environment.clock, _preferences};
    AppLock _lock{_environment.clock, _environment.keyDerivation, _preferences, _book};
    FolderSwitch _folders{_preferences, _book, _lock};
    Backups _backups{_environment.clock, _preferences, _lock, _book};
};
