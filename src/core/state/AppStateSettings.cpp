// The operations of the application state behind the settings screen: checking the current
// password before a change, and moving the diary to another folder.

#include "state/AppState.h"

#include "Error.h"
#include "Log.h"
#include "state/Futures.h"
#include "services/SettingsService.h"
#include "state/StoreFirst.h"
#include "crypto/MasterKeyManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QFuture<bool> AppState::checkCurrentPassword(const QString &password) const {
    std::optional<QString> record;
    try {
        record = SettingsService::getPasswordRecord();
    } catch (const std::exception &e) {
        return Futures::failed<bool>(PennoryError(errorTextOf(e)));
    }
    if (!record || password.isEmpty())
        return Futures::finished(false);
    // Argon2id takes a noticeable part of a second: never on the UI thread.
    return QtConcurrent::run([record = *record, password] {
        return MasterKeyManager::checkPasswordRecord(record, password) != PasswordCheck::Mismatch;
    });
}

namespace {

QString diaryFileIn(const QString &folder) {
    return QFileInfo(QDir(folder).absoluteFilePath(QStringLiteral("diary.db"))).absoluteFilePath();
}

// What the worker found in the chosen folder.
struct FolderRead {
    AppState::FolderChange verdict = AppState::FolderChange::Switched;
    DiaryLoader::Result diary;
};

FolderRead readFolder(const QString &file, const SecureBytes &key, const QDate &openDay,
                      DiaryLoader::Tags tags) {
    FolderRead read;
    const QFileInfo info(file);
    // No diary yet (an empty file is what an interrupted first open leaves): a new one is
    // made there when the folder is taken.
    if (!info.exists() || info.size() == 0)
        return read;
    {
        // A file that cannot be opened at all says nothing about what it holds; that is a
        // failure to report, not a verdict on the diary.
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot read %1: %2"),
                                         {file, probe.errorString()}));
    }
    try {
        read.diary = DiaryLoader::load(file, key, openDay, tags);
    } catch (const StorageError &e) {
        PWARN() << "The chosen folder's diary.db cannot be read as a diary: " << e.message();
        read.verdict = AppState::FolderChange::NotADiary;
        return read;
    }
    // Entries none of which opens are another diary's: taking the folder would show an empty
    // diary and write new entries beside ones this key can never read.
    if (read.diary.entries.isEmpty() && read.diary.unreadable > 0)
        read.verdict = AppState::FolderChange::LockedWithAnotherKey;
    return read;
}

} // namespace

QFuture<AppState::FolderChange> AppState::changeDataDirectory(const QString &folder) {
    const QString target = QDir::cleanPath(folder);
    std::optional<SecureBytes> key;
    QString currentFile;
    try {
        if (target.isEmpty())
            throw PennoryError(ErrorText(QT_TRANSLATE_NOOP("Errors", "No folder was given.")));
        if (!_store)
            throw PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
        key = _store->masterKey();
        currentFile = QFileInfo(_store->path()).absoluteFilePath();
        if (diaryFileIn(target) == currentFile) {
            // The diary already open: only the way the setting names its folder may change.
            if (_settings.dataDirectory != target)
                updateSettings(_settings.copyWith({.dataDirectory = target}));
            return Futures::finished(FolderChange::Switched);
        }
    } catch (const std::exception &e) {
        return Futures::failed<FolderChange>(PennoryError(errorTextOf(e)));
    }

    // What was typed belongs to the diary it was opened from: stored there before anything
    // moves, or nothing moves at all.
    try {
        storeOpenEntryFirst(*this);
    } catch (const StorageError &e) {
        return Futures::failed<FolderChange>(e);
    }

    const QString file = diaryFileIn(target);
    const QDate openDay = _selectedDate.date();
    PLOG() << "Reading the diary of the chosen folder";
    setChangingFolder(true);
    const DiaryLoader::Tags tags = _store->tags();
    Futures::Gate gate;
    return track(gate.run([file, key = *key, openDay, tags] {
               return readFolder(file, key, openDay, tags);
           }))
        .then(this,
              [this, target](FolderRead read) {
                  setChangingFolder(false);
                  // A lock while the folder was read let go of the diary: what was read with
                  // the key must not come back behind it.
                  if (_isLocked)
                      throw PennoryError(ErrorText(QT_TRANSLATE_NOOP(
                          "Errors", "The diary was locked before the folder was read.")));
                  switch (read.verdict) {
                  case FolderChange::LockedWithAnotherKey:
                      PLOG() << "Refused the folder: its diary is locked with another key";
                      return read.verdict;
                  case FolderChange::NotADiary:
                      PLOG() << "Refused the folder: its diary.db is not a diary";
                      return read.verdict;
                  case FolderChange::Switched:
                      break;
                  }
                  switchDataDirectory(target, std::move(read.diary));
                  return FolderChange::Switched;
              })
        .onFailed(this, [this](const std::exception &e) -> FolderChange {
            setChangingFolder(false);
            throw PennoryError(errorTextOf(e));
        });
}

void AppState::setChangingFolder(bool changing) {
    _changingFolder = changing;
    notify();
}

void AppState::switchDataDirectory(const QString &folder, DiaryLoader::Result loaded) {
    // Anything typed while the folder was read still belongs to the diary it was opened from.
    if (_currentEntry && _currentChanged && saveBeforeNavigation() == SaveResult::Failed)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved.")));
    const AppSettings before = _settings;
    try {
        updateSettings(_settings.copyWith({.dataDirectory = folder}));
        // Opened now rather than at the next save: a folder that cannot hold the diary (not
        // writable, or its diary open in another Pennory) is refused while nothing has changed.
        // The diary open so far stays open until then.
        auto next = std::make_unique<DiaryStore>(diaryPath(), store().masterKey(), store().tags());
        _store = std::move(next);
    } catch (const std::exception &e) {
        PWARN() << "Could not take the chosen folder: " << errorText(e);
        _settings = before;
        try {
            SettingsService::saveSettings(before);
        } catch (const std::exception &again) {
            PWARN() << "Could not go back to the previous folder: " << errorText(again);
        }
        notify();
        throw;
    }
    _index.set(std::move(loaded));
    // The open entry came from the other file; its row id means nothing in this one.
    setOpenEntry(std::nullopt);
    _search.indexChanged();
    loadEntryForDate(_selectedDate);
    PLOG() << "Data directory changed; " << _index.entries().size() << " entries read from it";
}
