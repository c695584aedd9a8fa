#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "storage/DiarySalvage.h"

AppState::AppState(Environment environment, QObject *parent)
    : QObject(parent), _environment(std::move(environment)) {
    connect(&_preferences, &Preferences::changed, this, &AppState::changed);
    connect(&_book, &EntryBook::changed, this, &AppState::changed);
    connect(&_lock, &AppLock::changed, this, &AppState::changed);
    connect(&_folders, &FolderSwitch::changed, this, &AppState::changed);
    connect(&_book, &EntryBook::saveFailed, this, &AppState::saveFailed);
    connect(&_book, &EntryBook::errorReported, this, &AppState::errorReported);
    connect(&_lock, &AppLock::errorReported, this, &AppState::errorReported);
    connect(&_backups, &Backups::changed, this, &AppState::changed);
    connect(&_backups, &Backups::errorReported, this, &AppState::errorReported);
    connect(&_imports, &Imports::changed, this, &AppState::changed);
}

AppState::~AppState() = default;

void AppState::initialize() {
    _book.setLoading(true);
    try {
        _preferences.load();
        // The diary opens only with a password the user typed (verifyPassword); entries are
        // read here only when that has already happened in this run.
        if (!Preferences::isFirstRun() && _lock.isAuthenticated())
            _book.loadEntries();
    } catch (const std::exception &e) {
        PWARN() << "Initialization failed: " << errorText(e);
    }
    _book.setLoading(false);
}

void AppState::completeSetup() {
    Preferences::completeSetup();
    initialize();
}

void AppState::clearAllData() {
    _backups.waitForCopy();
    const QString path = _book.deleteEverything();
    _backups.removeDefaultFolderCopies();
    _preferences.eraseAll();
    // A copy kept of a damaged diary holds entries too.
    DiarySalvage::removeKeptCopies(path);
    _book.forget(clock().todayMidnight());
    _lock.forget();
    notify();
}

void AppState::shutdown(std::optional<QSizeF> windowSize) {
    _lock.finishPendingKeyWork();
    _backups.waitForCopy();
    try {
        _book.saveBeforeNavigation();
    } catch (const std::exception &e) {
        PWARN() << "Saving the open entry at shutdown failed: " << errorText(e);
    }
    if (windowSize && windowSize->width() > 0 && windowSize->height() > 0) {
        try {
            _preferences.update(settings().copyWith(
                {.windowWidth = windowSize->width(), .windowHeight = windowSize->height()}));
            PLOG() << "Window size saved successfully: " << windowSize->width() << "x"
                   << windowSize->height();
        } catch (const std::exception &e) {
            PWARN() << "Saving the window size failed: " << errorText(e);
        }
    }
    _book.close();
}
