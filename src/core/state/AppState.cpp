#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "platform/DelayClock.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "storage/DiaryLock.h"
#include "storage/DiarySalvage.h"
#include "storage/Sqlite.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {
QString numberText(const std::optional<double> &v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}
} // namespace

AppState::AppState(Environment environment, QObject *parent)
    : QObject(parent), _environment(std::move(environment)),
      _selectedDate(_environment.clock.todayMidnight()) {
    connect(&_search, &EntrySearch::changed, this, &AppState::notify);
}

AppState::~AppState() {
    for (QFuture<void> &work : _workers) {
        try {
            work.waitForFinished();
        } catch (...) {
            // Its failure was for the continuation that will not run now.
        }
    }
}

void AppState::notify() {
    emit changed();
}

void AppState::notifyLater(int msec) {
    DelayClock::singleShot(msec, this, [this] { notify(); });
}

void AppState::_setLoading(bool loading) {
    _isLoading = loading;
    notify();
}

// ---------------------------------------------------------------------------------------------
// Settings and start

void AppState::loadSettingsEarly() {
    if (_settingsLoaded)
        return;
    try {
        _settings = SettingsService::getSettings();
    } catch (const std::exception &e) {
        PWARN() << "Could not read the settings: " << errorText(e);
        return;
    }
    _settingsLoaded = true;
    notify();
}

void AppState::initialize() {
    _setLoading(true);
    try {
        if (!_settingsLoaded) {
            _settings = SettingsService::getSettings();
            _settingsLoaded = true;
        }
        // The diary opens only with a password the user typed (verifyPassword); entries are
        // read here only when that has already happened in this run.
        if (!SettingsService::isFirstRun() && _isAuthenticated)
            _loadEntries();
    } catch (const std::exception &e) {
        PWARN() << "Initialization failed: " << errorText(e);
    }
    _setLoading(false);
}

void AppState::completeSetup() {
    SettingsService::setFirstRunComplete();
    initialize();
}

QString AppState::damagedPreferencesKeptAs() {
    try {
        return PreferencesStore::instance().damagedFileKeptAs();
    } catch (const std::exception &) {
        return {};
    }
}

void AppState::updateSettings(const AppSettings &settings) {
    PLOG() << "Old settings - windowWidth: " << numberText(_settings.windowWidth)
           << ", windowHeight: " << numberText(_settings.windowHeight);
    PLOG() << "New settings - windowWidth: " << numberText(settings.windowWidth)
           << ", windowHeight: " << numberText(settings.windowHeight);
    _settings = settings;
    SettingsService::saveSettings(settings);
    notify();
}

// ---------------------------------------------------------------------------------------------

DiaryStore &AppState::store() {
    if (!_store)
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP(
            "Errors", "The diary is locked: its key is not available, so nothing was written.")));
    return *_store;
}

DiaryLoader::Tags AppState::storedTags() {
    return SettingsService::rowsTagged() ? DiaryLoader::Tags::Required
                                         : DiaryLoader::Tags::Optional;
}

void AppState::openStore(const SecureBytes &masterKey, std::shared_ptr<DiaryLock> lock) {
    const QString path = diaryPath();
    // The open store's lock is handed on rather than taken twice: the lock is the process's.
    if (_store && _store->path() == path && !lock)
        lock = _store->lock();
    _store.reset();
    _store = std::make_unique<DiaryStore>(path, masterKey, storedTags(), std::move(lock));
}

QFuture<bool> AppState::folderHoldsEncipheredDiary(const QString &folder) {
    return track(
        QtConcurrent::run([folder] { return DiaryStore::folderHoldsEncipheredDiary(folder); }));
}

void AppState::clearAllData() {
    QString path;
    if (_store) {
        DiaryStore::clearEntries(_store->database());
        path = _store->path();
    } else {
        // Locked: the rows go all the same; deleting them needs no key.
        path = diaryPath();
        const auto lock = DiaryStore::prepare(path);
        SqliteDatabase db(path);
        DiaryStore::clearEntries(db);
    }
    _store.reset();
    SettingsService::clearAll();
    // Copies kept of damaged files go too: a preferences copy holds the wrapped key and the
    // password record, a diary copy the entries.
    PreferencesStore::instance().removeDamagedCopies();
    DiarySalvage::removeKeptCopies(path);
    _settings = SettingsService::getSettings();
    _index.clear();
    setOpenEntry(std::nullopt);
    _search.clear();
    _isAuthenticated = false;
    _isLocked = false;
    _selectedDate = clock().todayMidnight();
    notify();
}

void AppState::shutdown(std::optional<QSizeF> windowSize) {
    finishPendingKeyWork();
    try {
        saveBeforeNavigation();
    } catch (const std::exception &e) {
        PWARN() << "Saving the open entry at shutdown failed: " << errorText(e);
    }
    if (windowSize && windowSize->width() > 0 && windowSize->height() > 0) {
        try {
            updateSettings(_settings.copyWith(
                {.windowWidth = windowSize->width(), .windowHeight = windowSize->height()}));
            PLOG() << "Window size saved successfully: " << windowSize->width() << "x"
                   << windowSize->height();
        } catch (const std::exception &e) {
            PWARN() << "Saving the window size failed: " << errorText(e);
        }
    }
    // Closes the file, lets go of its lock and wipes the key.
    _store.reset();
}
