#pragma once

#include "exchange/DiaryImport.h"
#include "platform/Clock.h"
#include "state/Futures.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>

class AppLock;
class Backups;
class DiaryLock;
class EntryBook;

// Bringing another diary's entries in (see DiaryImport): first a preview, then the import,
// both read on a worker. Before the import writes anything, a checked copy of the diary is put
// in the backup folder; the import is one transaction on a connection of its own, and once it
// has ended the diary is read again, so that the calendar, the list and the search show it.
class Imports : public QObject {
    Q_OBJECT

public:
    Imports(const Clock &clock, AppLock &lock, EntryBook &book, Backups &backups,
            QObject *parent = nullptr);

    bool isImporting() const { return _importing; }

    // What importing the path would do. Fails (ImportError) when the source cannot be imported.
    QFuture<DiaryImport::Preview> preview(const QString &path);
    // Imports the path. The future reports progress (entries done of the range) and may be
    // cancelled, which rolls the import back.
    QFuture<DiaryImport::Result> run(const QString &path);

signals:
    void changed();

private:
    const Clock &_clock;
    AppLock &_lock;
    EntryBook &_book;
    Backups &_backups;
    bool _importing = false;
    std::shared_ptr<DiaryLock> _diaryLock;
    Futures::Workers _workers{this};
};
