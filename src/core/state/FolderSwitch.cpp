#include "state/FolderSwitch.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "state/AppLock.h"
#include "state/EntryBook.h"
#include "state/Preferences.h"
#include "state/StoreFirst.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString diaryFileIn(const QString &folder) {
    return QFileInfo(QDir(folder).absoluteFilePath(QStringLiteral("diary.db"))).absoluteFilePath();
}

// What the worker found in the chosen folder.
struct FolderRead {
    FolderSwitch::FolderChange verdict = FolderSwitch::FolderChange::Switched;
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
        read.verdict = FolderSwitch::FolderChange::NotADiary;
        return read;
    }
    // Entries none of which opens are another diary's: taking the folder would show an empty
    // diary and write new entries beside ones this key can never read.
    if (read.diary.entries.isEmpty() && read.diary.unreadable > 0)
        read.verdict = FolderSwitch::FolderChange::LockedWithAnotherKey;
    return read;
}

} // namespace

FolderSwitch::FolderSwitch(Preferences &preferences, EntryBook &book, const AppLock &lock,
                           QObject *parent)
    : QObject(parent), _preferences(preferences), _book(book), _lock(lock) {}

QFuture<FolderSwitch::FolderChange> FolderSwitch::changeDataDirectory(const QString &folder) {
    const QString target = QDir::cleanPath(folder);
    std::optional<SecureBytes> key;
    QString currentFile;
    try {
        if (target.isEmpty())
            throw PennoryError(ErrorText(QT_TRANSLATE_NOOP("Errors", "No folder was given.")));
        if (!_book.holdsKey())
            throw PennoryError(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "The diary is locked; unlock it first.")));
        key = _book.store().masterKey();
        currentFile = QFileInfo(_book.store().path()).absoluteFilePath();
        if (diaryFileIn(target) == currentFile) {
            // The diary already open: only the way the setting names its folder may change.
            const AppSettings &settings = _preferences.settings();
            if (settings.dataDirectory != target)
                _preferences.update(settings.copyWith({.dataDirectory = target}));
            return Futures::finished(FolderChange::Switched);
        }
    } catch (const std::exception &e) {
        return Futures::failed<FolderChange>(PennoryError(errorTextOf(e)));
    }

    // What was typed belongs to the diary it was opened from: stored there before anything
    // moves, or nothing moves at all.
    try {
        storeOpenEntryFirst(_book);
    } catch (const StorageError &e) {
        return Futures::failed<FolderChange>(e);
    }

    const QString file = diaryFileIn(target);
    const QDate openDay = _book.selectedDate().date();
    PLOG() << "Reading the diary of the chosen folder";
    setChanging(true);
    const DiaryLoader::Tags tags = _book.store().tags();
    Futures::Gate gate;
    return _workers
        .track(gate.run(
            [file, key = *key, openDay, tags] { return readFolder(file, key, openDay, tags); }))
        .then(this,
              [this, target](FolderRead read) {
                  setChanging(false);
                  // A lock while the folder was read let go of the diary: what was read with
                  // the key must not come back behind it.
                  if (_lock.isLocked())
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
                  switchTo(target, std::move(read.diary));
                  return FolderChange::Switched;
              })
        .onFailed(this, [this](const std::exception &e) -> FolderChange {
            setChanging(false);
            throw PennoryError(errorTextOf(e));
        });
}

void FolderSwitch::setChanging(bool changing) {
    _changing = changing;
    emit changed();
}

void FolderSwitch::switchTo(const QString &folder, DiaryLoader::Result loaded) {
    // Anything typed while the folder was read still belongs to the diary it was opened from.
    if (_book.currentEntry() && _book.isCurrentEntryChanged() &&
        _book.saveBeforeNavigation() == EntryBook::SaveResult::Failed)
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "The open entry could not be saved.")));
    const AppSettings before = _preferences.settings();
    std::unique_ptr<DiaryStore> next;
    try {
        _preferences.update(before.copyWith({.dataDirectory = folder}));
        // Opened now rather than at the next save: a folder that cannot hold the diary (not
        // writable, or its diary open in another Pennory) is refused while nothing has changed.
        // The diary open so far stays open until then.
        next = std::make_unique<DiaryStore>(_preferences.diaryPath(), _book.store().masterKey(),
                                            _book.store().tags());
    } catch (const std::exception &e) {
        PWARN() << "Could not take the chosen folder: " << errorText(e);
        _preferences.restore(before);
        throw;
    }
    // The diary file there carries the key as the preferences hold it, from the start rather
    // than from the next unlock: a copy of that folder taken meanwhile opens on its own.
    try {
        const PasswordVault::Secrets secrets = PasswordVault::readSecrets();
        if (DiaryKeys::opensWithPassword(secrets))
            DiaryKeys::write(next->database(),
                             {secrets.passwordRecord, secrets.wrappedKey, std::nullopt});
    } catch (const std::exception &e) {
        // The next unlock gives it the key.
        PWARN() << "Could not store the key in the chosen folder's diary: " << errorText(e);
    }
    _book.switchTo(std::move(next), std::move(loaded));
    PLOG() << "Data directory changed; " << _book.entries().size() << " entries read from it";
}

QFuture<bool> FolderSwitch::holdsEncipheredDiary(const QString &folder) {
    return _workers.track(
        QtConcurrent::run([folder] { return DiaryStore::folderHoldsEncipheredDiary(folder); }));
}

QFuture<FolderSwitch::FolderContents> FolderSwitch::contentsOf(const QString &folder) {
    return _workers.track(QtConcurrent::run([folder] {
        if (folder.isEmpty())
            return FolderContents::NoDiary;
        try {
            if (DiaryKeys::opensWithPassword(DiaryKeys::readFile(diaryFileIn(folder))))
                return FolderContents::DiaryWithItsKey;
        } catch (const StorageError &e) {
            PWARN() << "The chosen folder's diary.db could not be read: " << e.message();
        }
        return DiaryStore::folderHoldsEncipheredDiary(folder) ? FolderContents::LockedWithAnotherKey
                                                              : FolderContents::NoDiary;
    }));
}
