#pragma once

#include "state/Futures.h"
#include "storage/DiaryLoader.h"

#include <QFuture>
#include <QObject>
#include <QString>

class AppLock;
class EntryBook;
class Preferences;

// Moving the diary to another data folder, and what a folder holds before it is taken.
class FolderSwitch : public QObject {
    Q_OBJECT

public:
    // What moving the diary to another folder came to. Refusals change nothing.
    enum class FolderChange {
        Switched,             // the setting names the folder and the entries are read from it
        LockedWithAnotherKey, // its diary.db holds entries and none opens with this key
        NotADiary,            // its diary.db is not a diary this program can read
    };
    Q_ENUM(FolderChange)

    // What a folder offered at setup holds.
    enum class FolderContents {
        NoDiary,              // no diary.db, or one with neither enciphered entries nor a key
        DiaryWithItsKey,      // its diary.db carries its key: its password opens it there
        LockedWithAnotherKey, // enciphered entries whose key only a preferences file holds
    };
    Q_ENUM(FolderContents)

    FolderSwitch(Preferences &preferences, EntryBook &book, const AppLock &lock,
                 QObject *parent = nullptr);

    // A change of data folder is under way: edits wait until it has ended.
    bool isChanging() const { return _changing; }

    // Saves the open entry where it is, then reads the folder's diary (on a worker) and only
    // when the open key reads it switches to it: settings, entry list and the selected day.
    // A folder without a diary.db gets a new empty one. Never moves or deletes a file. Other
    // failures (the open entry cannot be saved, the store or the new file cannot be written)
    // fail the future, and the setting stays as it was.
    QFuture<FolderChange> changeDataDirectory(const QString &folder);

    // Whether the folder's diary.db holds entries enciphered under some key, which a new key
    // would hide for good. Read on a worker; a file that cannot be read holds none.
    QFuture<bool> holdsEncipheredDiary(const QString &folder);
    // The same look, telling a diary that carries its key (AppLock::adoptDiary() takes it)
    // from one locked with a key kept elsewhere. Read on a worker.
    QFuture<FolderContents> contentsOf(const QString &folder);

signals:
    void changed();

private:
    void setChanging(bool changing);
    // The folder's diary, read with the open key, becomes the diary of this run.
    void switchTo(const QString &folder, DiaryLoader::Result loaded);

    Preferences &_preferences;
    EntryBook &_book;
    const AppLock &_lock;
    bool _changing = false;
    // Last, so that it waits for the workers before anything they report to goes.
    Futures::Workers _workers{this};
};
