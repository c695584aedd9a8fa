#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "state/StoreFirst.h"
#include "storage/DiarySalvage.h"

#include <QFutureWatcher>
#include <QPromise>
#include <memory>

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

QFuture<bool> AppState::openDiaryInFolder(const QString &folder, const QString &password) {
    try {
        if (!_book.holdsKey() || isLocked())
            throw PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
        if (_folders.isChanging() || _backups.isRestoring())
            throw PennoryError(ErrorText(QT_TRANSLATE_NOOP(
                "Errors", "The diary is changing places; wait until that has ended.")));
        // The daily copy reads the file that is about to be let go.
        _backups.waitForCopy();
        storeOpenEntryFirst(_book);
        _lock.keepKeyWithOpenDiary();
    } catch (const std::exception &e) {
        PWARN() << "Could not open the chosen folder's diary: " << errorText(e);
        return Futures::failed<bool>(PennoryError(errorTextOf(e)));
    }

    // Each step ends through a watcher that goes with this object, as a restore does: no
    // continuation looks for the state once it is gone, and the caller's future then ends,
    // cancelled.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    const auto fail = [promise](const std::exception &e) {
        promise->setException(std::make_exception_ptr(PennoryError(errorTextOf(e))));
        promise->finish();
    };
    auto *adopting = new QFutureWatcher<bool>(this);
    connect(adopting, &QFutureWatcherBase::finished, this, [this, adopting, promise, fail, password] {
        adopting->deleteLater();
        bool adopted = false;
        try {
            adopted = adopting->result();
        } catch (const std::exception &e) {
            fail(e);
            return;
        }
        if (!adopted) {
            promise->addResult(false);
            promise->finish();
            return;
        }
        // The preferences name the other diary now; this one is let go as a lock lets go of it.
        _book.release();
        notify();
        auto *opening = new QFutureWatcher<bool>(this);
        connect(opening, &QFutureWatcherBase::finished, this, [this, opening, promise, fail] {
            opening->deleteLater();
            try {
                if (!opening->result())
                    throw PennoryError(ErrorText(QT_TRANSLATE_NOOP(
                        "Errors", "The password did not open the chosen folder's diary.")));
                PLOG() << "The chosen folder's diary was opened in place of the one before";
                promise->addResult(true);
                promise->finish();
            } catch (const std::exception &e) {
                PWARN() << "Could not open the adopted diary: " << errorText(e);
                // Nothing is open: the password screen opens the adopted diary.
                lockApp();
                fail(e);
            }
        });
        opening->setFuture(_lock.verifyPassword(password));
    });
    adopting->setFuture(_lock.adoptDiary(folder, password));
    return promise->future();
}
